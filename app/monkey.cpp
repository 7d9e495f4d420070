// The monkey's events: taps, drags, holds, swipes, pinches, keys, tilts,
// shakes and short waits at random points of the reference screen, some of
// them just off its edges, where a finger that slips off the glass lands.
#include "app/monkey.h"

#include "engine/core/random.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace app {

namespace {

using json = nlohmann::json;

constexpr float kScreenWidth = 1280;  // the reference screen scripts aim at
constexpr float kScreenHeight = 720;
constexpr float kOffEdgePixels = 40;     // how far past an edge a slipping finger lands
constexpr float kOffEdgeChance = 0.08f;  // of every point
constexpr float kMaxTiltG = 1.0f;

// How often each kind of event comes, out of the sum.
enum class Kind { Tap, Drag, Hold, Swipe, Pinch, Key, Tilt, Shake, Wait };
struct Weight {
    Kind kind;
    int weight;
};
constexpr std::array<Weight, 9> kWeights = {{{Kind::Tap, 30},
                                             {Kind::Drag, 14},
                                             {Kind::Hold, 7},
                                             {Kind::Swipe, 10},
                                             {Kind::Pinch, 6},
                                             {Kind::Key, 9},
                                             {Kind::Tilt, 5},
                                             {Kind::Shake, 3},
                                             {Kind::Wait, 16}}};

// Back first: it is the key a child presses most, on every scene.
constexpr std::array<const char*, 9> kKeys = {"Escape", "AC Back", "Escape", "Left",  "Right",
                                              "Up",     "Down",    "Space",  "Return"};
constexpr std::array<const char*, 4> kDirections = {"left", "right", "up", "down"};

class Monkey {
public:
    explicit Monkey(std::uint64_t seed) : random_(seed) {}

    json event() {
        switch (pickKind()) {
            case Kind::Tap:
                return {{"tap", point()}};
            case Kind::Drag:
                return {{"drag", {{"from", point()}, {"to", point()}, {"seconds", seconds(0.05f, 0.8f)}}}};
            case Kind::Hold:
                return {{"hold", {{"on", point()}, {"seconds", seconds(0.1f, 1.2f)}}}};
            case Kind::Swipe:
                return {{"swipe",
                         {{"from", point()},
                          {"direction", kDirections[std::size_t(random_.range(0, int(kDirections.size()) - 1))]},
                          {"distance", round(random_.range(50.0f, 500.0f), 0)}}}};
            case Kind::Pinch:
                return {{"pinch",
                         {{"spread", round(random_.range(-200.0f, 200.0f), 0)},
                          {"seconds", seconds(0.1f, 0.6f)},
                          {"at", point()}}}};
            case Kind::Key:
                return {{"key", kKeys[std::size_t(random_.range(0, int(kKeys.size()) - 1))]}};
            case Kind::Tilt:
                return {{"tilt",
                         {{"x", round(random_.range(-kMaxTiltG, kMaxTiltG), 2)},
                          {"y", round(random_.range(-kMaxTiltG, kMaxTiltG), 2)},
                          {"seconds", seconds(0.1f, 1.0f)}}}};
            case Kind::Shake:
                return {{"shake", {{"seconds", seconds(0.1f, 0.6f)}}}};
            case Kind::Wait:
                return {{"wait", seconds(0.02f, 0.6f)}};
        }
        return {{"wait", 0.1}};
    }

private:
    Kind pickKind() {
        int total = 0;
        for (const auto& w : kWeights) total += w.weight;
        int roll = random_.range(0, total - 1);
        for (const auto& w : kWeights) {
            if (roll < w.weight) return w.kind;
            roll -= w.weight;
        }
        return Kind::Wait;
    }

    // A point on the reference screen, or just past one of its edges.
    json point() {
        float x = random_.range(0.0f, kScreenWidth);
        float y = random_.range(0.0f, kScreenHeight);
        if (random_.value() < kOffEdgeChance) {
            const float past = random_.range(1.0f, kOffEdgePixels);
            switch (random_.range(0, 3)) {
                case 0:
                    x = -past;
                    break;
                case 1:
                    x = kScreenWidth + past;
                    break;
                case 2:
                    y = -past;
                    break;
                default:
                    y = kScreenHeight + past;
                    break;
            }
        }
        return json::array({round(x, 1), round(y, 1)});
    }

    double seconds(float low, float high) { return round(random_.range(low, high), 2); }

    // Short numbers keep the written script readable.
    static double round(float v, int digits) {
        const double scale = std::pow(10.0, digits);
        return std::round(double(v) * scale) / scale;
    }

    eng::Random random_;
};

}  // namespace

std::string monkeyScript(const MonkeyPlan& plan) {
    Monkey monkey(plan.seed);
    // One step a line, so a failure that names a step points at a line of the file.
    std::string text = "{";
    if (!plan.scene.empty()) text += "\"scene\": " + json(plan.scene).dump() + ",\n";
    text += "\"steps\": [\n";
    for (std::int64_t i = 0; i < plan.events; ++i) {
        json step = monkey.event();
        if (i == 0)
            step["comment"] =
                "monkey: " + std::to_string(plan.events) + " events from seed " + std::to_string(plan.seed);
        text += (i ? ",\n" : "") + step.dump();
    }
    text += "\n]}\n";
    return text;
}

}  // namespace app
