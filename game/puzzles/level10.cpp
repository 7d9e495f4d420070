// Level 10's drop, shuffle and choice. The cups' names say where they stand,
// so the bread is only ever found through the cup it was put under.
#include "game/puzzles/level10.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/gestures/gestures.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/timing/routine.h"
#include "engine/timing/tween_service.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"

namespace game {

namespace n = puzzle_names;

// A chain of tween completions drives the game: wait2() lowers the cups, the first finished drop
// calls playmove(), which hides the bread under its cup and starts a swap, and the end of a swap
// calls cupmove1(), which starts the next or opens the choice. Slots are fixed places in pos3, and
// a swap exchanges the cups' names but not their order in the list, so cups[kBreadCup] stays the
// bread's cup throughout.
ENG_REGISTER(Level10)
void Level10::bind(eng::Binder<Level10>& b) {
    b.field("cups", &Level10::cups)
        .field("bread", &Level10::bread)
        .field("pos3", &Level10::pos3)
        .field("moveround", &Level10::moveround)
        .field("desround", &Level10::desround)
        .field("moveroundNo", &Level10::moveroundNo)
        .field("ismove", &Level10::ismove)
        .field("cantouch", &Level10::cantouch)
        .op(n::kMsgPlayMove, &Level10::playmove)
        .op(n::kMsgCupMove1, &Level10::cupmove1);
}

void Level10::start() {
    if (cups.size() != kCups) eng::logWarning("Level10: {} cups instead of {}", cups.size(), kCups);
    startRoutine(wait2());
    if (auto* g = PuzzleRules::gestures(engine())) g->onTap(this, [this](const eng::TapEvent& e) { onTap(&e); });
}

eng::Routine Level10::wait2() {
    // The child must see where the bread goes: nothing moves under the panel.
    co_await eng::nextFrame();  // the level controller shows its panel in its own start
    while (PuzzleRules::instructionsUp()) co_await eng::nextFrame();
    co_await eng::waitSeconds(kWaitSeconds);
    pos3.assign(cups.size(), glm::vec3(0));
    for (std::size_t i = 0; i < cups.size(); ++i) {
        eng::GameObject* cup = cups[i].get();
        if (!cup) continue;
        const glm::vec3 p = cup->transform().position();
        engine()
            .tweens()
            .moveY(cup->transform(), p.y - kDropHeight, kDropSeconds)
            .ease(eng::Ease::OutExpo)
            .ignoreTimeScale()
            .onCompleteMessage(gameObject(), n::kMsgPlayMove, eng::Arg(cup));
        // Worked out from the height read before the drop: a cup at y = 1 rests at y = 0.4.
        pos3[i] = p - glm::vec3(0, kDropHeight, 0);
    }
}

void Level10::playmove(eng::GameObject* /*cup*/) {
    // Each cup's drop sends this message; the first starts the shuffle and ismove turns the others
    // away, which would otherwise redraw the pairs in the middle of a swap.
    if (ismove) return;
    eng::GameObject* under = cups.size() > kBreadCup ? cups[kBreadCup].get() : nullptr;
    if (eng::GameObject* b = bread.get(); b && under) b->setParent(under, true);
    showBread(false);
    ismove = true;
    eng::Random& random = engine().random();
    moveround.assign(kSwaps, 0);
    desround.assign(kSwaps, 0);
    for (int k = 0; k < kSwaps; ++k) {
        moveround[k] = random.range(0, kCups - 1);
        // Drawn again until it differs, since a swap needs two different cups.
        do desround[k] = random.range(0, kCups - 1);
        while (desround[k] == moveround[k]);
    }
    moveroundNo = 0;
    performSwap(0);
}

void Level10::cupmove1() {
    // Twelve completions arrive, 0.4 s apart, so the shuffle takes about 4.8 s; the twelfth finds
    // moveroundNo at 11 and opens the choice instead of starting another swap.
    if (moveroundNo >= kSwaps - 1) {
        cantouch = true;
        // Said so that a scripted player knows which cup is the wrong one.
        if (eng::GameObject* under = cups.size() > kBreadCup ? cups[kBreadCup].get() : nullptr)
            eng::logInfo("Level10: the bread is under {}", under->name());
        return;
    }
    performSwap(moveroundNo);
    moveroundNo += 1;
}

void Level10::performSwap(int k) {
    if (k < 0 || k >= int(moveround.size()) || k >= int(desround.size())) return;
    const int a = moveround[k];
    const int b = desround[k];
    // Both cups are looked up before either is renamed, because between the two renames they share
    // a name and a search could return the wrong one. With a = 0 and b = 2, the old "cup0" becomes
    // "cup2" and heads for pos3[2], while the old "cup2" becomes "cup0" and heads for pos3[0].
    eng::GameObject* x = cupInSlot(a);
    eng::GameObject* y = cupInSlot(b);
    if (!x || !y || b >= int(pos3.size()) || a >= int(pos3.size())) {
        eng::logWarning("Level10: no cups in slots {} and {} to swap", a, b);
        return;
    }
    x->setName(slotName(b));
    y->setName(slotName(a));
    auto& tweens = engine().tweens();
    const glm::vec3 to = {pos3[b].x, pos3[b].y, x->transform().position().z};
    // Only this tween reports its end; a message from both would advance the chain twice per swap.
    tweens.move(x->transform(), to, kSwapSeconds)
        .ease(eng::Ease::Linear)
        .onCompleteMessage(gameObject(), n::kMsgCupMove1);
    // Slot a's resting place is where X stands once every swap has ended; it
    // is taken from the slot and not from X, whose last step may still be due.
    const glm::vec3 back = {pos3[a].x, pos3[a].y, y->transform().position().z};
    tweens.move(y->transform(), back, kSwapSeconds).ease(eng::Ease::Linear);
}

eng::GameObject* Level10::cupInSlot(int slot) const {
    const std::string name = slotName(slot);
    for (const auto& h : cups)
        if (eng::GameObject* c = h.get(); c && c->name() == name) return c;
    return nullptr;
}

eng::GameObject* Level10::cupOf(const eng::GameObject* selection) const {
    if (!selection) return nullptr;
    for (const auto& h : cups)
        if (h.get() == selection) return h.get();
    return nullptr;
}

void Level10::onTap(const eng::TapEvent* tap) {
    if (!PuzzleRules::gestureCounts(tap)) return;
    eng::GameObject* cup = cupOf(tap->selection.get());
    if (cup && cantouch) choose(*cup);
}

void Level10::choose(eng::GameObject& cup) {
    showBread(true);
    // Asked while the bread still hangs under its cup: after the detaching below, the search would
    // fail for the right cup too.
    if (cup.find(n::kBread))
        PuzzleRules::win();
    else
        PuzzleRules::fail();
    // Detached before the lift, or the bread would rise with its cup.
    if (eng::GameObject* b = bread.get()) b->setParent(nullptr, true);
    for (const auto& h : cups)
        if (eng::GameObject* c = h.get())
            engine().tweens().moveY(c->transform(), c->transform().position().y + kDropHeight, kLiftSeconds);
    cantouch = false;
}

void Level10::showBread(bool shown) {
    eng::GameObject* b = bread.get();
    auto* sprite = b ? b->getComponent<eng::SpriteRenderer>() : nullptr;
    if (sprite) sprite->setEnabled(shown);
}

}  // namespace game
