// Control bindings by operation name.
#include "engine/ui/ui_binding.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng::ui {

// Sends op to the target with source as the argument and returns sendMessage's result; an empty op
// quietly gives 0, a missing target 0 with a warning.
int invokeBinding(const Handle<GameObject>& target, const std::string& op, GameObject& source, std::string_view what) {
    if (op.empty()) return 0;
    GameObject* t = target.get();
    if (!t) {
        logWarning("{} '{}': no target object for '{}'", what, source.path(), op);
        return 0;
    }
    return t->sendMessage(op, &source);
}

}  // namespace eng::ui
