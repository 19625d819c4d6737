#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(Image)

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    FIELD(v, sprite);
    FIELD(v, imageType);
    FIELD(v, fillMethod);
    FIELD(v, fillOrigin);
    FIELD(v, fillClockwise);
    FIELD(v, fillAmount);
    FIELD(v, preserveAspect);
}

void Image::SetFillAmount(float amount) {
    fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    Sprite* s = sprite.Get();
    RectTransform* rt = rectTransform();
    if (s == nullptr || rt == nullptr)
        return;
    const float ppu = s->pixelsPerUnit > 0.0f ? s->pixelsPerUnit : 100.0f;
    rt->sizeDelta = s->size * (100.0f / ppu);
}

}  // namespace engine
