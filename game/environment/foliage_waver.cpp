// The plant's spring and the four values its shader reads.
#include "game/environment/foliage_waver.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/render/material.h"
#include "engine/render/material_library.h"
#include "game/environment/environment_names.h"
#include "game/environment/weather_data.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace game {
namespace {

namespace names = environment_names;

// How much of the wind's x velocity a step adds to the wave force.
constexpr float kWindPush = 0.1f;
// Mixes the hashes that seed a plant's own random stream.
constexpr std::uint64_t kSeedMix = 0x9e3779b97f4a7c15ULL;
// The share of the force that dissipation takes away per step, at full dissipation.
constexpr float kDissipationPerStep = 0.1f;
constexpr float kRotationFromForce = 0.05f;
constexpr float kBounceAmplitude = 0.005f;
constexpr float kRotationDrift = 0.005f;
// The shader's clock runs at a twentieth of physics time.
constexpr float kShaderTimeDivisor = 20;

float pick(glm::vec2 range, float r) { return range.x + (range.y - range.x) * r; }

template <class R>
std::shared_ptr<eng::Material> ownCopy(R& renderer, const std::shared_ptr<const eng::Material>& fallback) {
    const auto& from = renderer.material ? renderer.material : fallback;
    if (!from) return nullptr;
    auto own = std::make_shared<eng::Material>(*from);
    renderer.material = own;
    return own;
}

}  // namespace

ENG_REGISTER(FoliageWaver)
void FoliageWaver::bind(eng::Binder<FoliageWaver>& b) {
    b.field("waveDissipation", &FoliageWaver::waveDissipation)
        .field("waveFriction", &FoliageWaver::waveFriction)
        .field("shakeBending", &FoliageWaver::shakeBending)
        .field("shakeSpeed", &FoliageWaver::shakeSpeed)
        .field("coordinateApplication", &FoliageWaver::coordinateApplication)
        .field("rotationPivot", &FoliageWaver::rotationPivot)
        .field("rotationStrength", &FoliageWaver::rotationStrength)
        .field("rotationLimits", &FoliageWaver::rotationLimits)
        .field("rotationWaveSpeed", &FoliageWaver::rotationWaveSpeed)
        .field("rotationBounciness", &FoliageWaver::rotationBounciness)
        .field("underWater", &FoliageWaver::underWater)
        .field("material", &FoliageWaver::material);
}

void FoliageWaver::awake() {
    _real_pivot = rotationPivot;
    _foliage_shake_prop = eng::Material::propertyId(names::kFoliageShake);
    _foliage_zone_application_and_time = eng::Material::propertyId(names::kFoliageZoneApplicationAndTime);
    _foliage_rotation_prop = eng::Material::propertyId(names::kFoliageRotation);
    _foliage_transform_rotation_prop = eng::Material::propertyId(names::kFoliageTransformRotation);
    takeMaterial();

    // Each plant draws its own character from a stream of its own, seeded by its
    // name and place, so that scenery never changes what the seeded game does.
    const glm::vec3 at = transform().position();
    std::uint64_t seed = std::hash<std::string>{}(gameObject().name());
    seed ^= std::hash<float>{}(at.x) + kSeedMix + (seed << 6) + (seed >> 2);
    seed ^= std::hash<float>{}(at.y) + kSeedMix + (seed << 6) + (seed >> 2);
    eng::Random random(seed);
    _wave_dissipation_rn = random.value();
    _wave_friction_rn = random.value();
    _shake_bending_rn = random.value();
    _shake_speed_rn = random.value();
    _rotation_strength_rn = random.value();
    _wave_dissipation = pick(waveDissipation, _wave_dissipation_rn);
    _wave_friction = pick(waveFriction, _wave_friction_rn);
    _shake_bending = pick(shakeBending, _shake_bending_rn);
    _shake_speed = pick(shakeSpeed, _shake_speed_rn);
    _rotation_strength = pick(rotationStrength, _rotation_strength_rn);
}

// Each plant writes its own values, so it needs a material of its own; one
// without a renderer or a material still keeps its spring (and draws plain).
void FoliageWaver::takeMaterial() {
    std::shared_ptr<const eng::Material> loaded;
    auto load = [&] {
        return eng::MaterialLibrary::load(engine().resources(), material.empty() ? names::kFoliageMaterial : material);
    };
    if (auto* sprite = gameObject().getComponent<eng::SpriteRenderer>()) {
        if (!sprite->material) loaded = load();
        material_ = ownCopy(*sprite, loaded);
    } else if (auto* mesh = gameObject().getComponent<eng::MeshRenderer>()) {
        if (!mesh->material) loaded = load();
        material_ = ownCopy(*mesh, loaded);
    } else {
        eng::logWarning("FoliageWaver on '{}': no renderer to bend", gameObject().path());
    }
}

float FoliageWaver::windPush() {
    WeatherData* weather = WeatherData::Instance(engine());
    if (weather == nullptr || !weather->isActiveAndEnabled() || !weather->activateWind) return 0;
    const WindProperties* wind = weather->windProperties();
    return wind != nullptr ? wind->randomVelocity().x * kWindPush : 0;
}

void FoliageWaver::fixedUpdate() {
    _time += engine().time().fixedDeltaTime;
    _wave_force += windPush();
    _wave_scew = (_wave_scew + _wave_force) * (1 - _wave_friction);
    _wave_force *= 1 - kDissipationPerStep * _wave_dissipation;

    const float keep = 1 - _wave_friction;
    const float force = _wave_force;
    _rot_amount += force * _rotation_strength * kRotationFromForce;
    _rot_amount = (_rot_amount + rotationBounciness * kBounceAmplitude * std::sin(force * rotationWaveSpeed) +
                   force * kRotationDrift) *
                  keep;
    _rot_amount = std::clamp(_rot_amount, -rotationLimits, rotationLimits);

    _real_pivot = {_wave_scew > 0 ? rotationPivot.x : -rotationPivot.x, rotationPivot.y};
    if (!material_) return;
    const eng::Transform& t = transform();
    const glm::vec3 at = t.position();
    const glm::vec3 euler = glm::radians(t.eulerAngles());
    material_->setVector(_foliage_shake_prop, {underWater ? 1.0f : 0.0f, _wave_scew, _shake_bending, _shake_speed});
    material_->setVector(_foliage_zone_application_and_time,
                         {coordinateApplication.x, coordinateApplication.y, _time / kShaderTimeDivisor, 0});
    material_->setVector(_foliage_rotation_prop, {at.x + _real_pivot.x, at.y + _real_pivot.y, _rot_amount, 0});
    material_->setVector(_foliage_transform_rotation_prop, {euler, 0});
}

}  // namespace game
