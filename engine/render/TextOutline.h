#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Draws an outline behind the rich-text label on the same object: `width` label units wide
// (scaled like the font size), in `color` (its alpha times the label's).
class TextOutline : public Behaviour {
    RAGMERGE_TYPE(TextOutline)
public:
    Color color = Color::Black();
    float width = 3.0f;

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
