// Progress loading and the offline social service.
#include "game/state/game_manager.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/store/settings_store.h"
#include "game/state/game_data.h"
#include "game/state/music_script.h"
#include "game/state/shared_names.h"
#include "game/state/singletons.h"

namespace game {

namespace {
// Loads stored progress into GameData and plays sounds by name through the pool on the music
// object. init finds that object and fills the settings, so it has to run before any sound can
// play. playMusic and playSfx load a clip, check the mute flag in GameData and ask the pool for a
// source. They then record the source in bgMusic, or in currentSFX and sfxdic, and the stop
// methods work from those records or search the pool's sources.
constexpr int kRewardCoins = 1000;
// Only a scene with this object offers the sound toggle (the menus' own is "ToggleMusic").
constexpr const char* kToggleMusicObject = "toggleMusic";
}  // namespace

GameManager& GameManager::getInstance() { return Singletons::gameManager(); }

// Singletons::gameManager stores the manager before calling this, so a getInstance() made from
// here would find it instead of creating another.
void GameManager::init() {
    auto& gd = GameData::getInstance();
    gd.resetData();
    CacheInterestial();
    showBanner();
    auto* e = engine();
    music = e ? e->find(shared_names::kMusic) : nullptr;
    // Changes memory only; the stored levelPassed is neither read nor overwritten here.
    gd.levelPassed = GameData::totalLevel;  // every level is open
    auto* s = store();
    gd.lvStar.clear();
    // Pushes 22 entries, 0 to 21, so a level number is its own index. The clear() before it keeps
    // a repeated init from appending a second set.
    for (int n = 0; n <= GameData::totalLevel; ++n) gd.lvStar.push_back(s ? s->getInt(keys::levelStar(n), 0) : 0);
    gd.isSoundOn = s ? s->getInt(keys::kSound, 0) : 0;
    gd.isSfxOn = s ? s->getInt(keys::kSfx, 0) : 0;
    gd.low_quality = s ? s->getInt(keys::kLowQuality, 0) : 0;
}

namespace {

std::shared_ptr<const eng::AudioClip> loadClip(const std::string& name) {
    auto* e = engine();
    if (!e) return nullptr;
    return eng::AudioClip::load(e->resources(), shared_names::kSoundFolder + name);
}

musicScript* poolOf(eng::GameObject* music) { return music ? music->getComponent<musicScript>() : nullptr; }

}  // namespace

void GameManager::playMusic(const std::string& str, bool isforce) {
    // The handle is tested as well as the name, so music whose source is gone starts again.
    if (!isforce && bgMusic && musicName == str) return;  // already playing
    eng::GameObject* m = music.get();
    if (!m) return;
    auto clip = loadClip(str);
    eng::logInfo("music: {}", clip ? clip->name() : str);
    // Leaving here when muted keeps the current bgMusic and musicName as they were.
    if (GameData::getInstance().isSoundOn != 0) return;  // music muted
    // Must come before PlayAudioClip: the pool may hand back this very source for the same clip,
    // and stopping it afterwards would silence the new music.
    if (auto* current = bgMusic.get()) current->stop();
    auto* pool = poolOf(m);
    eng::AudioSource* src = pool ? pool->PlayAudioClip(clip, true) : nullptr;
    if (!src) return;
    src->volume = kMusicVolume;
    // Other names still loop, but they are not recorded, so stopBGMusic does not reach them.
    if (str.starts_with(shared_names::kBackgroundMusicPrefix)) {
        bgMusic = src;
        musicName = str;
    }
}

eng::AudioSource* GameManager::playSfx(const std::string& str, float Volume, float Pitch, eng::Transform* soundOrigin) {
    eng::GameObject* m = music.get();
    if (!m) return nullptr;
    auto clip = loadClip(str);
    float distance = 0;
    if (soundOrigin)
        if (auto* p = player.get()) distance = glm::distance(soundOrigin->position(), p->transform().position());
    if (GameData::getInstance().isSfxOn != 0) return nullptr;  // effects muted
    auto* pool = poolOf(m);
    eng::AudioSource* src = pool ? pool->PlayAudioClip(clip, false) : nullptr;
    if (!src) return nullptr;
    // The divisor is at least 1, so a near sound is never amplified: Volume 1 at distance 4 gives
    // 0.25, at distance 0.5 it stays 1. Without an origin or a player the distance is 0 and the
    // volume is unchanged.
    src->volume = Volume / std::max(distance, 1.0f);
    src->pitch = Pitch;
    auto it = sfxdic.find(str);
    // A name already marked 1 keeps its first record; the new source plays without entering
    // currentSFX or cWalk.
    if (it != sfxdic.end() && it->second == 1) return src;
    currentSFX.emplace_back(src);
    sfxdic[str] = 1;
    if (str == shared_names::kSfxWalk) cWalk = src;
    return src;
}

void GameManager::stopBGMusic() {
    if (auto* s = bgMusic.get()) {
        s->stop();
        // With the name left in place, playMusic would take the same track for still playing and
        // return early.
        musicName.clear();
    }
}

void GameManager::stopAllSFX() {
    for (auto& h : currentSFX)
        if (auto* s = h.get()) s->stop();
    currentSFX.clear();
    sfxdic.clear();
}

// Reports the mark set by playSfx, which stays until stopMusic or stopAllSFX clears it; the audio
// source itself is not asked.
bool GameManager::isPlayingSfx(const std::string& str) const {
    auto it = sfxdic.find(str);
    return it != sfxdic.end() && it->second == 1;
}

void GameManager::stopMusic(const std::string& name) {
    eng::GameObject* m = music.get();
    if (!m) return;
    for (auto* s : m->getComponentsInChildren<eng::AudioSource>(true)) {
        if (name.empty()) {
            s->stop();
            return;
        }
        auto c = s->clip();
        if (!c || c->name() != name) continue;
        s->stop();
        // Clearing the mark lets the next playSfx of this name record its source again.
        if (auto it = sfxdic.find(name); it != sfxdic.end()) it->second = 0;
        if (name == shared_names::kSfxWalk) {
            if (auto* w = cWalk.get()) w->stop();
            cWalk = nullptr;
        }
        return;
    }
}

void GameManager::setToggleState() {
    auto* e = engine();
    noToggleSound = !(e && e->find(kToggleMusicObject));
}

void GameManager::makeReward() {
    auto& gd = GameData::getInstance();
    gd.coin += kRewardCoins;
    auto* s = store();
    if (s) s->setInt(keys::kCoin, gd.coin);
    if (auto* e = engine())
        if (auto* bar = e->find(shared_names::kPanelTopBar)) bar->sendMessage(shared_names::kMsgRefreshView);
    if (s) s->save();
}

// The offline service never authenticates, so only the log lines remain.
void GameManager::initGameCenter() { HandleAuthenticated(false); }

void GameManager::HandleAuthenticated(bool success) {
    // Success only raises the flag; a later failure does not lower it.
    if (success) isAuthored = true;
}

void GameManager::ReportProgress(const std::string&, double) {}
void GameManager::ShowAchievements() {}
void GameManager::ShowLeaderboard() { eng::logInfo("showLeaderboard"); }

void GameManager::submitGameCenter() {
    if (isAuthored) eng::logInfo("submitting score...");
}

void GameManager::ReportScore(const std::string&, long) {}

}  // namespace game
