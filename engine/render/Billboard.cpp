/*
 * Keeps an enabled billboard registered with the Renderer and, when Face is called with a camera,
 * replaces the transform's rotation with the result of FacingRotation. That function is static and
 * reads no component state, so its maths can be used without a Billboard.
 */
#include "engine/render/Billboard.h"

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Renderer.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(Billboard)

void Billboard::Fields(FieldVisitor& v) {
    FIELD(v, mode);
    FIELD(v, lockY);
}
void Billboard::OnEnable() {
    world().GetSystem<Renderer>().Add(*this);
}
void Billboard::OnDisable() {
    world().GetSystem<Renderer>().Remove(*this);
}

void Billboard::Face(const Camera& camera) {
    const Transform& cam = camera.transform();
    transform().SetRotation(
        FacingRotation(transform().position(), cam.position(), cam.rotation(), mode, lockY));
}

glm::quat Billboard::FacingRotation(const glm::vec3& position, const glm::vec3& cameraPosition,
                                    const glm::quat& cameraRotation, BillboardMode mode,
                                    bool lockY) {
    glm::vec3 up = cameraRotation * glm::vec3(0, 1, 0);
    glm::vec3 forward = mode == BillboardMode::MatchCamera ? cameraRotation * glm::vec3(0, 0, 1)
                                                           : position - cameraPosition;
    if (lockY) {
        forward.y = 0.0f;
        up = glm::vec3(0, 1, 0);
    }
    // Nothing is left to look along when the camera sits on the object, or when lockY flattens a
    // view that was straight up or down. Normalising would then divide by zero, so a fixed
    // rotation is returned.
    if (glm::dot(forward, forward) < 1e-12f)
        return lockY ? glm::quat(1, 0, 0, 0) : cameraRotation;
    return LookRotation(glm::normalize(forward), up);
}

}  // namespace engine
