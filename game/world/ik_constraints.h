// Makes one bone of a character follow the pointer, unless the pointer is
// within kDeadZone of the character's mouth bone, where the bone rests.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

namespace eng {
class Camera;
class SkeletonAnimation;
struct Bone;
}  // namespace eng

namespace game {

class IKConstraints final : public eng::Component {
    ENG_COMPONENT(IKConstraints)
public:
    static constexpr float kDeadZone = 1.0f;  // world units around the mouth bone
    static constexpr const char* kHeadBone = "BOCA";

    eng::Handle<eng::SkeletonAnimation> skeletonAnimation;
    std::string boneName;
    eng::Handle<eng::Camera> camera;

    void start() override;
    void update() override;

    eng::Bone* bone() const { return bone_; }

private:
    eng::Bone* bone_ = nullptr;
};

}  // namespace game
