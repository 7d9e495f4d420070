// Command-line parsing (CLI11 stays in this one file: it is a heavy header).
#include "app/runner_options.h"

#include "engine/store/settings_store.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace app {

namespace {

constexpr double kFrameEpsilon = 1e-9;  // an interval of exactly one frame is fine

// The built assets: beside the executable, or in the browser where the page
// mounts their package.
std::filesystem::path defaultAssets(const char* argv0) {
#ifdef __EMSCRIPTEN__
    (void)argv0;
    return "/assets";
#else
    std::error_code ec;
    // The link leads to the executable itself whatever the current folder is: /opt/game/bin/game
    // gives /opt/game/bin/assets.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without /proc, argv[0] is resolved against the current folder instead.
    if (ec || self.empty()) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path() / "assets";
#endif
}

// A whole or decimal number above zero, with a plain message when it is not.
const CLI::Validator kAboveZero(
    [](std::string& text) -> std::string {
        // stod throws on text that is no number or is out of range, and both end in the message
        // below.
        try {
            std::size_t used = 0;
            double v = std::stod(text, &used);
            // stod stops at the first character it cannot use, so "5s" uses 1 of 2 characters and
            // is refused. NaN fails the comparison. An empty string tells CLI11 that the value is
            // good.
            if (used == text.size() && v > 0) return {};
        } catch (const std::exception&) {
        }
        return "'" + text + "' is not a number above zero";
    },
    "NUMBER>0");

// "WxH" with both at least this many pixels, e.g. "1024x768".
constexpr int kMinScreenSide = 64;
// Writes width and height only on success, so a refused text leaves the caller's values alone.
bool parseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth conversion is there to catch trailing text: "1024x768" fills three, "1024x768p"
    // fills four and "1024x" only two, so exactly three is right.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < kMinScreenSide || h < kMinScreenSide) return false;
    width = w;
    height = h;
    return true;
}

#ifndef __EMSCRIPTEN__
// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
#endif

}  // namespace

// The browser always has its page to draw in.
bool displayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    // X11 or Wayland, either is enough. Without both, parseOptions turns headless on by itself.
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
#endif
}

// Options that need a test or a conversion are read into locals and copied into o after parsing.
// When the run should not go on, the options are empty and the exit code says why: help asked for,
// or bad options.
ParsedOptions parseOptions(int argc, char** argv) {
    RunnerOptions o;
    bool headlessFlag = false;
    std::int64_t frames = 0;
    double seconds = 0;
    std::string demoDir = o.demoDir.string(), screenshot, screenshots, logFile, reportFile, dataDir, assets, size;

    CLI::App cli{"Aventura en los Andes: plays the game in a window, or headless for tests and demos.", "game"};
    // The option pointers are kept for the exclusions and for count(), which tells a given option
    // from one left at its default.
    auto* sceneOpt = cli.add_option("--scene", o.scene, "First scene: a scene name or a path to a scene file")
                         ->default_str(kDefaultScene);
    cli.add_flag("--headless", headlessFlag, "No window: fixed frame time; only saved frames are drawn");
    cli.add_flag("--draw-every-frame", o.drawEveryFrame,
                 "Headless: draw every frame offscreen, as a window would (for render measurements)");
    cli.add_option("--size", size, "Window or headless image size, WxH (default 1280x720), to try screen shapes")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // Parsed into throwaway locals, only to refuse a bad size with the other option
                // errors. The real values are read after parsing.
                int w = 0, h = 0;
                return parseSize(text, w, h) ? std::string() : "'" + text + "' is not a size like 1024x768";
            },
            "WxH"));
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after this many frames")->check(kAboveZero);
    auto* secondsOpt =
        cli.add_option("--seconds", seconds, "Stop after this many simulated seconds")->check(kAboveZero);
    // The lower bound of 1 also keeps the frame time 1/N finite.
    cli.add_option("--fps", o.fps, "Headless frame rate: each frame advances exactly 1/N s")
        ->check(CLI::Range(1, 1000))
        ->default_val(60);
    auto* scriptOpt = cli.add_option("--script", o.script, "Play an input script (JSON)");
    auto* walkOpt = cli.add_option("--walkthrough", o.walkthrough, "Play assets/walkthroughs/NAME.json");
    std::int64_t monkeyEvents = 0;
    std::string monkeyScript;
    auto* monkeyOpt =
        cli.add_option("--monkey", monkeyEvents, "Play N random events (taps, drags, keys, tilts...) from --seed")
            ->check(CLI::PositiveNumber);
    cli.add_option("--monkey-script", monkeyScript, "Write the monkey's events here as a script (replay: --script)")
        ->needs(monkeyOpt);
    // The folder may be left out: --demo alone is enough to ask for the demo.
    auto* demoOpt = cli.add_option("--demo", demoDir, "Play every walkthrough; transcript and screenshots into DIR")
                        ->expected(0, 1)
                        ->default_str("demo");
    cli.add_option("--screenshot", screenshot, "Save a screenshot here at the end");
    auto* shotsOpt = cli.add_option("--screenshots", screenshots, "Save screenshots into this folder");
    cli.add_option("--every", o.every, "Seconds between screenshots (with --screenshots)")
        ->check(kAboveZero)
        ->needs(shotsOpt);
    cli.add_option("--log", logFile, "Also write the log to this file");
    cli.add_option("--report", reportFile, "Write a JSON report of the run here");
    cli.add_option("--seed", o.seed, "Random seed");
    cli.add_option("--data-dir", dataDir, "Folder of the settings store");
    cli.add_flag("--no-audio", o.noAudio, "Play silently");
    cli.add_option("--skeleton", o.skeleton, "View a skeleton: a file or a name under assets/skeletons");
    cli.add_option("--animation", o.animation, "The animation the viewed skeleton plays (default idle)");
    cli.add_option("--assets", assets, "The built asset folder (default: assets next to the executable)");
    // A run takes its steps from one source, so script, walkthrough and monkey exclude one
    // another. CLI11 applies an exclusion both ways, so naming each pair once is enough.
    scriptOpt->excludes(walkOpt);
    monkeyOpt->excludes(scriptOpt)->excludes(walkOpt);
    // The demo picks its own scripts and plays each one through, so a scene or a length given
    // beside it is refused rather than ignored.
    demoOpt->excludes(scriptOpt)
        ->excludes(walkOpt)
        ->excludes(sceneOpt)
        ->excludes(framesOpt)
        ->excludes(secondsOpt)
        ->excludes(monkeyOpt);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp is itself a ParseError, so it must be caught first; otherwise --help would
        // end with the bad options code. exit() prints the help.
        cli.exit(e);
        return {std::nullopt, kExitOk};
    } catch (const CLI::ParseError& e) {
        cli.exit(e, std::cout, std::cerr);
        return {std::nullopt, kExitBadOptions};
    }

    // Periodic screenshots more often than frames would all land in the first
    // frame: millions of files from a mistyped interval.
    if (shotsOpt->count() && o.every * o.fps < 1 - kFrameEpsilon) {
        // At 60 fps, --every 0.01 is 0.6 of a frame and is refused, while 0.02 is 1.2 frames and
        // passes. The epsilon lets through a product that rounding leaves just under 1.
        std::cerr << "--every " << o.every << ": shorter than one frame (1/" << o.fps << " s)\n";
        return {std::nullopt, kExitBadOptions};
    }
    // True even when the scene named is the default one.
    o.sceneGiven = sceneOpt->count() > 0;
    if (monkeyOpt->count()) o.monkey = monkeyEvents;
    o.monkeyScript = monkeyScript;
    // Cannot fail here, since the option's check has accepted the same text. Without --size the
    // defaults in o stay.
    if (!size.empty()) parseSize(size, o.width, o.height);
    o.headless = headlessFlag || !displayAvailable();
    // Copied only when given, so that no limit stays distinct from a limit of some number.
    if (framesOpt->count()) o.frames = frames;
    if (secondsOpt->count()) o.seconds = seconds;
    o.demo = demoOpt->count() > 0;
    // An empty name keeps the default folder.
    if (o.demo && !demoDir.empty()) o.demoDir = demoDir;
    o.screenshot = screenshot;
    o.screenshots = screenshots;
    o.logFile = logFile;
    o.reportFile = reportFile;
    // The demo reads this flag and not the path, because dataDir is filled in either way. An empty
    // --data-dir counts as not given.
    o.dataDirGiven = !dataDir.empty();
    o.dataDir = dataDir.empty() ? eng::SettingsStore::defaultFolder() : std::filesystem::path(dataDir);
    o.assets = assets.empty() ? defaultAssets(argv[0]) : std::filesystem::path(assets);
    return {o, kExitOk};
}

}  // namespace app
