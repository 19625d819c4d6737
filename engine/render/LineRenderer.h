#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// A polyline drawn as a camera-facing ribbon, width and colour blended from start to end
// along its length. Points are world positions, or local ones with useWorldSpace false.
class LineRenderer : public Behaviour {
    RAGMERGE_TYPE(LineRenderer)
public:
    std::vector<glm::vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    int sortingOrder = 0;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with copies of the last point (or the origin), shrinks from the end.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored.
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& points) { positions = points; }
    // The points in world space.
    void WorldPositions(std::vector<glm::vec3>& out) const;
};

}  // namespace engine
