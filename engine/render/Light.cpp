/*
 * Hands the light's five settings to a field visitor and adds the light to the world's Renderer on
 * enable, removing it again on disable.
 */
#include "engine/render/Light.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(Light)

void Light::Fields(FieldVisitor& v) {
    FIELD(v, color);
    FIELD(v, intensity);
    FIELD(v, shadows);
    FIELD(v, shadowStrength);
    FIELD(v, shadowDistance);
}
void Light::OnEnable() {
    world().GetSystem<Renderer>().Add(*this);
}
void Light::OnDisable() {
    world().GetSystem<Renderer>().Remove(*this);
}

}  // namespace engine
