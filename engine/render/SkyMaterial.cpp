/*
 * Computes a gradient sky's colour from the height of the view direction alone, and lists the
 * material's fields for a visitor.
 */
#include "engine/render/SkyMaterial.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/math/MathUtil.h"

namespace engine {

RAGMERGE_REGISTER_ASSET(SkyMaterial)

void SkyMaterial::Fields(FieldVisitor& v) {
    FIELD(v, topColor);
    FIELD(v, horizonColor);
    FIELD(v, bottomColor);
    FIELD(v, exponent);
    FIELD(v, ambientIntensity);
}

Color SkyMaterial::Evaluate(float directionY) const {
    // An exponent of zero would make pow(0, 0) = 1 and paint the horizon in topColor, so anything
    // not positive counts as 1. With exponent 2, a directionY of 0.5 blends 0.25 of the way to
    // topColor.
    float e = exponent > 0.0f ? exponent : 1.0f;
    float y = Clamp(directionY, -1.0f, 1.0f);
    if (y >= 0.0f)
        return Lerp(horizonColor, topColor, std::pow(y, e));
    return Lerp(horizonColor, bottomColor, std::pow(-y, e));
}

}  // namespace engine
