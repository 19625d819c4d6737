#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(Canvas)

void Canvas::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, referenceResolution);
    FIELD(v, matchWidthOrHeight);
    FIELD(v, sortingOrder);
}

void Canvas::Awake() {
    world().GetSystem<UIEventSystem>().Register(*this);
}

void Canvas::OnDestroy() {
    if (auto* system = world().FindSystem<UIEventSystem>())
        system->Unregister(*this);
}

float Canvas::ScaleFactor() const {
    const glm::vec2 screen(world().screenSize());
    // A broken reference or an empty screen must not poison every rect with inf/NaN.
    if (!(screen.x > 0.0f && screen.y > 0.0f && referenceResolution.x > 0.0f &&
          referenceResolution.y > 0.0f))
        return 1.0f;
    const float match =
        std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::SizeInUnits() const {
    return glm::vec2(world().screenSize()) / ScaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>() != nullptr)
            return false;
    return true;
}

void Canvas::GraphicsInDrawOrder(std::vector<Graphic*>& out) const {
    std::vector<Graphic*> all;
    gameObject().GetComponentsInChildren<Graphic>(all);
    for (Graphic* g : all)
        if (g->isActiveAndEnabled())
            out.push_back(g);
}

std::vector<Canvas*> Canvas::InDrawOrder(World& world) {
    std::vector<Canvas*> out;
    if (auto* system = world.FindSystem<UIEventSystem>()) {
        for (Canvas* c : system->canvases())
            if (c->isActiveAndEnabled() && c->isRootCanvas())
                out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

}  // namespace engine
