/*
 * Registers a round mask with the Renderer while it is enabled and works out its world radius.
 */
#include "engine/render/SpriteMask.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(SpriteMask)

void SpriteMask::Fields(FieldVisitor& v) {
    FIELD(v, radius);
}
void SpriteMask::OnEnable() {
    world().GetSystem<Renderer>().Add(*this);
}
void SpriteMask::OnDisable() {
    world().GetSystem<Renderer>().Remove(*this);
}

float SpriteMask::WorldRadius() const {
    // fabs keeps a mirrored transform from giving a negative radius: 0.5 at a world x scale of -3
    // is 1.5.
    return radius * std::fabs(transform().lossyScale().x);
}

}  // namespace engine
