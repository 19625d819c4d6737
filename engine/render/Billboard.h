#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class Camera;

enum class BillboardMode : int {
    // Same rotation as the camera: flat to the screen, as UI in the world should be.
    MatchCamera = 0,
    // Forward points from the camera to the object.
    LookAtCamera = 1,
};

// Turns its transform towards the rendering camera every frame, after the camera has moved
// (in the render phase), so world sprites and texts stay readable.
class Billboard : public Behaviour {
    RAGMERGE_TYPE(Billboard)
public:
    BillboardMode mode = BillboardMode::MatchCamera;
    // Turn about world Y only (stays upright).
    bool lockY = false;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void Face(const Camera& camera);

    // The rotation that makes something at `position` face a camera at cameraPosition with
    // cameraRotation, by the given mode.
    static glm::quat FacingRotation(const glm::vec3& position, const glm::vec3& cameraPosition,
                                    const glm::quat& cameraRotation, BillboardMode mode,
                                    bool lockY);
};

}  // namespace engine

RAGMERGE_ENUM(engine::BillboardMode, {"MatchCamera", 0}, {"LookAtCamera", 1})
