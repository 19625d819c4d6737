#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas;
class GameObject;
class Transform;
class World;

// An axis-aligned rectangle in screen pixels (origin bottom-left, y up).
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges included.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// Layout of a UI object inside its parent's rectangle, in canvas units (reference pixels;
// the root canvas scales them to screen pixels). The anchors are fractions of the parent
// rectangle; anchoredPosition is the pivot's offset from the anchor reference point (the
// anchors' rectangle at the pivot fraction); sizeDelta is the size beyond the anchors' span.
// The Transform's localScale (x, y) scales the object and its children about the pivot; its
// position and rotation are not used by UI layout. An object without a RectTransform inside a
// UI tree fills its parent. The root canvas's rectangle is the whole screen.
class RectTransform : public Component {
    RAGMERGE_TYPE(RectTransform)
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    void Fields(FieldVisitor& v) override;

    void SetAnchorMin(glm::vec2 v) { anchorMin = v; }
    void SetAnchorMax(glm::vec2 v) { anchorMax = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin = min, anchorMax = max; }
    void SetPivot(glm::vec2 v) { pivot = v; }
    void SetAnchoredPosition(glm::vec2 v) { anchoredPosition = v; }
    void SetSizeDelta(glm::vec2 v) { sizeDelta = v; }
    // Anchors at 0..1 with no offsets: the object covers its parent.
    void Stretch();

    // Lower-left / upper-right corner offsets from the anchors, in canvas units.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);

    // Size in canvas units (before any scale).
    glm::vec2 Size() const;
    // The rectangle in screen pixels, through the parent chain up to the root canvas.
    ScreenRect GetScreenRect() const;
    // The pivot in screen pixels.
    glm::vec2 ScreenPosition() const;
    // Moves the object (via anchoredPosition) so its pivot lands on a screen pixel point.
    void SetScreenPosition(glm::vec2 screenPixels);
    // Screen pixels per canvas unit of this object (canvas scale times the Transform scales).
    glm::vec2 PixelScale() const;
    // A screen point in this object's units, relative to its pivot.
    glm::vec2 ScreenToLocalPoint(glm::vec2 screenPixels) const;
    // The root canvas above (or on) this object, or null.
    Canvas* canvas() const;

    // The same computations for any object of a UI tree, with or without a RectTransform.
    static ScreenRect ScreenRectOf(const GameObject& object);

    // The object's RectTransform, added when missing.
    static RectTransform& Of(GameObject& object);
};

// A new active object with a RectTransform under `parent`.
GameObject* CreateUIObject(World& world, std::string name, Transform* parent);

}  // namespace engine
