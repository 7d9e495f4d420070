// Tween service.
#include "engine/timing/tween_service.h"

namespace eng {

void TweenService::tick(float, float) {}
void TweenService::clear() {}

}  // namespace eng
