/*
 * Registers a sprite with the Renderer while it is enabled and works out how large its quad is
 * before the transform's scale.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::Fields(FieldVisitor& v) {
    FIELD(v, sprite);
    FIELD(v, color);
    FIELD(v, sortingOrder);
    FIELD(v, drawMode);
    FIELD(v, size);
    FIELD(v, flipX);
    FIELD(v, flipY);
    FIELD(v, maskInteraction);
}
void SpriteRenderer::OnEnable() {
    world().GetSystem<Renderer>().Add(*this);
}
void SpriteRenderer::OnDisable() {
    world().GetSystem<Renderer>().Remove(*this);
}

glm::vec2 SpriteRenderer::DrawnSize() const {
    if (drawMode != SpriteDrawMode::Simple)
        return size;
    if (!sprite)
        return glm::vec2(1.0f);
    // A 64 by 32 pixel sprite at 100 pixels per unit is 0.64 by 0.32 units. A value that is not
    // positive falls back to 100, which also avoids dividing by zero.
    float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
    glm::vec2 pixels = sprite->size;
    if (pixels.x <= 0.0f || pixels.y <= 0.0f)
        pixels = glm::vec2(sprite->textureRect.z, sprite->textureRect.w);
    // With neither a size nor a rectangle known, a unit quad is used, as when there is no sprite.
    if (pixels.x <= 0.0f || pixels.y <= 0.0f)
        return glm::vec2(1.0f);
    return pixels / ppu;
}

}  // namespace engine
