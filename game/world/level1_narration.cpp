// The narration of the world levels: a list of lines, each a voice clip and
// its subtitle in upper case, played one after another on the timer service
// (so it pauses with the game). The end step is one action of the
// controller, so a second narration replaces the first one's end.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components/follow_camera.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "game/state/shared_names.h"
#include "game/world/level1.h"
#include "game/world/spanish_upper.h"
#include "game/world/subtitles.h"

#include <memory>

namespace game {

namespace {

// The end step has one fixed name, while the lines take a fresh number each. That is why a new
// narration replaces the pending end but not the pending lines.
constexpr const char* kEndTimer = "narrationEnd";
constexpr const char* kTempAudio = "TempAudio";

std::shared_ptr<const eng::AudioClip> clipOf(eng::Engine& engine, const std::string& name) {
    // An empty name means a line without a voice and passes silently. A name whose clip cannot be
    // loaded also gives null, but is logged.
    if (name.empty()) return nullptr;
    auto clip = eng::AudioClip::load(engine.resources(), shared_names::kSoundFolder + name);
    if (!clip) eng::logOnce(eng::LogLevel::Warning, "Level1: no narration clip '" + name + "'; its text only shows");
    return clip;
}

}  // namespace

void Level1::bindNarration(eng::Binder<Level1>& b) {
    b.custom("m_CurrentNarration", {eng::FieldKind::List, eng::FieldKind::Record},
             [](Level1& l, const eng::FieldValue& v) { return eng::convert::to(v, l.m_CurrentNarration); })
        .field("subs", &Level1::subs);
}

// The slot is the time from the start of one line to the start of the next. If the pause after a
// clip were 0.5 s, a clip of 3 s would take 3.5 s, and a sum under the short limit would be
// replaced by kShortSlotSeconds.
float Level1::narrationSlot(bool hasClip, float clipSeconds) {
    if (!hasClip) return kLineWithoutClipSeconds;
    const float slot = clipSeconds + kAfterClipSeconds;
    return slot < kShortSlotBelowSeconds ? kShortSlotSeconds : slot;
}

void Level1::StartDialog(const std::vector<CustomTiledProperty>* special) {
    auto& tweens = engine().tweens();
    // The camera set on the controller comes first, then the active one. It is kept as a handle
    // because the end step frames it again much later, when it may be gone.
    eng::Handle<eng::FollowCamera> camera(vcam ? vcam.get() : eng::FollowCamera::active(engine()));
    // The follow camera's screenY counts from the bottom.
    auto frame = [&tweens, camera](float fromTop) {
        eng::FollowCamera* cam = camera.get();
        if (!cam) return;
        // A framing of 0.25 from the top becomes a screenY of 0.75.
        const float to = 1.0f - fromTop;
        tweens.value(*cam, cam->screenY, to, kFramingSeconds, [cam](float y) { cam->screenY = y; })
            .ease(eng::Ease::InOutQuad);
    };
    if (current_level == 1) frame(kNarrationFramingY);
    if (special)
        eng::logInfo("using special narration!");
    else
        eng::logInfo("using default narration!");
    const std::vector<CustomTiledProperty>& lines = special ? *special : m_CurrentNarration;
    auto& timers = engine().timers();
    // All lines are scheduled at once, and t adds up their start times. With a start of 1 s and
    // slots of 4 s and 3 s, the lines begin at 1 and 5 and the end step runs at 8. An empty list
    // still gets its end step, at the start time.
    float t = kNarrationStartSeconds;
    for (const CustomTiledProperty& line : lines) {
        auto clip = clipOf(engine(), line.m_Audio);
        const float slot = narrationSlot(clip != nullptr, clip ? float(clip->length()) : 0);
        const std::string text = upperSpanish(line.m_Text);
        const std::string clipName = line.m_Audio;
        // Each line is its own action: a later narration does not cancel it.
        timers.schedule(*this, narrationKeys_++, t, [this, clip, clipName, text, slot] {
            // The action holds its own copies of the text, the name and the shared clip, so it
            // does not depend on the list it was built from.
            if (clip) {
                eng::GameObject* general = player.get();
                PlayClipAtPoint(clipName, general ? general->transform().position() : glm::vec3(0), 1);
            }
            ShowSubtitles(text, slot - kSubtitleEarlySeconds);
        });
        t += slot;
    }
    eng::logInfo("everything should take is {}", t);
    narrationLength = t;
    timers.schedule(*this, kEndTimer, t, [this, frame] {
        if (current_level == 1) frame(kRestFramingY);
        eng::logInfo("finished?");
        // info_only is read when the narration ends. For a normal mission the markers stay hidden
        // here, since QuestCompleted is what brings them back.
        if (info_only) InformationCompleted();
    });
}

void Level1::ShowSubtitles(const std::string& Text, float Duration) {
    if (Subtitles* box = subs.get())
        box->Show(Text, Duration, true);
    else
        eng::logOnce(eng::LogLevel::Warning, "Level1: no subtitle box (subs); narration shows no text");
}

void Level1::PlayClipAtPoint(const std::string& clip, glm::vec3 pos, float vol) {
    auto data = clipOf(engine(), clip);
    // A missing clip ends the call before the temporary object is made.
    if (!data) return;
    eng::GameObject* temp = engine().createObject(kTempAudio);
    temp->transform().setPosition(pos);
    auto* source = temp->addComponent<eng::AudioSource>();
    source->setClip(data);
    source->volume = vol;
    source->priority = kClipPriority;
    source->play();
    // The delayed removal matches the clip's length, so the object lasts as long as its sound and
    // needs no owner to clean it up.
    engine().destroy(temp, float(data->length()));
}

}  // namespace game
