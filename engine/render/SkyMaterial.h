#pragma once

#include "engine/core/Asset.h"
#include "engine/math/Color.h"

namespace engine {

// A gradient sky: horizonColor at the horizon, blending to topColor straight up and to
// bottomColor straight down; `exponent` sharpens (> 1) or softens (< 1) the blend. The same
// colours light the scene as hemispheric ambient, scaled by ambientIntensity.
// JSON {"$type": "SkyMaterial", "topColor": ..., "horizonColor": ..., "bottomColor": ...}.
class SkyMaterial : public Asset {
    RAGMERGE_TYPE(SkyMaterial)
public:
    Color topColor{0.25f, 0.55f, 0.95f, 1.0f};
    Color horizonColor{0.80f, 0.90f, 1.00f, 1.0f};
    Color bottomColor{0.45f, 0.50f, 0.55f, 1.0f};
    float exponent = 1.0f;
    float ambientIntensity = 0.6f;

    void Fields(FieldVisitor& v) override;

    // The sky's colour seen along a unit direction (y up).
    Color Evaluate(float directionY) const;
};

}  // namespace engine
