/*
 * Defines the scene node and the component searches that run over it. A node owns its components
 * in the order they were added, and the searches walk that list and then the transform tree.
 * Components marked as destroyed can still sit in the list, so the searches skip them. Template
 * nodes are never active, yet searches treat them as if they were, so loaded prefabs can be
 * queried. The short forms on Component are defined at the end because they need the complete
 * GameObject type.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

// A named node of the scene: a transform, ordered components, a layer, a tag and an active flag.
// Owned by its world; create through World::CreateGameObject or Instantiate.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor; templates are never active in the hierarchy.
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // Template objects (loaded prefabs) never wake and never run.
    bool isTemplate() const { return template_; }

    // Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T>
    T* AddComponent() {
        // T needs a default constructor. The raw pointer is taken before ownership moves into the
        // object, so the caller gets a pointer it must not delete.
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    // The component must not be null, because attaching dereferences it at once.
    Component* AddComponent(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }

    // Returns the first match in the order of adding. The dynamic_cast lets T be a base class or
    // interface as well as the exact type.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_)
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    // Appends to `out` without clearing it, which is what lets the search through children gather
    // everything in one vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (c->destroyed_)
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // The raw list, including components already marked as destroyed; callers have to skip those
    // themselves.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    int ComponentIndex(const Component& component) const;

private:
    friend class World;
    friend class Transform;
    friend class Behaviour;

    void AttachComponent(std::unique_ptr<Component> component);
    // Called with the state measured before the move, since the old parent chain can no longer be
    // walked afterwards.
    void OnParentChanged(bool wasActiveInHierarchy);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool template_ = false;
    bool destroying_ = false;
    // Declared before components_, so it is destroyed after them and still exists while the
    // components' destructors run.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t worldIndex_ = 0;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive node ends the search of its whole branch, as everything below it is inactive
    // too.
    if (!includeInactive && !activeInHierarchy() && !template_)
        return nullptr;
    // Own components come before those of the children, and each child's branch is finished before
    // the next child starts.
    if (auto* found = GetComponent<T>())
        return found;
    for (Transform* child : transform_.children()) {
        if (auto* found = child->gameObject().GetComponentInChildren<T>(includeInactive))
            return found;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy() && !template_)
        return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children())
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        const GameObject& go = t->gameObject();
        // Skips this node but keeps climbing, because the parent of an inactive node may be
        // active. With an inactive child under an active parent, the search passes over the child
        // and can still find T on the parent.
        if (!includeInactive && !go.activeInHierarchy() && !go.template_)
            continue;
        if (auto* found = go.GetComponent<T>())
            return found;
    }
    return nullptr;
}

// These forwards use gameObject_ unchecked. AttachComponent sets it, so they must not be called
// from a component's constructor.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    gameObject_->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
