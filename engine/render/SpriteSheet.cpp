/*
 * Holds a list of sprites looked up by number.
 */
#include "engine/render/SpriteSheet.h"

#include "engine/core/Fields.h"

namespace engine {

RAGMERGE_REGISTER_ASSET(SpriteSheet)

void SpriteSheet::Fields(FieldVisitor& v) {
    FIELD(v, sprites);
}

Sprite* SpriteSheet::Get(int index) const {
    // Negative indices must be refused before the cast, which would turn them into huge positions.
    if (index < 0 || index >= static_cast<int>(sprites.size()))
        return nullptr;
    return sprites[static_cast<std::size_t>(index)].Get();
}

}  // namespace engine
