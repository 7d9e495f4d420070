// A control's binding as scenes write it: a target object and the name of
// an operation to run on it, with the control's own object as the argument
// (how buttons call OnClick and toggles OnToggle).
#pragma once

#include "engine/core/handle.h"

#include <string>
#include <string_view>

namespace eng {
class GameObject;
}

namespace eng::ui {

// Runs `op` on the target's components; an empty name does nothing, a
// missing target or unknown name is logged. Returns how many ran.
int invokeBinding(const Handle<GameObject>& target, const std::string& op, GameObject& source, std::string_view what);

}  // namespace eng::ui
