/*
 * Keeps a sky in the Renderer's list while it is enabled; enabling it again moves it to the end,
 * where ActiveSky looks first.
 */
#include "engine/render/Skybox.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(Skybox)

void Skybox::Fields(FieldVisitor& v) {
    FIELD(v, material);
}
void Skybox::OnEnable() {
    world().GetSystem<Renderer>().Add(*this);
}
void Skybox::OnDisable() {
    world().GetSystem<Renderer>().Remove(*this);
}

}  // namespace engine
