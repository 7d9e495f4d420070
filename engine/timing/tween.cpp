// The tween handle: every setting goes through the service's slot table, so
// a handle to an ended tween quietly does nothing.
#include "engine/timing/tween.h"

#include "engine/core/game_object.h"
#include "engine/timing/tween_service.h"

#include <algorithm>

namespace eng {

Tween& Tween::ease(Ease e) { return ease(e, defaultEaseParams(e)); }

// The running tween reads its curve from the record at each tick, so a change made midway keeps
// the elapsed time and shows at the next value set.
Tween& Tween::ease(Ease e, EaseParams params) {
    // The record is looked up afresh on each call because records move between arrays. A
    // default-made handle has no service and falls through to the return.
    if (auto* h = service_ ? service_->hotOf(slot_, generation_) : nullptr) {
        h->ease = e;
        h->params = params;
    }
    return *this;
}

Tween& Tween::delay(float seconds) {
    // Negative waits become 0. Once started, the tween has already used up its delay in tick(), so
    // a new one is refused.
    if (auto* h = service_ ? service_->hotOf(slot_, generation_) : nullptr)
        if (!(h->flags & TweenService::kStarted)) h->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (auto* h = service_ ? service_->hotOf(slot_, generation_) : nullptr) {
        // Any negative count means endless, and 0 is raised to one cycle: -5 gives kForever, 0
        // gives 1, 3 stays 3.
        h->loops = count < 0 ? kForever : std::max(1, count);
        if (type == LoopType::PingPong)
            h->flags |= TweenService::kPingPong;
        else
            h->flags &= std::uint8_t(~TweenService::kPingPong);
    }
    return *this;
}

Tween& Tween::ignoreTimeScale(bool ignore) {
    if (auto* h = service_ ? service_->hotOf(slot_, generation_) : nullptr) {
        if (ignore)
            h->flags |= TweenService::kIgnoreTimeScale;
        else
            h->flags &= std::uint8_t(~TweenService::kIgnoreTimeScale);
    }
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    if (auto* c = service_ ? service_->coldOf(slot_, generation_) : nullptr) c->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::onCompleteMessage(GameObject& receiver, std::string message, Arg arg) {
    if (auto* c = service_ ? service_->coldOf(slot_, generation_) : nullptr) {
        // Kept as a handle, which finish() resolves just before sending; if that gives null, the
        // message is skipped.
        c->messageTo = &receiver;
        c->message = std::move(message);
        c->messageArg = std::move(arg);
    }
    return *this;
}

Tween& Tween::from(float value) { return from(tween_value::pack(value)); }
Tween& Tween::from(const glm::vec2& value) { return from(tween_value::pack(value)); }
Tween& Tween::from(const glm::vec3& value) { return from(tween_value::pack(value)); }
Tween& Tween::from(const Color& value) { return from(tween_value::pack(value)); }

Tween& Tween::from(const glm::vec4& value) {
    if (!service_) return *this;
    auto* h = service_->hotOf(slot_, generation_);
    if (h && !(h->flags & TweenService::kStarted)) {
        h->from = value;
        // Without a getter, begin() keeps the value just stored instead of overwriting it. The
        // cold lookup needs no null check, since the hot one succeeded with the same slot and
        // generation.
        service_->coldOf(slot_, generation_)->get.reset();
    }
    return *this;
}

void Tween::kill(bool complete) {
    // The generation must be checked here: killBySlot() takes a bare slot, which by now may belong
    // to a newer tween.
    if (service_ && service_->hotOf(slot_, generation_)) service_->killBySlot(slot_, complete);
}

bool Tween::active() const { return service_ && service_->hotOf(slot_, generation_) != nullptr; }

}  // namespace eng
