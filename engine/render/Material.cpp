/*
 * Hands a material's settings to a field visitor, the texture path being marked as a content file.
 */
#include "engine/render/Material.h"

#include "engine/core/Fields.h"

namespace engine {

RAGMERGE_REGISTER_ASSET(Material)

void Material::Fields(FieldVisitor& v) {
    FIELD(v, color);
    FIELD_FILE(v, texture, ContentFile);
    FIELD(v, textureScale);
    FIELD(v, emission);
    FIELD(v, unlit);
}

}  // namespace engine
