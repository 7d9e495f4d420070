// The world controller: needs, bars, HUD, zoom and the win checks.
#include "game/world/level1.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components/follow_camera.h"
#include "engine/render/components/post_process_effect.h"
#include "engine/render/components/render_tweens.h"
#include "engine/render/components/text_mesh.h"
#include "engine/scene/scene_manager.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/flow_names.h"
#include "game/flow/main_script.h"
#include "game/player/move_to_click_input.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"
#include "game/state/shared_names.h"
#include "game/world/occupation_stage.h"
#include "game/world/world_names.h"
#include "game/world/world_objects.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game {

namespace names = world_names;

namespace {

using world::show;

// Controls a world scene: it finds the general and the HUD, changes his needs on timers, and
// watches for the win. awake publishes instance and current_level, which start and the timers rely
// on to choose what runs in this scene. The repeating timers change the plain numbers, and update
// turns those numbers into bars and visible buttons, so the two sides meet only in the stat
// fields. Both win checks pass through winAllowed before requestWin hands over to the scene's
// MainScript.
constexpr const char* kStatsTimer = "DecreaseStats";
constexpr const char* kEnergyTimer = "DecreaseEnergy";
constexpr const char* kEscapeTimer = "CheckEscapedNPCs";
constexpr const char* kOccupationTimer = "CheckOccupations";
constexpr const char* kStartTimer = "dismount";

// Compares without regard to case. The length test comes first because std::equal would otherwise
// read past a shorter b, and the casts are needed because tolower is undefined for negative char
// values.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Both sides are converted first; integer division would give 0 for any stat below the maximum.
float fraction(int stat) { return float(stat) / float(Level1::kStatMax); }

// A circle without its occupation component counts as not taken at all.
int occupationStageOf(const eng::GameObject& circle) {
    const auto* stage = circle.getComponent<OccupationStage>();
    return stage ? stage->occupation_stage : 0;
}

}  // namespace

ENG_REGISTER(Level1)

void Level1::bind(eng::Binder<Level1>& b) {
    b.field("stats_food", &Level1::stats_food)
        .field("stats_energy", &Level1::stats_energy)
        .field("stats_cold", &Level1::stats_cold)
        .field("stats_victory", &Level1::stats_victory)
        .field("healthBar", &Level1::healthBar)
        .field("ColdBar", &Level1::ColdBar)
        .field("energyBar", &Level1::energyBar)
        .field("VictoryBar", &Level1::VictoryBar)
        .field("spriteHighlight", &Level1::spriteHighlight)
        .field("FirePrefab", &Level1::FirePrefab)
        .field("boundLeft", &Level1::boundLeft)
        .field("boundRight", &Level1::boundRight)
        .field("counterNPC", &Level1::counterNPC)
        .field("BubblePlayer", &Level1::BubblePlayer)
        .field("ButtonRideHorse", &Level1::ButtonRideHorse)
        .field("Player", &Level1::Player)
        .field("Horse", &Level1::Horse)
        .field("vcam", &Level1::vcam)
        .field("crossingNeeds", &Level1::crossingNeeds)
        .op("DecreaseStats", &Level1::DecreaseStats)
        .op("DecreaseEnergy", &Level1::DecreaseEnergy)
        .op("CheckEscapedNPCs", &Level1::CheckEscapedNPCs)
        .op("CheckOccupations", &Level1::CheckOccupations)
        .op("ZoomToogle", &Level1::ZoomToogle)
        .op("CloseHUD", &Level1::CloseHUD);
    // Each subsystem of the world levels binds its own operations, next to them.
    bindSupplies(b);
    bindCallOuts(b);
    bindMissions(b);
    bindBattle(b);
}

int Level1::levelOfScene(std::string_view scene) {
    if (sameName(scene, names::kLevel1)) return 1;
    if (sameName(scene, names::kLevel2)) return 2;
    if (sameName(scene, names::kLevel3)) return 3;
    return 0;  // the tutorial, and any scene that is not a world level
}

// ---- Creation and the first frame -------------------------------------

void Level1::awake() {
    engine().time().targetFrameRate = kTargetFrameRate;
    // Published in awake so that other components can already reach the controller from their
    // start.
    instance = this;
    bonfire_preview = engine().findIncludingInactive(names::kBonfirePreview);
    const std::string& scene = engine().scenes().activeSceneName();
    current_level = levelOfScene(scene);
    // current_level is 0 for unknown scenes as well, so the tutorial needs a flag of its own.
    is_tutorial = sameName(scene, shared_names::kTutorial);
    eng::logInfo("LEVEL: {}", current_level);
    // Known from the start, so that components starting before this one
    // (soldiers keep off the general's layer) find him; the first frame
    // takes him from the movement.
    player = engine().findIncludingInactive(names::kZorvGo);
}

void Level1::start() {
    auto* move = engine().findObjectOfType<MoveToClickInput>(true);
    // The general found by name in awake remains when the movement component names none.
    if (move && move->zorv_go) player = move->zorv_go;
    if (!player) eng::logWarning("Level1: no general ('{}' of a MoveToClickInput) in the scene", names::kZorvGo);
    // player and Player are separate fields: the first is the general found by code, the second
    // can be bound by the scene and is what update measures against the horse.
    GameManager::getInstance().player = player;
    // The ride button compares the general with his horse, unless the scene names others.
    if (!Player) Player = player;
    if (!Horse && move) Horse = &move->gameObject();
    if (!ButtonRideHorse) ButtonRideHorse = engine().findIncludingInactive(names::kBtnRide);

    // Has to run before the show calls, which work on the handles it fills.
    findHud();
    show(hud_toppings, false);
    show(hud_fire, false);
    show(hud_item_quest, false);
    show(click_trap, false);
    show(hud_cannon, false);
    if (eng::GameObject* panel = hud_toppings.get())
        for (std::size_t i = 0; i < panel->childCount(); ++i) food_list.emplace_back(panel->child(i));

    scheduleLevelTimers();

    // Replaces the frame rate set in awake, and switches off post-processing on inactive objects
    // too.
    if (GameData::getInstance().low_quality == 1) {
        engine().time().targetFrameRate = kLowQualityFrameRate;
        for (auto* effect : engine().findObjectsOfType<eng::PostProcessEffect>(true)) effect->setEnabled(false);
    }
}

void Level1::findHud() {
    eng::GameObject* ui = engine().findIncludingInactive(flow_names::kGameUI);
    auto lookup = [&](eng::Handle<eng::GameObject>& into, const char* name, bool required) {
        // Assigned on every call, so a scene without the game UI leaves all these handles empty,
        // whatever they held before.
        into = ui ? MainScript::getChildGameObject(ui, name) : nullptr;
        if (!into && required)
            eng::logWarning("Level1: no HUD object '{}' under '{}'; skipped", name, flow_names::kGameUI);
    };
    lookup(btn_food, names::kBtnFood, true);
    lookup(btn_fire, names::kBtnFire, true);
    lookup(btn_call, names::kBtnCall, true);
    lookup(hud_missions_left, names::kHudMissionsLeft, true);
    lookup(hud_toppings, names::kPanelToppings, true);
    lookup(hud_fire, names::kPanelFire, true);
    // Passed as not required, so a scene without a cannon panel starts without a warning.
    lookup(hud_cannon, names::kPanelCannon, false);
    lookup(hud_item_quest, names::kPanelQuest, true);
    lookup(click_trap, names::kClickTrap, true);
}

void Level1::scheduleLevelTimers() {
    auto& timers = engine().timers();
    constexpr int kForever = -1;
    // Where needs do not run, these three timers are absent and the bar images are not looked up,
    // so soldiers' escapes are not checked either.
    if (runsNeeds()) {
        timers.schedule(
            *this, kStatsTimer, kStatsIntervalSeconds, [this] { DecreaseStats(); }, kForever);
        timers.schedule(
            *this, kEnergyTimer, kEnergyIntervalSeconds, [this] { DecreaseEnergy(); }, kForever);
        timers.schedule(
            *this, kEscapeTimer, kEscapeIntervalSeconds, [this] { CheckEscapedNPCs(); }, kForever);
        // Each bar is bound by its RectTransform, while the fill belongs to an Image found through
        // it. Keeping the images here spares refreshBars a search every frame.
        auto imageOf = [](const eng::Handle<eng::ui::RectTransform>& bar) -> eng::ui::Image* {
            eng::ui::RectTransform* r = bar.get();
            return r ? r->gameObject().getComponentInChildren<eng::ui::Image>(true) : nullptr;
        };
        img_HealthBar = imageOf(healthBar);
        img_ColdBar = imageOf(ColdBar);
        img_EnergyBar = imageOf(energyBar);
        if (!img_HealthBar || !img_ColdBar || !img_EnergyBar)
            eng::logWarning("Level1: a needs bar (food, warmth or energy) has no image; it is not shown");
    }
    timers.schedule(*this, kStartTimer, kDismountDelaySeconds, [this] {
        // The general starts every world scene on his horse; the preparations
        // and the battle are played on foot.
        if (current_level == 1 || current_level == 3)
            if (auto* move = engine().findObjectOfType<MoveToClickInput>(true)) move->ToggleRiding();
        // player_spine is filled by this delayed call, so code running earlier in the scene must
        // expect it to be empty.
        eng::GameObject* spine = engine().findIncludingInactive(names::kSpineZorv);
        player_spine = spine ? spine->getComponent<eng::SkeletonAnimation>() : nullptr;
    });
    if (current_level == 3)
        timers.schedule(
            *this, kOccupationTimer, kOccupationIntervalSeconds, [this] { CheckOccupations(); }, kForever);
}

void Level1::onDestroy() {
    // Another controller may have put itself in instance before this one is destroyed; clearing it
    // unconditionally would wipe out the newcomer.
    if (instance.get() == this) instance.reset();
}

// ---- The needs -------------------------------------------------------

void Level1::DecreaseStats() {
    auto& random = engine().random();
    // Food and warmth get separate draws and may drop below the minimum here; refreshBars brings
    // them back into range.
    stats_food -= random.range(kStatsDropMin, kStatsDropMax);
    stats_cold -= random.range(kStatsDropMin, kStatsDropMax);
    eng::logInfo("stats_energy {}", stats_energy);
}

void Level1::DecreaseEnergy() {
    auto& random = engine().random();
    // Riding is tested first, so a mounted general gains energy even while speed is not zero.
    if (MoveToClickInput::riding)
        stats_energy += random.range(kEnergyRideGainMin, kEnergyRideGainMax);
    else if (MoveToClickInput::speed != 0)
        stats_energy -= random.range(kEnergyWalkLossMin, kEnergyWalkLossMax);
    else
        stats_energy += random.range(kEnergyRestGainMin, kEnergyRestGainMax);
}

void Level1::refreshBars() {
    // Goes through pointers so that the fields themselves are limited, not copies. An overshoot
    // from a timer is therefore dropped instead of being carried into the next change, and each
    // fill is computed from a stat in range.
    for (int* stat : {&stats_food, &stats_cold, &stats_energy}) *stat = std::min(std::max(*stat, kStatMin), kStatMax);
    if (auto* img = img_HealthBar.get()) img->fillAmount = fraction(stats_food);
    if (auto* img = img_ColdBar.get()) img->fillAmount = fraction(stats_cold);
    if (auto* img = img_EnergyBar.get()) img->fillAmount = fraction(stats_energy);
}

// ---- Every frame -----------------------------------------------------

void Level1::update() {
    if (ButtonRideHorse) {
        eng::GameObject* p = Player.get();
        eng::GameObject* h = Horse.get();
        // A missing general or horse counts as not near, which hides the button.
        const bool near =
            p && h && glm::distance(p->transform().position(), h->transform().position()) < kRideButtonDistance;
        eng::FollowCamera* cam = vcam.get();
        const bool zooming = cam && engine().tweens().isTweening(*cam);
        // Touches the object only when its state has to change, and keeps the button hidden for as
        // long as the camera is zooming.
        if (ButtonRideHorse->activeSelf() != (near && !zooming)) ButtonRideHorse->setActive(near && !zooming);
    }
    if (spriteHighlight && spriteHighlight->activeSelf() != draggingFood) spriteHighlight->setActive(draggingFood);
    // Stands before the early return below, so the victory bar does not depend on whether this
    // level runs needs.
    if (current_level == 3)
        if (eng::GameObject* bar = VictoryBar.get())
            if (auto* img = bar->getComponentInChildren<eng::ui::Image>(true))
                img->fillAmount = stats_victory / kFullOccupation;
    // The tutorial stops here, so its bars are not redrawn and its stats are not limited by
    // refreshBars.
    if (!runsNeeds() || is_tutorial) return;
    refreshBars();
}

void Level1::fixedUpdate() {
    eng::GameObject* bubble = BubblePlayer.get();
    eng::GameObject* p = player.get();
    if (bubble && p) bubble->transform().setPosition(p->transform().position());
}

// ---- The win checks --------------------------------------------------

bool Level1::winAllowed() const {
    // The checks run on repeating timers, so this keeps a game already won, failed or locked from
    // asking for another win.
    const auto& gd = GameData::getInstance();
    return !gd.isWin && !gd.isFail && !gd.isLock();
}

void Level1::requestWin() {
    MainScript* main = GameData::getInstance().main.get();
    if (!main) {
        eng::logWarning("Level1: game won! but the scene has no level controller to celebrate it");
        return;
    }
    main->gameWin(false);  // logs "game won!"
}

void Level1::CheckEscapedNPCs() {
    const int total = int(npc_list.size());
    // Reads as escaped over total, "3/12" for three of twelve. A missing counter or label skips
    // the text but not the win check below.
    if (eng::GameObject* counter = counterNPC.get())
        if (auto* label = counter->getComponentInChildren<eng::TextMesh>(true))
            label->text = std::to_string(NPCescaped) + "/" + std::to_string(total);
    if (NPCescaped == total && winAllowed()) requestWin();
}

void Level1::CheckOccupations() {
    float sum = 0;
    int circles = 0;
    for (const auto& h : occupations_list) {
        eng::GameObject* circle = h.get();
        // A circle that no longer exists is left out of the average altogether, while one without
        // an occupation component still counts as 0 and pulls it down.
        if (!circle) continue;
        sum += float(occupationStageOf(*circle));
        ++circles;
        // Works out to the average stage: 2 and 1 over two circles give 1.5. Being inside the
        // loop, it cannot divide by zero, and with no circles left stats_victory keeps its former
        // value.
        stats_victory = sum / (float(circles) * kFullOccupation) * kFullOccupation;
    }
    // Truncating means an average of 1.5 counts as 1, so a partial stage is not rounded up into a
    // win. When the sum equals the full total, the quotient is exactly 1 and the threshold is met.
    if (int(std::trunc(stats_victory)) >= int(kFullOccupation) && winAllowed()) requestWin();
}

// ---- The HUD and the camera ------------------------------------------

void Level1::ZoomToogle() {
    // Also refreshes the camera that update watches, so the ride button hides while this zoom
    // runs.
    vcam = eng::FollowCamera::active(engine());
    eng::FollowCamera* cam = vcam.get();
    if (!cam) return;
    // Rounding to tenths lets a size within about 0.05 of kZoomWide count as wide: a difference of
    // 0.04 gives 0 and zooms close, while 0.2 gives 2 and zooms wide. Any size in between
    // therefore goes wide first.
    const float target = std::round((cam->orthographicSize - kZoomWide) * 10.0f) == 0 ? kZoomClose : kZoomWide;
    eng::tweenOrthographicSize(engine().tweens(), *cam, target, kZoomSeconds).ease(eng::Ease::InOutQuad);
}

// Later blocks override earlier ones, so their order matters. Level 1 ends with the food button
// shown, level 2 with food, fire and call, and levels 3 and 0 with fire and call but no food.
void Level1::CloseHUD() {
    show(btn_food, true);
    if (current_level == 2 || current_level == 3) {
        show(btn_fire, true);
        show(btn_call, true);
    } else {
        // Reached in levels 1 and 0; in levels 2 and 3 the mission item panel is left as it was.
        show(hud_item_quest, false);
    }
    show(hud_toppings, false);
    show(hud_fire, false);
    show(click_trap, false);
    if (current_level == 3) {
        show(hud_cannon, false);
        show(btn_food, false);
    }
    if (current_level == 0) {
        show(btn_food, false);
        show(btn_fire, true);
        show(btn_call, true);
    }
}

}  // namespace game
