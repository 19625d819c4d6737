#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

// A piece of behaviour or data on one game object. The hooks are called by the world as
// described here: Awake once when the object is first active in the hierarchy, OnEnable/OnDisable
// on every change of active-and-enabled, Start once before the first update, then the per-frame and
// per-step hooks while active and enabled, OnDestroy when it goes (if Awake ran).
class Component : public Object {
public:
    virtual ~Component() = default;

    virtual const TypeInfo& GetType() const = 0;
    // The editor fields, in their declared order; base classes first.
    virtual void Fields(FieldVisitor& visitor) {}
    // Called by the content loader once the fields are read: throws FieldProblem when the
    // values cannot work together (an empty list the type needs, a missing reference).
    virtual void CheckContent() const {}
    // Called once the whole file is built and its references resolved: throws FieldProblem when
    // what the component points at cannot work (a board missing, a level that cannot end).
    virtual void CheckLinks() const {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    // Plain components are always enabled; behaviours can be switched off.
    virtual bool enabled() const { return true; }
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Unoverridden per-frame hooks mark themselves so the world stops calling them.
    virtual void Update() { skip_ |= kSkipUpdate; }
    virtual void LateUpdate() { skip_ |= kSkipLateUpdate; }
    virtual void FixedUpdate() { skip_ |= kSkipFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;

    static constexpr std::uint8_t kSkipUpdate = 1;
    static constexpr std::uint8_t kSkipLateUpdate = 2;
    static constexpr std::uint8_t kSkipFixedUpdate = 4;

    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable yet
    bool destroyed_ = false;
    std::uint8_t skip_ = 0;
};

// A component that can be enabled and disabled, and that can run coroutines.
class Behaviour : public Component {
public:
    bool enabled() const override { return enabled_; }
    void SetEnabled(bool enabled);

    // Runs the coroutine's body up to its first wait now; it then resumes once per frame after
    // the updates until it ends, is stopped, the object is deactivated or this is destroyed.
    CoroutineHandle StartCoroutine(Coroutine coroutine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

private:
    bool enabled_ = true;
};

}  // namespace engine
