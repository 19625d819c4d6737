#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas and, with raycastTarget, hit by the pointer over its rectangle
// (its RectTransform; a graphic without one is never hit). Transparent graphics are still hit.
class Graphic : public Behaviour {
    RAGMERGE_TYPE(Graphic)
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void Fields(FieldVisitor& v) override;

    void SetColor(const Color& c) { color = c; }
    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // color as the button above shows it (see Button::stateLook), its alpha multiplied by the
    // canvas groups above.
    Color EffectiveColor() const;
};

}  // namespace engine
