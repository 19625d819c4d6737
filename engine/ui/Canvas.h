#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class Graphic;
class World;

// A screen-overlay UI root. It covers the whole screen; canvas units are reference pixels and
// ScaleFactor() maps them to screen pixels. The scale matches the reference width and height
// in log space: matchWidthOrHeight 0 keeps the width (portrait phones: a taller screen gets more
// room at the same scale), 1 keeps the height, values between blend the two. At the reference
// resolution the scale is exactly 1. With expand the scale is instead the smaller of the width
// and height ratios: the whole reference rectangle fits on any screen (a 4:3 tablet gets room
// at the sides, a tall phone room above and below), so nothing laid out for it is cut off or
// pushed into its neighbours.
// Canvases draw in increasing sortingOrder, ties in creation order; later ones are on top.
// A Canvas below another Canvas is laid out as a plain UI node of the outer one.
class Canvas : public Behaviour {
    RAGMERGE_TYPE(Canvas)
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    bool expand = false;
    int sortingOrder = 0;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    // Screen pixels per canvas unit for the world's current screen size.
    float ScaleFactor() const;
    // The screen size in canvas units.
    glm::vec2 SizeInUnits() const;
    bool isRootCanvas() const;

    // Active and enabled graphics of this canvas in draw order: hierarchy pre-order, components
    // in order; later ones are drawn on top and are hit first.
    void GraphicsInDrawOrder(std::vector<Graphic*>& out) const;

    // Active and enabled root canvases in draw order (bottom first).
    static std::vector<Canvas*> InDrawOrder(World& world);
    // The same into reused storage.
    static void InDrawOrder(World& world, std::vector<Canvas*>& out);
};

}  // namespace engine
