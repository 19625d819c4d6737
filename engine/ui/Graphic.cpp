#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RAGMERGE_REGISTER_ABSTRACT(Graphic)

void Graphic::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, color);
    FIELD(v, raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    if (auto* rt = rectTransform())
        return rt->canvas();
    return nullptr;
}

Color Graphic::EffectiveColor() const {
    Color c = color;
    if (const Button* button = Button::LookOwner(gameObject()))
        c = button->StateColor(*this, c);
    return c.WithAlpha(c.a * CanvasGroup::EffectiveAlpha(gameObject()));
}

}  // namespace engine
