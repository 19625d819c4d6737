#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

// The level transition's cover on the top canvas, so it closes over every panel as well as
// over the scene: an iris (a clear disc in black, with black all round it) whose size follows
// the world cover's hole, closed at hole scale 0 and clear of the screen's corners at 1.
class UITransitionCover final : public engine::Behaviour {
    RAGMERGE_TYPE(UITransitionCover)
public:
    engine::Ref<engine::RectTransform> iris;

    void Fields(engine::FieldVisitor& v) override;
    void LateUpdate() override;

    // Iris diameter in canvas units for a hole scale on a screen of `canvasSize` units.
    static float IrisDiameter(float holeScale, glm::vec2 canvasSize);
};
