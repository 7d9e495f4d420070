// The world button: press feedback, the wrong choice, the OK button's fill
// and the actions by id.
#include "game/world/button_effect.h"

#include "engine/core/game_object.h"

namespace game {

ENG_REGISTER(ButtonEffect)
void ButtonEffect::bind(eng::Binder<ButtonEffect>& b) {
    b.field("wrongChoice", &ButtonEffect::wrongChoice)
        .field("btn_consigna_ok", &ButtonEffect::btn_consigna_ok)
        .field("DoNotAnimate", &ButtonEffect::DoNotAnimate)
        .field("id", &ButtonEffect::id)
        .field("FunctionToCall", &ButtonEffect::FunctionToCall)
        .field("EnableGameObject", &ButtonEffect::EnableGameObject)
        .field("NoFetch", &ButtonEffect::NoFetch)
        .field("InformationOnly", &ButtonEffect::InformationOnly)
        .field("SpecialAudio", &ButtonEffect::SpecialAudio)
        .field("SpecialNarration", &ButtonEffect::SpecialNarration);
}

void ButtonEffect::start() {}
void ButtonEffect::update() {}
void ButtonEffect::onUiPress(const eng::PointerEvent&) {}
void ButtonEffect::onUiRelease(const eng::PointerEvent&) {}
void ButtonEffect::onPointerDown(const eng::PointerEvent&) {}
void ButtonEffect::onPointerUp(const eng::PointerEvent&) {}
void ButtonEffect::onPointerEnter(const eng::PointerEvent&) {}
void ButtonEffect::onPointerExit(const eng::PointerEvent&) {}
eng::GameObject* ButtonEffect::owningSoldier() const { return nullptr; }

}  // namespace game
