/*
 * Hands the sprite's fields to a visitor after the Asset base's, leaving out rendererTexture as
 * runtime state.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Fields.h"

namespace engine {

RAGMERGE_REGISTER_ASSET(Sprite)

void Sprite::Fields(FieldVisitor& v) {
    Asset::Fields(v);
    FIELD_FILE(v, texturePath, ContentFile);
    FIELD(v, size);
    FIELD(v, textureRect);
    FIELD(v, border);
    FIELD(v, pixelsPerUnit);
    FIELD(v, pivot);
}

}  // namespace engine
