/*
 * Gives components short ways to their object's transform and world, and hands enabling and
 * coroutines on to the world.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}

World& Component::world() const {
    return gameObject_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabledCalled_ && !destroyed_;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // The new flag is stored in any case, but no hook runs for a component that is destroyed, has
    // not woken or sits on an inactive object.
    if (destroyed_ || !awoken_ || !gameObject().activeInHierarchy())
        return;
    if (enabled) {
        world().RunEnable(*this);
    } else {
        world().RunDisable(*this);
    }
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine coroutine) {
    return world().StartCoroutine(*this, std::move(coroutine));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
    world().StopCoroutine(handle);
}

void Behaviour::StopAllCoroutines() {
    world().StopCoroutinesOf(*this);
}

}  // namespace engine
