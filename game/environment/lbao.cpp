// The occlusion effect's settings, its passes, and the device side of a frame.
#include "game/environment/lbao.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/render/components/camera.h"
#include "engine/render/material.h"
#include "engine/render/material_library.h"
#include "engine/render/render_device.h"
#include "engine/render/render_target.h"
#include "game/environment/environment_names.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

namespace game {
namespace {

namespace names = environment_names;

// The blur reaches a sixteenth of the occlusion radius, and never less than a pixel.
constexpr float kBlurSpreadPerRadius = 0.0625f;
constexpr float kMinBlurSpread = 1;

// A frame on the device: numbered images are the pool's temporaries.
class DeviceFrame final : public LBAO::Frame {
public:
    // Holds references to the device, both targets and the material, so a frame must not outlive
    // the call that built it.
    DeviceFrame(eng::RenderDevice& device, const eng::RenderTarget& source, eng::RenderTarget& destination,
                eng::Material& material)
        : device_(device), source_(source), destination_(destination), material_(material) {}

    int acquire(glm::ivec2 size) override {
        // The number handed out is the index in images_. It starts at 0 and so cannot collide with
        // kSource (-1) or kDestination (-2).
        images_.push_back(device_.acquireTemporary(size.x, size.y, eng::TargetFormat::Rgba8, false));
        return int(images_.size()) - 1;
    }
    void release(int image) override {
        device_.releaseTemporary(images_[std::size_t(image)]);
        // The slot is emptied, not erased, so the numbers of the other images stay valid. A
        // released number must not be used again.
        images_[std::size_t(image)] = nullptr;
    }
    void pass(int from, int to, int pass) override { device_.blit(read(from), write(to), &material_, pass); }
    void copy(int from, int to) override { device_.blit(read(from), write(to)); }
    void setBlurTexture(int image) override {
        material_.setTexture(names::kBlurTex, images_[std::size_t(image)]->colour());
    }

private:
    // Takes kSource or an image that is still held; kDestination has a meaning only in write.
    const eng::Texture& read(int image) const {
        return image == kSource ? *source_.colour() : *images_[std::size_t(image)]->colour();
    }
    eng::RenderTarget* write(int image) const {
        return image == kDestination ? &destination_ : images_[std::size_t(image)];
    }

    eng::RenderDevice& device_;
    const eng::RenderTarget& source_;
    eng::RenderTarget& destination_;
    eng::Material& material_;
    std::vector<eng::RenderTarget*> images_;
};

}  // namespace

ENG_REGISTER(LBAO)
void LBAO::bind(eng::Binder<LBAO>& b) {
    b.field("threshold", &LBAO::threshold)
        .field("radius", &LBAO::radius)
        .field("samples", &LBAO::samples)
        .field("intensity", &LBAO::intensity)
        .field("lumaProtect", &LBAO::lumaProtect)
        .field("blur", &LBAO::blur)
        .field("showAO", &LBAO::showAO)
        .field("directional", &LBAO::directional)
        .field("direction", &LBAO::direction)
        .field("downsampling", &LBAO::downsampling)
        .op("UpdateMaterialProperties", &LBAO::UpdateMaterialProperties);
}

LBAO* LBAO::instance(eng::Engine& engine) {
    // The handle is static and shared by all engines, so a live effect that belongs to another
    // engine is passed over and the search runs again.
    if (LBAO* live = _instance.get(); live != nullptr && &live->engine() == &engine) return live;
    for (eng::Camera* camera : engine.findObjectsOfType<eng::Camera>(true))
        if (auto* effect = camera->gameObject().getComponent<LBAO>()) {
            _instance = effect;
            return effect;
        }
    return nullptr;
}

void LBAO::onEnable() {
    // An existing material is kept, so enabling again only pushes the settings. The copy keeps
    // these values and keywords out of the library's shared material. If loading fails, mat stays
    // null and frames are copied through unchanged.
    if (!mat) {
        if (auto shared = eng::MaterialLibrary::load(engine().resources(), names::kLbaoMaterial))
            mat = std::make_shared<eng::Material>(*shared);
    }
    UpdateMaterialProperties();
    if (mat)
        eng::logInfo("LBAO on '{}': downsampling {}, blur {}", gameObject().name(), std::max(downsampling, 1),
                     blur ? "on" : "off");
}

void LBAO::UpdateMaterialProperties() {
    if (!mat) return;
    mat->setFloat(names::kThreshold, threshold);
    mat->setInt(names::kSamples, samples);
    mat->setFloat(names::kRadius, radius);
    mat->setFloat(names::kIntensity, intensity);
    // Handed over inverted: the default 0.1 reaches the shader as 0.9.
    mat->setFloat(names::kLumaProtect, 1 - lumaProtect);
    // The default radius of 12 gives 0.75 and is raised to 1; the spread starts to grow with the
    // radius only above 16.
    mat->setFloat(names::kBlurSpread, std::max(radius * kBlurSpreadPerRadius, kMinBlurSpread));
    // A zero direction stays zero rather than becoming NaN.
    const float length = glm::length(direction);
    // The default (-1, 1) becomes about (-0.707, 0.707), so the length of the setting has no
    // influence.
    const glm::vec2 unit = length > 0 ? direction / length : glm::vec2(0);
    mat->setVector(names::kDirection, {unit, 0, 0});
    mat->setKeyword(names::kLbaoDebugOn, showAO);
    mat->setKeyword(names::kLbaoBlurOn, blur);
    mat->setKeyword(names::kLbaoDirectional, directional);
}

// Chooses the passes from the settings alone and reaches the device only through frame, so the
// same sequence can run against another Frame. Images acquired here are released before it
// returns.
void LBAO::renderFrame(Frame& frame, glm::ivec2 sourceSize) const {
    if (!mat) {
        frame.copy(Frame::kSource, Frame::kDestination);
        return;
    }
    const int divisor = std::max(downsampling, 1);
    // At full resolution without blur one pass writes straight to the destination, and no
    // temporary image is needed.
    if (divisor == 1 && !blur) {
        frame.pass(Frame::kSource, Frame::kDestination, kOcclusionPass);
        return;
    }
    // Integer division: 1920x1080 with a divisor of 4 works at 480x270. The lower bound of 1 keeps
    // a tiny picture from asking for an image with no width or height.
    const glm::ivec2 working = glm::max(sourceSize / divisor, glm::ivec2(1));
    const int occlusion = frame.acquire(working);
    frame.pass(Frame::kSource, occlusion, kOcclusionPass);
    if (blur) {
        const int half = frame.acquire(working);
        // The two halves go from occlusion to half and back, so no pass reads the image it writes,
        // and the blurred result ends in occlusion, which the composite pass then gets as its blur
        // texture.
        frame.pass(occlusion, half, kBlurFirstHalf);
        frame.pass(half, occlusion, kBlurSecondHalf);
        frame.setBlurTexture(occlusion);
        // The picture is read again here, so nothing of it is let go before.
        frame.pass(Frame::kSource, Frame::kDestination, kCompositePass);
        frame.release(half);
    } else {
        frame.pass(occlusion, Frame::kDestination, kOcclusionPass);
    }
    frame.release(occlusion);
}

void LBAO::process(eng::RenderDevice& device, const eng::RenderTarget& source, eng::RenderTarget& destination) {
    // Must come before the frame is built, because DeviceFrame takes the material by reference.
    if (!mat) {
        device.blit(*source.colour(), &destination);
        return;
    }
    DeviceFrame frame(device, source, destination, *mat);
    renderFrame(frame, {source.width(), source.height()});
}

}  // namespace game
