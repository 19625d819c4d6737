#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Fades and gates a UI subtree. Alpha multiplies down the tree; interactable and
// blocksRaycasts are and-ed down the tree. A group with ignoreParentGroups stops the walk.
// Disabled groups count as absent.
class CanvasGroup : public Behaviour {
    RAGMERGE_TYPE(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Fields(FieldVisitor& v) override;

    void SetAlpha(float a) { alpha = a; }

    // Product of the alphas of the enabled groups on the object and its ancestors.
    static float EffectiveAlpha(const GameObject& object);
    static bool EffectiveInteractable(const GameObject& object);
    static bool EffectiveBlocksRaycasts(const GameObject& object);
};

}  // namespace engine
