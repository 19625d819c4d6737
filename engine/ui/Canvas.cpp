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
    FIELD(v, expand);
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
    if (expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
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
    const auto from = static_cast<std::ptrdiff_t>(out.size());
    gameObject().GetComponentsInChildren<Graphic>(out);
    out.erase(std::remove_if(out.begin() + from, out.end(),
                             [](const Graphic* g) { return !g->isActiveAndEnabled(); }),
              out.end());
}

std::vector<Canvas*> Canvas::InDrawOrder(World& world) {
    std::vector<Canvas*> out;
    InDrawOrder(world, out);
    return out;
}

void Canvas::InDrawOrder(World& world, std::vector<Canvas*>& out) {
    out.clear();
    if (auto* system = world.FindSystem<UIEventSystem>()) {
        for (Canvas* c : system->canvases())
            if (c->isActiveAndEnabled() && c->isRootCanvas())
                out.push_back(c);
    }
    // Stable by sorting order; a handful of canvases, so insertion sort (stable_sort would
    // allocate every frame).
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
            std::swap(out[j], out[j - 1]);
}

}  // namespace engine
