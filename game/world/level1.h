// The controller of the world scenes (the tutorial and the three story
// levels): the troop's needs and their timers, the lists the soldiers,
// bonfires, missions and occupation circles register into, the HUD objects
// and bars, the camera zoom of mounting, and the win checks of the crossing
// and the battle. Every other world component reaches it through `instance`.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_info.h"
#include "game/world/custom_tiled_property.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class FollowCamera;
class SkeletonAnimation;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace eng

namespace game {

class ButtonEffect;
class Subtitles;

class Level1 final : public eng::Component {
    ENG_COMPONENT(Level1)
public:
    static constexpr int kTargetFrameRate = 30;
    static constexpr int kLowQualityFrameRate = 120;
    static constexpr int kStatMax = 100;
    static constexpr int kStatMin = 0;
    static constexpr float kStartVictory = 50;  // percent
    // The crossing's needs.
    static constexpr float kStatsIntervalSeconds = 5;
    static constexpr float kEnergyIntervalSeconds = 1;
    static constexpr float kEscapeIntervalSeconds = 0.1f;
    static constexpr int kStatsDropMin = 1;
    static constexpr int kStatsDropMax = 9;
    static constexpr int kEnergyRideGainMin = 5;
    static constexpr int kEnergyRideGainMax = 9;
    static constexpr int kEnergyWalkLossMin = 5;
    static constexpr int kEnergyWalkLossMax = 9;
    static constexpr int kEnergyRestGainMin = 2;
    static constexpr int kEnergyRestGainMax = 3;
    // The battle.
    static constexpr float kOccupationIntervalSeconds = 1;
    static constexpr float kFullOccupation = 100;  // percent of one circle
    // The start of a scene: the general starts mounted and gets down here.
    static constexpr float kDismountDelaySeconds = 0.1f;
    // The ride button shows while the general is this near his horse (units).
    static constexpr float kRideButtonDistance = 1.7f;
    // The follow camera's zoom: on foot, and on horseback (half-heights, units).
    static constexpr float kZoomWide = 4.0f;
    static constexpr float kZoomClose = 3.5f;
    static constexpr float kZoomTolerance = 0.05f;
    static constexpr float kZoomSeconds = 1.5f;

    // The single controller of the loaded world scene; none outside one.
    static inline eng::Handle<Level1> instance;

    int stats_food = kStatMax;
    int stats_energy = kStatMax;
    int stats_cold = kStatMax;  // warmth: a low value is a cold troop
    float stats_victory = kStartVictory;
    bool cannon_tutorial = false;
    bool is_tutorial = false;
    eng::Handle<eng::ui::RectTransform> healthBar;
    eng::Handle<eng::ui::RectTransform> ColdBar;
    eng::Handle<eng::ui::RectTransform> energyBar;
    eng::Handle<eng::ui::Image> img_HealthBar;
    eng::Handle<eng::ui::Image> img_ColdBar;
    eng::Handle<eng::ui::Image> img_EnergyBar;
    eng::Handle<eng::GameObject> VictoryBar;
    eng::Handle<eng::GameObject> click_trap;
    eng::Handle<eng::GameObject> hud_toppings;
    eng::Handle<eng::GameObject> hud_missions_left;
    eng::Handle<eng::GameObject> hud_fire;
    eng::Handle<eng::GameObject> hud_item_quest;
    eng::Handle<eng::GameObject> hud_cannon;  // levels without a cannon have none
    eng::Handle<eng::GameObject> btn_food;
    eng::Handle<eng::GameObject> btn_call;
    eng::Handle<eng::GameObject> btn_fire;
    bool overNPC = false;
    eng::Handle<eng::GameObject> bonfire_preview;
    eng::Handle<eng::GameObject> npc_quest;
    bool draggingFood = false;
    bool no_fetch = false;
    bool info_only = false;
    bool draggingFire = false;
    bool draggingCannon = false;
    bool paused = false;    // a tutorial card is up: the general ignores presses
    int current_level = 0;  // 0 tutorial, 1..3 story level
    int NPCescaped = 0;
    eng::Handle<eng::GameObject> spriteHighlight;
    eng::TemplateRef FirePrefab;
    bool above_button = false;  // over the mule or an attack button: presses do not walk
    std::vector<eng::Handle<eng::GameObject>> food_list;
    std::vector<eng::Handle<eng::GameObject>> npc_list;
    std::vector<eng::Handle<eng::GameObject>> quest_list;
    std::vector<eng::Handle<eng::GameObject>> info_list;
    std::vector<eng::Handle<eng::GameObject>> quest_completed_list;
    std::vector<eng::Handle<eng::GameObject>> bonfires_list;
    std::vector<eng::Handle<eng::GameObject>> occupations_list;
    eng::Handle<eng::GameObject> boundLeft;
    eng::Handle<eng::GameObject> boundRight;
    eng::Handle<eng::GameObject> counterNPC;
    eng::Handle<eng::GameObject> BubblePlayer;
    eng::Handle<eng::GameObject> ButtonRideHorse;
    eng::Handle<eng::GameObject> Player;
    eng::Handle<eng::GameObject> Horse;
    eng::Handle<eng::GameObject> player;
    eng::Handle<eng::FollowCamera> vcam;
    bool on_quest = false;
    std::string quest_id;
    eng::Handle<eng::SkeletonAnimation> player_spine;
    // The crossing's needs (their timers and bars) in a scene that is not the
    // crossing: the world sample shows hunger, cold and tiredness with it.
    bool crossingNeeds = false;

    // The level a world scene is: "level1".."level3" their number, "tutorial" 0, others 0.
    static int levelOfScene(std::string_view scene);

    void DecreaseStats();
    void DecreaseEnergy();
    void CheckEscapedNPCs();
    void CheckOccupations();
    void ZoomToogle();
    void CloseHUD();
    // Clamps the needs into 0..100 and fills the bars (the crossing's part of a frame).
    void refreshBars();
    bool runsNeeds() const { return current_level == 2 || crossingNeeds; }

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

    // ---- Supplies: food, bonfires and the HUD drag (level1_supplies.cpp) ----
    static constexpr int kFoodGainMin = 15;  // one ration feeds the troop by this much..
    static constexpr int kFoodGainMax = 29;  // ..to this, a whole number drawn evenly
    static constexpr float kFoodBlinkSeconds = 0.5f;
    static constexpr int kFoodBlinks = 5;
    static constexpr float kFoodShownSeconds = 2.5f;  // the panel closes by itself this long after a load

    // The mule loads one ration into the food panel (its rations are what the general can carry).
    void AddFood();
    void ToggleFood();
    void NPCGotFood();
    void ToggleFire();
    // A bonfire from FirePrefab where the placement ghost stands.
    void CreateFire();

    // ---- Call-outs and narration (level1_callouts.cpp) ----
    static constexpr float kBubbleSeconds = 3;  // the bubble stays this long after the last call-out
    static constexpr float kCallReach = 12;     // units from the general: nearer soldiers answer a call
    static constexpr float kFollowStepSeconds = 0.75f;
    static constexpr int kFollowSteps = 30;  // 22.5 s of following per call

    // The general says `text` in his bubble; an empty text is one of the calls to the troop.
    void CallOut(const std::string& text);
    // Calls the soldiers near the general to follow him for a while.
    void CallNPC();
    // The general's refusal of a supply while he rides (one of two lines, evenly).
    void refuseWhileRiding();

    // ---- Quests and information missions (level1_missions.cpp) ----
    // Narration (level1_narration.cpp) is bound from there too.

    static constexpr float kOfferCloseSeconds = 3.0f;
    static constexpr float kOfferPunchShare = 0.9f;
    static constexpr float kOfferPunchSeconds = 0.5f;
    static constexpr float kAcceptNarrationDelaySeconds = 4.5f;
    static constexpr float kInfoNarrationDelaySeconds = 0.5f;
    static constexpr float kMissionWinDelaySeconds = 4.5f;
    static constexpr float kItemBlinkSeconds = 0.5f;
    static constexpr int kItemBlinks = 5;
    static constexpr float kTickSeconds = 0.25f;
    static constexpr float kTickPulseShare = 0.8f;
    static constexpr float kTickPulseSeconds = 0.5f;
    // Narration slots: a line without a clip, the pause after a clip, the
    // shortest slot, how much earlier than its slot a subtitle goes.
    static constexpr float kNarrationStartSeconds = 0.1f;
    static constexpr float kLineWithoutClipSeconds = 4.0f;
    static constexpr float kAfterClipSeconds = 0.75f;
    static constexpr float kShortSlotBelowSeconds = 2.5f;
    static constexpr float kShortSlotSeconds = 2.0f;
    static constexpr float kSubtitleEarlySeconds = 1.5f;
    static constexpr int kClipPriority = 10;
    // Where the follow camera frames the general while narration is on (level 1),
    // as a share of the screen's height from the top: he rises a little.
    static constexpr float kNarrationFramingY = 0.7f;
    static constexpr float kRestFramingY = 0.8f;
    static constexpr float kFramingSeconds = 1.5f;

    std::vector<CustomTiledProperty> m_CurrentNarration;
    eng::Handle<Subtitles> subs;
    // Seconds from its start at which the last narration ends (for the report).
    float narrationLength = 0;
    std::uint64_t narrationKeys_ = 1;  // each narration line's own timer

    void QuestAccepted(eng::GameObject* QuestButton, eng::GameObject* NPCQuest);
    void AddQuestItem();
    void QuestCompleted();
    void InformationAccepted();
    void InformationCompleted();
    void ToggleQuestHUD();
    void MissionTree();
    // The release of a world button with a mission id ("quest", "quest_close",
    // "quest_accept", "quest_finish", "quest_item").
    void questButtonReleased(ButtonEffect& button);
    // Missions left: markers minus completed ones.
    int questsLeft() const;
    // A found item counts only while a mission is under way with its soldier.
    bool acceptsQuestItem() const;

    // Plays a narration: `special` when given, else the level's default.
    void StartDialog(const std::vector<CustomTiledProperty>* special);
    void ShowSubtitles(const std::string& Text, float Duration);
    void PlayClipAtPoint(const std::string& clip, glm::vec3 pos, float vol);
    // The slot of one narration line: 4 s without a clip, else its length
    // plus 0.75 s, or 2 s when that sum is below 2.5 s.
    static float narrationSlot(bool hasClip, float clipSeconds);

    // ---- The battle: cannon and attacks (level1_battle.cpp) ----
    static constexpr float kSwordReach = 1.5f;  // units in the plane: nearer, the general uses his sword
    static constexpr float kSwordMixSeconds = 0.25f;
    static constexpr float kGunMixSeconds = 1;
    static constexpr float kGunAfterSeconds = 0.5f;
    static constexpr float kMuzzleDelaySeconds = 0.05f;
    static constexpr float kFleeDistance = 200;  // units to the right of the controller a defeated enemy runs to
    static constexpr float kFadeDelaySeconds = 3.5f;
    static constexpr float kFadeSeconds = 1;
    static constexpr float kGoneSeconds = 5;
    static constexpr float kCannonDepth = -3.75f;
    static constexpr int kAttackTrack = 2;

    // Defeats an enemy soldier (friends and the defeated are left alone); a
    // strike of the general's unless a cannon ball did it.
    void AttackNPC(eng::GameObject* AttackedNPC, bool ByCannon);
    // The attack button's form: the general strikes.
    void AttackNPCByGeneral(eng::GameObject* AttackedNPC) { AttackNPC(AttackedNPC, false); }
    void ToggleCannon();
    void SpawnCannon();

private:
    static void bindSupplies(eng::Binder<Level1>& b);
    static void bindCallOuts(eng::Binder<Level1>& b);
    static void bindMissions(eng::Binder<Level1>& b);
    static void bindBattle(eng::Binder<Level1>& b);
    static void bindNarration(eng::Binder<Level1>& b);
    void openOffer(ButtonEffect& marker);
    void acceptMission(ButtonEffect& accept);
    void showFreeMarkers();
    void tickMissionSlot(int slot);
    void findHud();
    void scheduleLevelTimers();
    bool winAllowed() const;
    void requestWin();
};

}  // namespace game
