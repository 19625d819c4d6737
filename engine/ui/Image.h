#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType : int { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 2 };

// A sprite (or a plain colour rectangle without one) filling its rect. The renderer draws it.
// Sliced keeps the sprite's borders unscaled; Filled shows fillAmount of it along fillMethod,
// starting at fillOrigin (Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360:
// 0 bottom, 1 right, 2 top, 3 left).
class Image : public Graphic {
    RAGMERGE_TYPE(Image)
public:
    Ref<Sprite> sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    void Fields(FieldVisitor& v) override;

    void SetSprite(Sprite* s) { sprite = s; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    // sizeDelta = the sprite's pixel size at 100 pixels per unit.
    void SetNativeSize();
};

}  // namespace engine

RAGMERGE_ENUM(engine::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2})
RAGMERGE_ENUM(engine::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2})
