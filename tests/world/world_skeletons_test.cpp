// The general's and the horse's skeletons carry every name the world asks
// of them (a missing one would only log and leave a character frozen), and
// the general's legs follow him on and off the horse.
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_json.h"
#include "tests/support/test_engine.h"

#include <fstream>
#include <sstream>

namespace {

std::shared_ptr<eng::SkeletonData> skeleton(const std::string& name) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/assets/skeletons/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // A failed parse is reported with the parser's message but does not stop the test, and the
    // null is still returned. A caller that reads the data has to check it first, as the table
    // test does.
    auto data = eng::SkeletonJson::parse(text.str(), name + ".json", &error);
    EXPECT_NE(data, nullptr) << error;
    return data;
}

TEST(WorldSkeletons, TheGeneralAndTheHorseHaveEveryNameTheWorldUses) {
    struct Names {
        const char* skeleton;
        std::vector<const char*> animations, bones, slots, skins;
    };
    const Names table[] = {
        {"general",
         {"idle", "walk", "run", "walk_unsafe", "walk_tired", "idle_tired", "horse_idle", "horse_walk", "nope",
          "fire_sword_special", "fire_gun_special", "fire_axe_quick", "wave", "talk"},
         {"gun_tip", "hand_r", "hand_l"},
         {"face", "sword", "axe", "hat"},
         {"zorv", "mounted"}},
        {"horse", {"idle", "idle2", "walk"}, {"rider", "lasso_start", "lasso_end"}, {}, {}},
    };
    // ASSERT ends the test if a skeleton can't be loaded, while the EXPECTs below go on, so one
    // run names every missing entry. Bones and slots are found by index, where 0 is a valid
    // answer, so the check is for 0 or more.
    for (const Names& n : table) {
        SCOPED_TRACE(n.skeleton);
        auto data = skeleton(n.skeleton);
        ASSERT_NE(data, nullptr);
        for (const char* a : n.animations) EXPECT_NE(data->findAnimation(a), nullptr) << a;
        for (const char* b : n.bones) EXPECT_GE(data->findBone(b), 0) << b;
        for (const char* s : n.slots) EXPECT_GE(data->findSlot(s), 0) << s;
        for (const char* s : n.skins) EXPECT_NE(data->findSkin(s), nullptr) << s;
    }
}

class GeneralPoses : public test::EngineFixture {};

TEST_F(GeneralPoses, HisLegsSitAstrideOnHorsebackAndWalkAgainOnFoot) {
    auto* general = make("general")->addComponent<eng::SkeletonAnimation>();
    general->setSkeletonData(skeleton("general"));
    general->setSkin("zorv");
    auto legs = [&] { return general->findSlot("leg_l")->attachmentName + "/" + general->findSlot("leg_r")->attachmentName; };
    // The order alternates between horse and foot, so each animation has to undo the legs the one
    // before it left. Legs that changed on mounting but not back would fail at walk.
    for (auto [animation, expected] : {std::pair{"horse_idle", "leg_mounted/leg_mounted"}, std::pair{"walk", "leg/leg"},
                                       std::pair{"horse_walk", "leg_mounted/leg_mounted"}, std::pair{"idle_tired", "leg/leg"}}) {
        general->setAnimation(0, animation, true);
        frames(30);
        EXPECT_EQ(legs(), expected) << animation;
    }
    // The pistol shows only while he fires it, and the sword comes back.
    general->setAnimation(2, "fire_gun_special", false);
    // Track 2 plays over the idle_tired still looping on track 0. Twenty frames in, the shot is
    // under way; sixty more and the unlooped animation has ended, so the slots must fall back. An
    // empty attachment name means the slot shows nothing.
    frames(20);
    EXPECT_EQ(general->findSlot("gun")->attachmentName, "gun");
    EXPECT_EQ(general->findSlot("sword")->attachmentName, "");
    frames(60);
    EXPECT_EQ(general->findSlot("gun")->attachmentName, "");
    EXPECT_EQ(general->findSlot("sword")->attachmentName, "sword");
}

}  // namespace
