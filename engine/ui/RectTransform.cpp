#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(RectTransform)

namespace {

// Where an object sits on screen: its pivot in screen pixels, screen pixels per local unit, and
// its rectangle in local units relative to the pivot.
struct Frame {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    glm::vec2 rectMin{0.0f};
    glm::vec2 rectMax{0.0f};
};

struct Layout {
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{0.0f};
};

bool HasCanvasAbove(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>() != nullptr)
            return true;
    return false;
}

Frame ScreenFrame(glm::vec2 screen, float scale) {
    const glm::vec2 units = screen / scale;
    return {screen * 0.5f, glm::vec2(scale), -units * 0.5f, units * 0.5f};
}

Layout LayoutOf(const GameObject& object) {
    Layout layout;  // no RectTransform: fill the parent
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        layout = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta};
    }
    return layout;
}

Frame FrameOf(const GameObject& object);

Frame ParentFrameOf(const GameObject& object) {
    if (const Transform* parent = object.transform().parent())
        return FrameOf(parent->gameObject());
    return ScreenFrame(glm::vec2(object.world().screenSize()), 1.0f);
}

// The anchor reference point (anchors' rectangle at the pivot fraction) in parent units.
glm::vec2 AnchorPivot(const Frame& parent, const Layout& l, glm::vec2* anchorSpan) {
    const glm::vec2 parentSize = parent.rectMax - parent.rectMin;
    const glm::vec2 aMin = parent.rectMin + parentSize * l.anchorMin;
    const glm::vec2 aMax = parent.rectMin + parentSize * l.anchorMax;
    if (anchorSpan != nullptr)
        *anchorSpan = aMax - aMin;
    return aMin + (aMax - aMin) * l.pivot;
}

Frame FrameOf(const GameObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>();
        canvas != nullptr && !HasCanvasAbove(object)) {
        return ScreenFrame(glm::vec2(object.world().screenSize()), canvas->ScaleFactor());
    }
    const Frame parent = ParentFrameOf(object);
    const Layout l = LayoutOf(object);
    glm::vec2 span;
    const glm::vec2 pivotLocal = AnchorPivot(parent, l, &span) + l.anchoredPosition;
    const glm::vec2 size = span + l.sizeDelta;
    const glm::vec3 s = object.transform().localScale();
    Frame f;
    f.origin = parent.origin + parent.scale * pivotLocal;
    f.scale = parent.scale * glm::vec2(s.x, s.y);
    f.rectMin = -size * l.pivot;
    f.rectMax = size * (glm::vec2(1.0f) - l.pivot);
    return f;
}

ScreenRect ToScreen(const Frame& f) {
    const glm::vec2 a = f.origin + f.scale * f.rectMin;
    const glm::vec2 b = f.origin + f.scale * f.rectMax;
    return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace

void RectTransform::Fields(FieldVisitor& v) {
    Component::Fields(v);
    FIELD(v, anchorMin);
    FIELD(v, anchorMax);
    FIELD(v, pivot);
    FIELD(v, anchoredPosition);
    FIELD(v, sizeDelta);
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

glm::vec2 RectTransform::Size() const {
    const Frame f = FrameOf(gameObject());
    return f.rectMax - f.rectMin;
}

ScreenRect RectTransform::GetScreenRect() const {
    return ToScreen(FrameOf(gameObject()));
}

ScreenRect RectTransform::ScreenRectOf(const GameObject& object) {
    return ToScreen(FrameOf(object));
}

glm::vec2 RectTransform::ScreenPosition() const {
    return FrameOf(gameObject()).origin;
}

glm::vec2 RectTransform::PixelScale() const {
    return FrameOf(gameObject()).scale;
}

void RectTransform::SetScreenPosition(glm::vec2 screenPixels) {
    if (GetComponent<Canvas>() != nullptr && !HasCanvasAbove(gameObject()))
        return;
    const Frame parent = ParentFrameOf(gameObject());
    if (parent.scale.x == 0.0f || parent.scale.y == 0.0f)
        return;
    const glm::vec2 base = AnchorPivot(parent, LayoutOf(gameObject()), nullptr);
    anchoredPosition = (screenPixels - parent.origin) / parent.scale - base;
}

glm::vec2 RectTransform::ScreenToLocalPoint(glm::vec2 screenPixels) const {
    const Frame f = FrameOf(gameObject());
    glm::vec2 out(0.0f);
    if (f.scale.x != 0.0f)
        out.x = (screenPixels.x - f.origin.x) / f.scale.x;
    if (f.scale.y != 0.0f)
        out.y = (screenPixels.y - f.origin.y) / f.scale.y;
    return out;
}

Canvas* RectTransform::canvas() const {
    Canvas* root = nullptr;
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>())
            root = c;
    return root;
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>())
        return *rt;
    return *object.AddComponent<RectTransform>();
}

GameObject* CreateUIObject(World& world, std::string name, Transform* parent) {
    GameObject* go = world.CreateGameObject(std::move(name), parent);
    go->AddComponent<RectTransform>();
    return go;
}

}  // namespace engine
