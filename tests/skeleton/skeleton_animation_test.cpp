// The animator seen from outside: tracks and queues, fades, completes and
// events, curves, skins and attachments, mirroring and missing names, read
// through bone positions and the sprite draws.
#include "engine/core/transform.h"
#include "tests/skeleton/skeleton_test_data.h"
#include "tests/support/test_engine.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using eng::SkeletonAnimation;
using test::kFrame;

// Gives each test a new object with the test skeleton loaded and nothing playing. Time is counted
// in `elapsed`, so the tests can name moments on one clock instead of counting frames.
class SkeletonAnimationTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The base class comes first, because make() below needs the engine it sets up.
        EngineFixture::SetUp();
        object = make("character");
        anim = object->addComponent<SkeletonAnimation>();
        anim->setSkeletonData(skeltest::testData());
        // Reset here since some tests call SetUp again for each of their cases.
        elapsed = 0;
    }
    // The arm's rotation this frame, relative to its setup (0).
    float armRotation() { return anim->findBone("arm")->rotation; }
    // Runs whole frames until `t` seconds have passed since the test began.
    void runUntil(float t) {
        // Stops at the whole frame nearest to `t`. The half-frame margin keeps rounding in the
        // summed time from adding one frame too many. `t` is a moment and not a duration, so one
        // that has already passed runs nothing.
        while (elapsed + kFrame * 0.5f < t) {
            frames(1);
            elapsed += kFrame;
        }
    }

    // SetUp points these at new objects, so a copy taken before a TearDown and SetUp inside a test
    // must not be used after it.
    eng::GameObject* object = nullptr;
    SkeletonAnimation* anim = nullptr;
    float elapsed = 0;
};

// Track semantics as scripts: at a time, an optional action, then the name
// the track should be playing.
struct Step {
    // Seconds since the case began, so the steps of a case must be in rising order.
    float at;
    // May be empty, for a step that just looks at the track.
    std::function<void(SkeletonAnimation&)> act;
    // An empty name means that no animation is current or that the empty animation is.
    std::string playing;
};
struct TrackCase {
    const char* what;
    std::vector<Step> steps;
};

TEST_F(SkeletonAnimationTest, TrackSemantics) {
    // The inner lambdas capture by value because they run long after set and add have returned.
    auto set = [](const char* n, bool loop) { return [=](SkeletonAnimation& a) { a.setAnimation(0, n, loop); }; };
    auto add = [](const char* n, bool loop, float delay) {
        return [=](SkeletonAnimation& a) { a.addAnimation(0, n, loop, delay); };
    };
    // Most moments lie just either side of a switch. Spin lasts 1 s, so "short" queued at 1.2 s
    // with no delay waits for the second loop's end at 2 s and is checked at 1.95 and 2.05. Two
    // shorts of 0.5 s in a chain hand over to spin at 1 s. A time scale of 2 brings the end of
    // "short" forward to 0.25 s.
    const std::vector<TrackCase> cases = {
        {"set plays on", {{0, set("spin", true), "spin"}, {3.2f, {}, "spin"}}},
        {"set replaces at once", {{0, set("spin", true), "spin"}, {0.4f, set("short", false), "short"}}},
        {"queue with a delay",
         {{0, set("spin", true), "spin"},
          {0, add("short", false, 0.3f), "spin"},
          {0.25f, {}, "spin"},
          {0.35f, {}, "short"}}},
        {"queue after a loop waits for the loop's end",
         {{0, set("spin", true), "spin"},
          {1.2f, add("short", false, 0), "spin"},
          {1.95f, {}, "spin"},
          {2.05f, {}, "short"}}},
        {"queue after a one-shot waits for its end",
         {{0, set("short", false), "short"},
          {0, add("spin", true, 0), "short"},
          {0.45f, {}, "short"},
          {0.55f, {}, "spin"}}},
        {"queue chains",
         {{0, set("short", false), "short"},
          {0, add("short", false, 0), "short"},
          {0, add("spin", true, 0), "short"},
          {0.75f, {}, "short"},
          {1.05f, {}, "spin"}}},
        {"add on an empty track is current while it waits", {{0, add("spin", true, 0.5f), "spin"}, {0.4f, {}, "spin"}}},
        {"per-entry time scale",
         {{0, [](SkeletonAnimation& a) { a.setAnimation(0, "short", false)->timeScale = 2; }, "short"},
          {0, add("spin", true, 0), "short"},
          {0.2f, {}, "short"},
          {0.3f, {}, "spin"}}},
        {"empty animation ends the track",
         {{0, set("spin", true), "spin"},
          {0.5f, [](SkeletonAnimation& a) { a.setEmptyAnimation(0, 0.2f); }, ""},
          {0.8f, {}, ""}}},
        {"queued empty after a one-shot",
         {{0, set("short", false), "short"},
          {0, [](SkeletonAnimation& a) { a.addEmptyAnimation(0, 0.1f); }, "short"},
          {0.45f, {}, "short"},
          {0.55f, {}, ""}}},
        {"a missing animation changes nothing", {{0, set("spin", true), "spin"}, {0.2f, set("fly", true), "spin"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so each case first tears that down. The last
        // SetUp is matched by the framework's own TearDown after the test.
        TearDown();
        SetUp();
        for (const auto& s : c.steps) {
            runUntil(s.at);
            // Calling an empty std::function would throw.
            if (s.act) s.act(*anim);
            // Read straight after the action with no frame in between, so a replacement has to
            // show at once and a queued entry must not.
            EXPECT_EQ(anim->currentAnimationName(0), s.playing) << "at " << s.at << " s";
        }
    }
}

TEST_F(SkeletonAnimationTest, EmptyAnimationFadesTheTrackOutAndEnds) {
    auto spin = anim->setAnimation(0, "short", false);
    runUntil(0.6f);  // held at its end: 45 degrees
    EXPECT_NEAR(armRotation(), 45, 0.01);
    // The fade runs from 0.6 to 1.1 s. At 0.85 s half of it is done, so the track weighs 0.5 and
    // the held 45 degrees show as 22.5.
    auto empty = anim->setEmptyAnimation(0, 0.5f);
    // Asking for the fade changes nothing by itself; the weight falls as frames run.
    EXPECT_FLOAT_EQ(anim->state()->trackAlpha(0), 1);
    runUntil(0.85f);
    EXPECT_NEAR(anim->state()->trackAlpha(0), 0.5f, 0.05f);
    EXPECT_NEAR(armRotation(), 22.5f, 2.5f);
    // The empty entry stays current until its fade is over, and only then does the track become
    // free.
    EXPECT_FALSE(empty->ended());
    runUntil(1.2f);
    EXPECT_FLOAT_EQ(anim->state()->trackAlpha(0), 0);
    EXPECT_EQ(anim->current(0), nullptr);
    // Both entries are still readable through the pointers kept here, although the track has let
    // go of them.
    EXPECT_TRUE(empty->ended());
    EXPECT_TRUE(spin->ended());
    EXPECT_NEAR(armRotation(), 0, 0.01);
}

TEST_F(SkeletonAnimationTest, CrossFadeBlendsTheTwoPoses) {
    anim->setDefaultMix(0.4f);
    // Set for one pair in one direction, from "short" to "ease", and it takes precedence over the
    // default of 0.4 s.
    anim->setMix("short", "ease", 0);
    anim->setAnimation(0, "short", false);
    runUntil(0.6f);                                   // 45 degrees
    auto spin = anim->setAnimation(0, "spin", true);  // default mix
    EXPECT_FLOAT_EQ(spin->mixDuration, 0.4f);
    runUntil(0.8f);
    // Halfway: between 45 (short, held) and spin at 0.2 s (18 degrees).
    EXPECT_NEAR(armRotation(), (45 + 18) / 2.0f, 2.0f);
    // Puts "short" back on the track, because a pair's mix is looked up from the animation being
    // left. Leaving spin would give the default.
    anim->setAnimation(0, "short", false);
    EXPECT_EQ(anim->setAnimation(0, "ease", true)->mixDuration, 0) << "the pair's own mix";
}

TEST_F(SkeletonAnimationTest, CompleteFiresOncePerLoopAndOnceAtAnEnd) {
    std::vector<std::string> completes;
    anim->addCompleteListener([&](const eng::TrackEntry& e) { completes.push_back(e.animationName); });
    anim->setAnimation(0, "spin", true);
    anim->setAnimation(1, "short", false);
    // Spin ends a loop at 1, 2 and 3 s. "short" completes at 0.5 s and is then held at its end
    // without reporting again.
    runUntil(3.5f);
    EXPECT_EQ(std::count(completes.begin(), completes.end(), "spin"), 3);
    EXPECT_EQ(std::count(completes.begin(), completes.end(), "short"), 1);
    // Emptied so that the counts below belong to the single long step alone.
    completes.clear();
    engine().step(2.5f);  // one long frame over two loop ends
    // Completes follow the loop ends that were passed, not the frames, so one step can report
    // several.
    EXPECT_EQ(std::count(completes.begin(), completes.end(), "spin"), 2);
    EXPECT_EQ(std::count(completes.begin(), completes.end(), "short"), 0);
}

TEST_F(SkeletonAnimationTest, EventsFireOncePerPassWhateverTheFrameLength) {
    struct Frames {
        float length;
        int count;
    };
    // Each runs 2.6 to 2.8 s: beats at 0, 1, 2 and steps at 0.5, 1.5, 2.5.
    const std::vector<Frames> cases = {{kFrame, 165}, {0.3f, 9}, {0.7f, 4}, {1.3f, 2}};
    for (const auto& f : cases) {
        SCOPED_TRACE(f.length);
        TearDown();
        SetUp();
        std::vector<eng::Event> seen;
        // Keeps copies, so the checks after the run do not lean on references that were handed to
        // the callback.
        anim->addEventListener([&](const eng::TrackEntry&, const eng::Event& e) { seen.push_back(e); });
        anim->setAnimation(0, "spin", true);
        // The frames that do not divide the loop are the hard ones. Two of 1.3 s cover 2.6 s: the
        // first passes 0, 0.5 and 1, the second 1.5, 2 and 2.5, so each must fire several events,
        // across a loop end, with none lost or repeated.
        engine().runFrames(f.count, f.length);
        int beats = 0, steps = 0;
        for (const auto& e : seen) {
            // Asserted first, since the name is read through this pointer.
            ASSERT_TRUE(e.data);
            beats += e.data->name == "beat";
            if (e.data->name == "step") {
                ++steps;
                // The key carries its own number, 2, in place of the 1 in the definition.
                EXPECT_EQ(e.intValue, 2);
                EXPECT_FLOAT_EQ(e.floatValue, 0.5f);
                EXPECT_EQ(e.stringValue, "left");
                EXPECT_EQ(e.data->intValue, 1) << "the definition keeps its own default";
            }
        }
        EXPECT_EQ(beats, 3);
        EXPECT_EQ(steps, 3);
    }
}

TEST_F(SkeletonAnimationTest, ListenersMayChangeTheTracks) {
    // The listener replaces the track while the animator is still reporting on it. The name check
    // matters, as spin's own completes arrive here too and would restart it every loop.
    anim->addCompleteListener([&](const eng::TrackEntry& e) {
        if (e.animationName == "short") anim->setAnimation(0, "spin", true);
    });
    anim->setAnimation(0, "short", false);
    runUntil(0.6f);
    EXPECT_EQ(anim->currentAnimationName(0), "spin");
}

TEST_F(SkeletonAnimationTest, BezierCurveEasesWhereLinearDoesNot) {
    anim->setAnimation(0, "spin", false);
    // Spin turns 90 degrees in 1 s at an even rate, so half the time gives half the angle.
    runUntil(0.5f);
    EXPECT_NEAR(armRotation(), 45, 0.5f);
    anim->setAnimation(0, "ease", false);
    // Setting the time by hand and applying it poses the skeleton at exactly 0.5 s, free of the
    // frame rounding in runUntil.
    anim->current(0)->trackTime = 0.5f;
    anim->applyNow();
    // The ease-in curve (0.42, 0, 1, 1) is at 0.315 of the way at half time.
    EXPECT_NEAR(armRotation(), 90 * 0.315f, 0.5f);
}

TEST_F(SkeletonAnimationTest, BoneWorldPositionsFollowTheObjectAndTheBones) {
    object->transform().setPosition({2, 1, 0});
    anim->applyNow();
    // worldX is in the skeleton's own space: 1.0 to the arm plus 0.5 along it. The object's
    // position of 2 is not in it.
    EXPECT_NEAR(anim->findBone("hand")->worldX, 1.5f, 1e-5);
    anim->setAnimation(0, "spin", false);
    anim->current(0)->trackTime = 1;  // the arm turned 90 degrees: the hand is above it
    anim->applyNow();
    auto hand = anim->boneWorldPosition("hand");
    ASSERT_TRUE(hand);
    // The turned arm puts the hand at (1, 0.5) in the skeleton, and boneWorldPosition adds the
    // object's (2, 1).
    EXPECT_NEAR(hand->x, 3.0f, 1e-4);
    EXPECT_NEAR(hand->y, 1.5f, 1e-4);
}

TEST_F(SkeletonAnimationTest, BoneLocalPositionSticksUntilAnAnimationKeysIt) {
    anim->setAnimation(0, "spin", true);  // keys the arm's rotation only
    // Nothing on track 0 keys the hand's position, so this value has to outlast the frames that
    // follow.
    anim->setBoneLocalPosition("hand", {0.2f, 0.3f});
    runUntil(0.5f);
    EXPECT_FLOAT_EQ(anim->findBone("hand")->x, 0.2f);
    EXPECT_FLOAT_EQ(anim->findBone("hand")->y, 0.3f);
    // This one does key the hand's position, and replaces the value that code set.
    anim->setAnimation(1, "move", true);
    runUntil(0.7f);
    EXPECT_NEAR(anim->findBone("hand")->x, 0.5f, 1e-5);  // setup x, plus nothing
    EXPECT_NEAR(anim->findBone("hand")->y, 1.0f, 1e-5);
    // With no track keying the hand any more, its y returns to the setup value of 0 and not to the
    // 0.3 set by code earlier.
    anim->state()->clearTrack(1);
    runUntil(0.8f);
    EXPECT_NEAR(anim->findBone("hand")->y, 0.0f, 1e-5) << "the animation took the bone back";
}

TEST_F(SkeletonAnimationTest, DrawsComeInSlotOrderWithTheSortKeyAndMaterial) {
    anim->sortingLayer = 3;
    anim->sortingOrder = 7;
    auto glow = std::make_shared<eng::Material>();
    anim->setMaterial(glow);
    auto d = skeltest::draws(*anim);
    // Both draws carry the same layer and order, so their place in the list is what puts the fist
    // over the arm.
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].spriteName, "test/arm");
    EXPECT_EQ(d[1].spriteName, "test/fist");
    for (const auto& draw : d) {
        EXPECT_EQ(draw.sort.layer, 3);
        EXPECT_EQ(draw.sort.order, 7);
        EXPECT_EQ(draw.material, glow);
    }
    // The arm's sprite sits 25 px along its bone.
    EXPECT_NEAR(d[0].model[3][0], 1.25f, 1e-5);
}

TEST_F(SkeletonAnimationTest, SkinsAndAttachmentsChangeTheDrawnSprites) {
    using Names = std::vector<std::string>;
    // Gold has its own fist but no arm, so each slot looks in the current skin first and then in
    // the default one. The change shows without resetting the slots.
    anim->setSkin("gold");
    EXPECT_EQ(skeltest::spriteNames(*anim), (Names{"test/arm", "test/gold_fist"})) << "arm from the default skin";
    anim->setAttachment("hand_slot", "open");
    EXPECT_EQ(skeltest::spriteNames(*anim), (Names{"test/arm", "test/open"}));
    // An empty name takes the attachment off, and a slot without one draws nothing.
    anim->setAttachment("hand_slot", "");
    EXPECT_EQ(skeltest::spriteNames(*anim), (Names{"test/arm"}));
    anim->setAttachment("hand_slot", "claw");  // unknown: logged, nothing changes
    EXPECT_EQ(skeltest::spriteNames(*anim), (Names{"test/arm"}));
    // The setup attachment is looked up again in the skin now worn, which is why the gold fist
    // returns and not the plain one.
    anim->setSlotsToSetupPose();
    EXPECT_EQ(skeltest::spriteNames(*anim), (Names{"test/arm", "test/gold_fist"}));
    anim->setSkin("default");
    EXPECT_EQ(skeltest::spriteNames(*anim), (Names{"test/arm", "test/fist"}));
}

TEST_F(SkeletonAnimationTest, AnimationsKeyAttachmentsAndColours) {
    anim->setAnimation(0, "blink", false);
    // By 0.25 s the animation has swapped the hand's sprite and taken the green out of its colour.
    runUntil(0.25f);
    auto d = skeltest::draws(*anim);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[1].spriteName, "test/open");
    EXPECT_NEAR(d[1].colour.g, 0, 1e-5);
    EXPECT_NEAR(d[1].colour.r, 1, 1e-5);
    runUntil(0.6f);
    EXPECT_EQ(skeltest::draws(*anim).size(), 1u) << "keyed to none";
}

TEST_F(SkeletonAnimationTest, ColourAndAlphaTintEveryDraw) {
    anim->setSlotColour("hand_slot", eng::Color(0, 1, 0, 1));
    anim->setAlpha(0.5f);
    auto d = skeltest::draws(*anim);
    ASSERT_EQ(d.size(), 2u);
    // The arm's slot kept its own colour, so the skeleton's alpha is all that changed it.
    EXPECT_FLOAT_EQ(d[0].colour.a, 0.5f);
    EXPECT_FLOAT_EQ(d[1].colour.r, 0);
    EXPECT_FLOAT_EQ(d[1].colour.a, 0.5f);
    frames(2);  // animations blend from the colour code set
    EXPECT_FLOAT_EQ(skeltest::draws(*anim)[1].colour.g, 1);
    anim->setAlpha(0);
    // At alpha 0 the draws are dropped altogether instead of being handed over fully transparent.
    EXPECT_TRUE(skeltest::draws(*anim).empty());
}

TEST_F(SkeletonAnimationTest, NegativeScaleMirrorsTheDraws) {
    const auto right = skeltest::draws(*anim);
    // No frame runs before the draws are read again, so they have to follow the object's present
    // transform.
    object->transform().setLocalScale({-1, 1, 1});
    const auto left = skeltest::draws(*anim);
    ASSERT_EQ(left.size(), right.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_NEAR(left[i].model[3][0], -right[i].model[3][0], 1e-5);
        EXPECT_NEAR(left[i].model[3][1], right[i].model[3][1], 1e-5);
        // Mirroring makes the determinant negative. Moving the sprites to the other side without
        // flipping their images would pass the position checks and fail here.
        EXPECT_LT(glm::determinant(left[i].model), 0) << "the sprite itself is mirrored";
    }
    EXPECT_NEAR(anim->boneWorldPosition("hand")->x, -1.5f, 1e-5);
    // The skeleton's own flip mirrors too; the two cancel out.
    anim->skeleton()->flipX = true;
    // The flip takes part in working out the bones, so they are posed again before being read.
    anim->applyNow();
    EXPECT_NEAR(anim->boneWorldPosition("hand")->x, 1.5f, 1e-5);
}

TEST_F(SkeletonAnimationTest, MissingNamesAreLoggedOnceAndSkipped) {
    // The second pass repeats every failing call, which is what shows that each message is logged
    // once and not once a call.
    for (int i = 0; i < 2; ++i) {
        auto e = anim->setAnimation(0, "fly", true);
        // An unknown animation still gives an entry, already ended, so callers can set fields on
        // the result without a null check.
        EXPECT_TRUE(e && e->ended()) << "an entry on no track, safe to touch";
        EXPECT_EQ(anim->findBone("wing"), nullptr);
        EXPECT_EQ(anim->findSlot("wing_slot"), nullptr);
        anim->setAttachment("hand_slot", "claw");
        anim->setSkin("silver");
        anim->setAnimation(200, "spin", true);
    }
    frames(2);
    EXPECT_EQ(log.count("no animation 'fly'"), 1u);
    EXPECT_EQ(log.count("no bone 'wing'"), 1u);
    EXPECT_EQ(log.count("no slot 'wing_slot'"), 1u);
    EXPECT_EQ(log.count("no attachment 'hand_slot/claw'"), 1u);
    EXPECT_EQ(log.count("no skin 'silver'"), 1u);
    EXPECT_EQ(log.count("track 200 is outside"), 1u);
    EXPECT_EQ(anim->currentAnimationName(0), "");
    // Neither the unknown attachment nor the unknown skin disturbed what was shown before.
    EXPECT_EQ(skeltest::draws(*anim).size(), 2u);
}

TEST_F(SkeletonAnimationTest, LoadsByNameFromTheSceneFields) {
    auto* general = make("general")->addComponent<SkeletonAnimation>();
    // The fields are filled in before any frame runs, and the component loads and starts from them
    // during the frames below.
    general->skeletonName = "general";
    general->skin = "mounted";
    general->animationName = "walk";
    frames(3);
    EXPECT_TRUE(general->valid());
    EXPECT_EQ(general->currentAnimationName(0), "walk");
    EXPECT_FALSE(skeltest::draws(*general).empty());

    auto* nobody = make("nobody")->addComponent<SkeletonAnimation>();
    nobody->skeletonName = "nobody";
    frames(2);
    EXPECT_FALSE(nobody->valid());
    EXPECT_TRUE(skeltest::draws(*nobody).empty());
    // With no skeleton there is no entry at all, unlike an unknown animation on a loaded skeleton,
    // which returns an ended one.
    EXPECT_EQ(nobody->setAnimation(0, "walk", true), nullptr);
}

}  // namespace
