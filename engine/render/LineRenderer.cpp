/*
 * Keeps the points of a line, edits them by index with range checks, and adds the line to the
 * world's Renderer on enable until disable removes it.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::Fields(FieldVisitor& v) {
    FIELD(v, positions);
    FIELD(v, startWidth);
    FIELD(v, endWidth);
    FIELD(v, startColor);
    FIELD(v, endColor);
    FIELD(v, useWorldSpace);
    FIELD(v, sortingOrder);
}
void LineRenderer::OnEnable() {
    world().GetSystem<Renderer>().Add(*this);
}
void LineRenderer::OnDisable() {
    world().GetSystem<Renderer>().Remove(*this);
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0)
        count = 0;
    // Copied out before the resize, which may move the storage. Growing {A, B} to 4 gives {A, B,
    // B, B}.
    glm::vec3 fill = positions.empty() ? glm::vec3(0.0f) : positions.back();
    positions.resize(static_cast<std::size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount())
        return;
    positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        return glm::vec3(0.0f);
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::WorldPositions(std::vector<glm::vec3>& out) const {
    // Clearing keeps the capacity, so a caller that passes the same vector again avoids a new
    // allocation.
    out.clear();
    out.reserve(positions.size());
    for (const auto& p : positions)
        out.push_back(useWorldSpace ? p : transform().TransformPoint(p));
}

}  // namespace engine
