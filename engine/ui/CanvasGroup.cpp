#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(CanvasGroup)

namespace {

// Visits the enabled groups from the object up, stopping after a group that ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        bool stop = false;
        // Straight over the components: this runs for every drawn graphic every frame.
        for (const auto& c : t->gameObject().components()) {
            const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (g == nullptr || !g->enabled())
                continue;
            visit(*g);
            stop |= g->ignoreParentGroups;
        }
        if (stop)
            return;
    }
}

}  // namespace

void CanvasGroup::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, alpha);
    FIELD(v, interactable);
    FIELD(v, blocksRaycasts);
    FIELD(v, ignoreParentGroups);
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.interactable; });
    return result;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.blocksRaycasts; });
    return result;
}

}  // namespace engine
