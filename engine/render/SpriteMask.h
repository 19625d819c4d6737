#pragma once

#include "engine/core/Component.h"

namespace engine {

// A round mask in its transform's XY plane: a disc of `radius` local units (scaled by the
// transform's world x scale) around its position. Sprite renderers whose maskInteraction is
// VisibleOutsideMask are cut away inside it, VisibleInsideMask ones outside it; scaling the
// mask's transform opens and closes the hole (a scale of 0 hides nothing).
class SpriteMask : public Behaviour {
    RAGMERGE_TYPE(SpriteMask)
public:
    float radius = 0.5f;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The disc's radius in world units now.
    float WorldRadius() const;
};

}  // namespace engine
