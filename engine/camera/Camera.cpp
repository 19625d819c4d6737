/*
 * Turns a transform and lens settings into view and projection matrices, and converts points
 * between world, viewport and screen. The projection and the conversions all take their lens from
 * LensOf, so they agree on the same clamped values. Awake and OnDestroy keep the camera listed in
 * the world's CameraBrainSystem, and the static lookups main and AllCameras read that list.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraBrainSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(Camera)

namespace {

// Keeps the projection finite whatever the content says.
struct Lens {
    float tanHalfFov;
    float aspect;
    float nearPlane;
    float farPlane;
};

// Keeps near above 0 and far above near, so the divisions in ProjectionMatrix never meet a zero. A
// near of 0.3 with a far of 0.1 gives a far of about 0.30003.
Lens LensOf(const Camera& c) {
    float fov = std::clamp(c.fieldOfView, 1e-3f, 179.0f);
    float nearPlane = std::max(c.nearClipPlane, 1e-4f);
    float farPlane = std::max(c.farClipPlane, nearPlane * 1.0001f);
    return {std::tan(fov * kDeg2Rad * 0.5f), c.aspect(), nearPlane, farPlane};
}

}  // namespace

void Camera::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, fieldOfView);
    FIELD(v, nearClipPlane);
    FIELD(v, farClipPlane);
    FIELD(v, cullingMask);
    FIELD(v, depth);
    FIELD(v, backgroundColor);
}

void Camera::Awake() {
    world().GetSystem<CameraBrainSystem>().Register(*this);
}

void Camera::OnDestroy() {
    // Uses the lookup that may return null, so a missing system is simply skipped.
    if (auto* system = world().FindSystem<CameraBrainSystem>())
        system->Unregister(*this);
}

glm::vec2 Camera::pixelSize() const {
    return glm::vec2(world().screenSize());
}

float Camera::aspect() const {
    glm::vec2 size = pixelSize();
    if (size.x <= 0.0f || size.y <= 0.0f)
        return 1.0f;
    return size.x / size.y;
}

glm::mat4 Camera::ViewMatrix() const {
    // The inverse of the camera's pose: the translation by the negated position applies to a point
    // first, then the conjugate rotation, which undoes a unit quaternion.
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(transform().rotation()));
    return glm::translate(rotation, -transform().position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    Lens lens = LensOf(*this);
    glm::mat4 m(0.0f);
    m[0][0] = 1.0f / (lens.aspect * lens.tanHalfFov);
    m[1][1] = 1.0f / lens.tanHalfFov;
    // With near 1 and far 3 these terms are 2 and -3. A point at z = 1 gets (2 - 3) / 1 = -1, and
    // one at z = 3 gets (6 - 3) / 3 = 1.
    m[2][2] = (lens.farPlane + lens.nearPlane) / (lens.farPlane - lens.nearPlane);
    m[2][3] = 1.0f;
    m[3][2] = -2.0f * lens.farPlane * lens.nearPlane / (lens.farPlane - lens.nearPlane);
    return m;
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPixels) const {
    Lens lens = LensOf(*this);
    glm::vec2 size = glm::max(pixelSize(), glm::vec2(1.0f));
    // Maps pixels to -1..1: on a screen 800 wide, x = 600 gives 0.5. The view vector has z = 1, so
    // scaling it by nearPlane lands exactly on the near plane.
    glm::vec2 ndc = screenPixels / size * 2.0f - 1.0f;
    glm::vec3 view(ndc.x * lens.tanHalfFov * lens.aspect, ndc.y * lens.tanHalfFov, 1.0f);
    glm::quat rotation = transform().rotation();
    Ray ray;
    ray.origin = transform().position() + rotation * (view * lens.nearPlane);
    ray.direction = glm::normalize(rotation * view);
    return ray;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    Lens lens = LensOf(*this);
    glm::vec3 view = glm::conjugate(transform().rotation()) * (world - transform().position());
    float z = view.z;
    // On the camera plane the point has no screen position; keep it finite.
    float divisor = std::abs(z) < 1e-6f ? std::copysign(1e-6f, z == 0.0f ? 1.0f : z) : z;
    // Behind the camera the divisor is negative, which mirrors x and y. Such a point can still
    // fall within 0..1, so callers must check the sign of the returned z, which is the true
    // distance and not the adjusted divisor.
    glm::vec2 ndc(view.x / (divisor * lens.tanHalfFov * lens.aspect),
                  view.y / (divisor * lens.tanHalfFov));
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 vp = WorldToViewportPoint(world);
    glm::vec2 size = pixelSize();
    return {vp.x * size.x, vp.y * size.y, vp.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Lens lens = LensOf(*this);
    glm::vec2 size = glm::max(pixelSize(), glm::vec2(1.0f));
    glm::vec2 ndc = glm::vec2(screen) / size * 2.0f - 1.0f;
    // Multiplying by the depth undoes the perspective divide. A depth of 0 gives the camera's own
    // position for any pixel.
    glm::vec3 view(ndc.x * lens.tanHalfFov * lens.aspect * screen.z,
                   ndc.y * lens.tanHalfFov * screen.z, screen.z);
    return transform().position() + transform().rotation() * view;
}

Camera* Camera::main(World& world) {
    auto* system = world.FindSystem<CameraBrainSystem>();
    if (system == nullptr)
        return nullptr;
    Camera* first = nullptr;
    for (Camera* c : system->cameras()) {
        if (!c->isActiveAndEnabled())
            continue;
        // A tagged camera wins at once, even after untagged ones; the first usable camera is only
        // kept in case the loop finds no tag.
        if (c->gameObject().CompareTag("MainCamera"))
            return c;
        if (first == nullptr)
            first = c;
    }
    return first;
}

std::vector<Camera*> Camera::AllCameras(World& world) {
    std::vector<Camera*> out;
    if (auto* system = world.FindSystem<CameraBrainSystem>()) {
        for (Camera* c : system->cameras())
            if (c->isActiveAndEnabled())
                out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace engine
