// A small skeleton for the skeleton tests: an arm and a hand on a root, with
// animations that each show one behaviour, and helpers to read the draws.
#pragma once

#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skeltest {

// Bones: root; arm at (100, 0) px; hand 50 px along the arm. 100 px = 1 m.
inline const char* kTestSkeleton = R"({
  "skeleton": {"pixelsPerUnit": 100},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 100, "y": 0, "length": 50},
    {"name": "hand", "parent": "arm", "x": 50, "y": 0}
  ],
  "slots": [
    {"name": "arm_slot", "bone": "arm", "attachment": "arm"},
    {"name": "hand_slot", "bone": "hand", "attachment": "fist", "colour": "#FFFFFF"}
  ],
  "skins": {
    "default": {
      "arm_slot": {"arm": {"sprite": "test/arm", "x": 25}},
      "hand_slot": {"fist": {"sprite": "test/fist"}, "open": {"sprite": "test/open"}}
    },
    "gold": {"hand_slot": {"fist": {"sprite": "test/gold_fist"}}}
  },
  "events": {"beat": {}, "step": {"int": 1, "float": 0.5, "string": "left"}},
  "animations": {
    "spin": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
      "events": [{"time": 0, "name": "beat"}, {"time": 0.5, "name": "step", "int": 2}]
    },
    "ease": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": [0.42, 0, 1, 1]}, {"time": 1, "angle": 90}]}}
    },
    "short": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 45}]}}
    },
    "move": {
      "bones": {"hand": {"translate": [{"time": 0, "x": 0, "y": 100}, {"time": 1, "x": 0, "y": 100}]}}
    },
    "blink": {
      "slots": {"hand_slot": {"attachment": [{"time": 0, "name": "open"}, {"time": 0.5, "name": null}],
                              "colour": [{"time": 0, "colour": "#FF0000"}, {"time": 1, "colour": "#FF0000"}]}}
    }
  }
})";

// Parses kTestSkeleton on each call, so a test takes its data from here, poses a SkeletonAnimation
// with it and reads the outcome through the two helpers below. A parse that fails marks the test
// as failed with the parser's own message, yet the null pointer is still returned, so a caller
// that goes on to use the data has to be ready for that.
inline std::shared_ptr<eng::SkeletonData> testData() {
    std::string error;
    auto data = eng::SkeletonJson::parse(kTestSkeleton, "test.json", &error);
    // EXPECT and not ASSERT: a failed ASSERT leaves with a bare return, which does not compile in
    // a function that returns a value.
    EXPECT_TRUE(data) << error;
    return data;
}

// Reads the animation as it stands and does not pose it first, so changes to a track time have to
// be applied before this call. The list starts empty and therefore holds the draws of this one
// skeleton.
inline std::vector<eng::SpriteDraw> draws(const eng::SkeletonAnimation& s) {
    std::vector<eng::SpriteDraw> out;
    s.collectDraws(out);
    return out;
}

// Keeps the order of the draws, so a test can compare the whole list. The names are built as
// strings of their own because the draws are gone once the loop ends.
inline std::vector<std::string> spriteNames(const eng::SkeletonAnimation& s) {
    std::vector<std::string> names;
    for (const auto& d : draws(s)) names.emplace_back(d.spriteName);
    return names;
}

}  // namespace skeltest
