// The lasso between the horse and the rider.
#include "game/world/rope_bridge.h"

#include "engine/render/components/line_renderer.h"
#include "engine/skeleton/skeleton_animation.h"

namespace game {

ENG_REGISTER(RopeBridge)
void RopeBridge::bind(eng::Binder<RopeBridge>& b) {
    b.field("StartPoint", &RopeBridge::StartPoint)
        .field("EndPoint", &RopeBridge::EndPoint)
        .field("lineRenderer", &RopeBridge::lineRenderer)
        .field("ropeSegLen", &RopeBridge::ropeSegLen)
        .field("segmentLength", &RopeBridge::segmentLength)
        .field("lineWidth", &RopeBridge::lineWidth)
        .field("boneEndName", &RopeBridge::boneEndName)
        .field("horse_skeleton", &RopeBridge::horse_skeleton)
        .field("rider_skeleton", &RopeBridge::rider_skeleton);
}

void RopeBridge::awake() {}
void RopeBridge::start() {}
void RopeBridge::fixedUpdate() {}
void RopeBridge::update() {}
void RopeBridge::placeStart() {}

}  // namespace game
