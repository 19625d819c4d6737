#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"

namespace engine {

// A lit surface: base colour times an optional texture, lit by the scene's directional light
// and the sky's ambient, plus emission that ignores light. Shared by every renderer that
// names it; JSON {"$type": "Material", "color": [r,g,b,a], "texture": "sprites/x.png", ...}.
class Material : public Asset {
    RAGMERGE_TYPE(Material)
public:
    Color color = Color::White();
    // Content path of a PNG; empty for none.
    std::string texture;
    // Repeats of the texture across the mesh's UV range.
    glm::vec2 textureScale{1.0f, 1.0f};
    Color emission = Color::Black();
    // Ignores the light and shadows: colour (and texture) plus emission only.
    bool unlit = false;

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
