// The dented ground: its mesh, its collider, its craters and the dragging.
#include "game/environment/controller.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/collision_2d.h"
#include "engine/physics2d/edge_collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/components/mesh_filter.h"
#include "engine/ui/slider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace game {
namespace {

// Impacts are scaled down: 10 units per second presses one crater profile.
constexpr float kImpactSpeedPerForce = 10;
// Rebuilding the collider makes every object resting on it touch it anew;
// such a touch (slower than this, in units per second) is no impact, and
// taking it as one would rebuild the collider every step for every resting
// object and sink it without end.
constexpr float kRestingSpeed = 1;
// Depth of the pointer's plane in front of the camera (z = 0 with the camera at -10).
constexpr float kPointerPlaneDepth = 10;
constexpr float kBellWidth = 1.5f;
// The profile at its centre, 1/e, for the log's depth.
constexpr float kCentreDepth = 0.36787944f;

// Two-dimensional gradient noise on a fixed lattice, about 0.5 on average and
// within [0, 1], so that the same strip is built on every run.
class Noise final {
public:
    Noise() {
        // A fixed shuffle of 0..255: a small linear congruential walk.
        std::iota(perm_.begin(), perm_.begin() + 256, 0);
        std::uint32_t s = 2463534242u;
        for (int i = 255; i > 0; --i) {
            s = s * 1664525u + 1013904223u;
            std::swap(perm_[std::size_t(i)], perm_[s % std::uint32_t(i + 1)]);
        }
        for (std::size_t i = 0; i < 256; ++i) perm_[i + 256] = perm_[i];
    }
    float at(float x, float y) const {
        const int xi = int(std::floor(x)) & 255, yi = int(std::floor(y)) & 255;
        const float xf = x - std::floor(x), yf = y - std::floor(y);
        const float u = fade(xf), v = fade(yf);
        auto h = [&](int i, int j) {
            const int inner = perm_[static_cast<std::size_t>(xi) + static_cast<std::size_t>(i)];
            return perm_[static_cast<std::size_t>(inner) + static_cast<std::size_t>(yi) + static_cast<std::size_t>(j)];
        };
        const float a = lerp(grad(h(0, 0), xf, yf), grad(h(1, 0), xf - 1, yf), u);
        const float b = lerp(grad(h(0, 1), xf, yf - 1), grad(h(1, 1), xf - 1, yf - 1), u);
        return std::clamp(0.5f + 0.5f * lerp(a, b, v), 0.0f, 1.0f);
    }

private:
    static float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    static float lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float grad(int hash, float x, float y) {
        switch (hash & 7) {
            case 0:
                return x + y;
            case 1:
                return -x + y;
            case 2:
                return x - y;
            case 3:
                return -x - y;
            case 4:
                return x;
            case 5:
                return -x;
            case 6:
                return y;
            default:
                return -y;
        }
    }
    std::array<int, 512> perm_{};
};

const Noise& noise() {
    static const Noise n;
    return n;
}

}  // namespace

ENG_REGISTER(Controller)
void Controller::bind(eng::Binder<Controller>& b) {
    b.field("impactWidth", &Controller::impactWidth)
        .field("impactDepth", &Controller::impactDepth)
        .field("widthSlider", &Controller::widthSlider)
        .field("depthSlider", &Controller::depthSlider)
        .op("ChangeImpactDepth", &Controller::ChangeImpactDepth)
        .op("ChangeImpactWidth", &Controller::ChangeImpactWidth);
}

float Controller::craterProfile(float u) {
    const float bell = u / kBellWidth;
    return std::cos(u) / std::exp(bell * bell + 1);
}

void Controller::start() {
    TerrainCollider = gameObject().getComponent<eng::EdgeCollider2D>();
    TerrainMeshFilter = gameObject().getComponent<eng::MeshFilter>();
    initialImpactWidth = impactWidth;
    initialImpactDepth = impactDepth;
    buildMesh();
    rebuildCollider();
}

void Controller::buildMesh() {
    if (!TerrainMeshFilter) {
        eng::logWarning("Controller on '{}': no MeshFilter for the ground", gameObject().path());
        return;
    }
    eng::Mesh& mesh = TerrainMeshFilter->mesh();
    mesh.clear();
    const int count = kColumns * 2;
    mesh.vertices.reserve(std::size_t(count));
    mesh.uvs.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const float c = horStep * float(i / 2);
        const float n = noise().at(c * noiseFreq, 0) + 0.5f * noise().at(2 * c * noiseFreq, 0) +
                        0.25f * noise().at(4 * c * noiseFreq, 0);
        const bool top = i % 2 == 1;
        mesh.vertices.push_back({c, top ? vertStep * (noiseAmpl * n + 1) : 0.0f, 0});
        mesh.uvs.push_back({c / (horStep * horCount), top ? 1.0f : 0.0f});
    }
    for (int i = 0; i < count - 2; i += 2) {
        const auto k = std::uint32_t(i);
        mesh.indices.insert(mesh.indices.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
    }
    mesh.markDirty();
}

float Controller::topAt(int column) const {
    if (!TerrainMeshFilter || !TerrainMeshFilter->sharedMesh) return 0;
    const auto& v = TerrainMeshFilter->sharedMesh->vertices;
    const std::size_t i = std::size_t(column) * 2 + 1;
    return i < v.size() ? v[i].y : 0;
}

void Controller::rebuildCollider() {
    if (!TerrainCollider || !TerrainMeshFilter || !TerrainMeshFilter->sharedMesh) return;
    const auto& v = TerrainMeshFilter->sharedMesh->vertices;
    if (v.size() < 2) return;
    std::vector<glm::vec2> points;
    points.reserve(v.size() / 2 + 2);
    points.push_back({v[0].x, v[0].y});
    for (std::size_t i = 1; i < v.size(); i += 2) points.push_back({v[i].x, v[i].y + colliderMargin});
    points.push_back({v[v.size() - 2].x, v[v.size() - 2].y});
    TerrainCollider->setPoints(std::move(points));
}

void Controller::DoImpact(float x, float force) {
    // A crater of no width has no shape (the profile would divide by zero).
    if (impactWidth == 0 || !TerrainMeshFilter || !TerrainMeshFilter->sharedMesh) return;
    eng::Mesh& mesh = *TerrainMeshFilter->sharedMesh;
    // The strip's own space: the contact comes in world x.
    const float localX = x - transform().position().x;
    const float depth = impactDepth * force;
    for (std::size_t i = 1; i < mesh.vertices.size(); i += 2) {
        const float u = (mesh.vertices[i].x - localX) / impactWidth;
        mesh.vertices[i].y -= craterProfile(u) * depth;
    }
    mesh.markDirty();
    rebuildCollider();
    eng::logInfo("ground dented at x {:.2f}, {:.3f} deep", x, kCentreDepth * depth);
}

void Controller::onCollisionEnter2D(const eng::Collision2D& collision) {
    const float vy = collision.relativeVelocity.y;
    if (vy > -kRestingSpeed || collision.contactCount == 0) return;
    // The edge is one shape per segment, so one landing begins a touch with
    // every segment under the object: it presses one crater.
    const double step = engine().time().fixedTime;
    if (step != pressStep_) {
        pressStep_ = step;
        pressedThisStep_.clear();
    }
    const eng::Handle<eng::GameObject> other = collision.gameObject;
    if (std::find(pressedThisStep_.begin(), pressedThisStep_.end(), other) != pressedThisStep_.end()) return;
    pressedThisStep_.push_back(other);
    DoImpact(collision.points[0].point.x, -vy / kImpactSpeedPerForce);
}

void Controller::ChangeImpactDepth() {
    if (eng::ui::Slider* s = depthSlider.get()) impactDepth = initialImpactDepth * s->value;
}

void Controller::ChangeImpactWidth() {
    if (eng::ui::Slider* s = widthSlider.get()) impactWidth = initialImpactWidth * s->value;
}

glm::vec3 Controller::pointerWorld() const {
    return engine().mainView().screenToWorld(engine().input().pointerPosition(), kPointerPlaneDepth);
}

void Controller::update() { drag(); }

void Controller::drag() {
    const eng::Input& input = engine().input();
    if (input.pointerDown()) {
        isDragableObject = false;
        dragableObject.reset();
        auto* physics = engine().subsystem<eng::Physics2D>();
        const glm::vec3 at = pointerWorld();
        const auto hits = physics ? physics->pick({at.x, at.y}) : std::vector<eng::Collider2D*>{};
        if (!hits.empty() && hits.front()->gameObject().getComponent<eng::PolygonCollider2D>() != nullptr) {
            dragableObject = &hits.front()->gameObject();
            isDragableObject = true;
            startMousePos = at;
        }
    }
    eng::GameObject* held = dragableObject.get();
    if (held == nullptr) {
        isDragableObject = false;
        return;
    }
    auto* body = held->getComponent<eng::Rigidbody2D>();
    if (input.pointerHeld()) {
        const glm::vec3 now = pointerWorld();
        glm::vec3 p = held->transform().position();
        p.x += now.x - startMousePos.x;
        p.y += now.y - startMousePos.y;
        held->transform().setPosition(p);
        // An object without a 2D body is moved all the same; it has no gravity to lift.
        if (body != nullptr) body->setGravityScale(0);
        startMousePos = now;
    } else if (input.pointerUp() || !input.pointerHeld()) {
        if (body != nullptr) body->setGravityScale(1);
        isDragableObject = false;
        dragableObject.reset();
    }
}

}  // namespace game
