// Stand-in component types for the scene fuzzer. The fuzz build links the
// engine core alone, so the game's component types are not registered; each
// type a shipped scene or template names is registered here instead, with the
// fields those files give it and a field kind read from the values they hold.
// The shipped scenes then load whole, and mutations of them reach every part
// of the scene loader: fields, conversions, references and templates.
#pragma once

#include <filesystem>

namespace fuzz {

// Reads every scene and template under assetDir and registers the types they
// use that the registry does not know yet. Returns how many were added.
int registerStandInTypes(const std::filesystem::path& assetDir);

}  // namespace fuzz
