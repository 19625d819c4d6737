/*
 * Keeps a mesh component registered with the world's Renderer system from OnEnable to OnDisable,
 * and works out its drawn colour on request from the current material and tint, so nothing is
 * cached.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::Fields(FieldVisitor& v) {
    FIELD(v, mesh);
    FIELD(v, material);
    FIELD(v, color);
    FIELD(v, castShadows);
    FIELD(v, receiveShadows);
}
void MeshRenderer::OnEnable() {
    world().GetSystem<Renderer>().Add(*this);
}
void MeshRenderer::OnDisable() {
    world().GetSystem<Renderer>().Remove(*this);
}

Color MeshRenderer::EffectiveColor() const {
    Color base = material ? material->color : Color::White();
    return base * color;
}

}  // namespace engine
