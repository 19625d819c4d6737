#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/Ray.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Color.h"

namespace engine {

class World;

// A perspective view from its transform: +X screen right, +Y screen up, looking along +Z
// (left-handed). The aspect is the world's screen size. Screen points are pixels with the
// origin at the bottom-left, y up.
class Camera : public Behaviour {
    RAGMERGE_TYPE(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    LayerMask cullingMask{0xFFFFFFFFu};
    // Cameras draw in increasing depth; the later one on top.
    float depth = 0.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    // Width / height of the world's screen (1 for a degenerate screen).
    float aspect() const;
    glm::vec2 pixelSize() const;

    // World to view space; view space keeps the left-handed frame (+Z in front).
    glm::mat4 ViewMatrix() const;
    // View space to clip space; depth maps near -> -1, far -> +1 (GL convention), w = view z.
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // The ray through a screen pixel, starting on the near plane, unit direction.
    Ray ScreenPointToRay(glm::vec2 screenPixels) const;
    // (x, y) in screen pixels and z = distance in front of the camera along its forward axis
    // (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // Inverse of WorldToScreenPoint: z is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPixelsAndDepth) const;
    // Viewport coordinates: (0,0) bottom-left to (1,1) top-right, z as above.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

    // The first active and enabled camera tagged "MainCamera", else the first active and
    // enabled camera, else null. "First" is creation order.
    static Camera* main(World& world);
    // Every active and enabled camera, sorted by depth (stable in creation order).
    static std::vector<Camera*> AllCameras(World& world);
};

}  // namespace engine
