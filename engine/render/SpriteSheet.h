#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine {

// The inline icons of rich text: <sprite index=N> draws sprites[N] at the line's font size
// (height = the font's ascent, width by the sprite's aspect), advancing by that width.
// JSON {"$type": "SpriteSheet", "sprites": ["sprites/coin.png", ...]}.
class SpriteSheet : public Asset {
    RAGMERGE_TYPE(SpriteSheet)
public:
    std::vector<Ref<Sprite>> sprites;

    void Fields(FieldVisitor& v) override;

    // Null when out of range or missing.
    Sprite* Get(int index) const;
};

}  // namespace engine
