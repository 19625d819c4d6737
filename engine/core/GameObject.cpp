/*
 * Applies the changes to a scene node that its world must hear about: layer, active flag, parent
 * and new components. Whether a node is active is worked out by walking up its parents, not
 * stored, so changes to it compare the answer before and after and wake or stop the subtree only
 * when it flips.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    // Layers outside 0 to 31 are ignored without an error; the range matches the bits of a 32-bit
    // mask.
    if (layer >= 0 && layer < 32 && layer != layer_) {
        layer_ = layer;
        world_->NoteLayerChange();
    }
}

bool GameObject::activeInHierarchy() const {
    if (template_ || destroying_)
        return false;
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        if (!t->gameObject().activeSelf_)
            return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_)
        return;
    // Must be read before the flag changes. Under an inactive parent both answers are false, so
    // only the flag is stored.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (!was && now) {
        world_->ActivateSubtree(*this);
    } else if (was && !now) {
        world_->DeactivateSubtree(*this);
    }
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    bool now = activeInHierarchy();
    if (!wasActiveInHierarchy && now) {
        world_->ActivateSubtree(*this);
    } else if (wasActiveInHierarchy && !now) {
        world_->DeactivateSubtree(*this);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    world_->RegisterComponent(c);
    if (activeInHierarchy()) {
        c.awoken_ = true;
        c.Awake();
        // Awake can run code that disables, destroys or deactivates, so all three are tested again
        // before enabling.
        if (c.enabled() && !c.destroyed_ && activeInHierarchy())
            world_->RunEnable(c);
    }
}

int GameObject::ComponentIndex(const Component& component) const {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == &component)
            return static_cast<int>(i);
    return -1;
}

}  // namespace engine
