/*
 * Runs a timed effect: Pop starts the actions and sets a deadline, and LateUpdate sends the effect
 * back once game time reaches it. The pool then calls Push, which stops the actions.
 */
#include "game/effects/EffectDynamic.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/effects/EffectDynamicAction.h"

RAGMERGE_REGISTER_COMPONENT(EffectDynamic)

void EffectDynamic::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, specifier);
    FIELD(v, timeToPush);
    FIELD(v, actions);
}

const std::string& EffectDynamic::PoolTag() const {
    // Built on first use and again if the specifier changes. The type name comes first, so
    // different effect classes with the same specifier get separate pools.
    if (poolTag_.empty() || poolTagSpecifier_ != specifier) {
        poolTagSpecifier_ = specifier;
        poolTag_ = GetType().name + specifier;
    }
    return poolTag_;
}

void EffectDynamic::SetPosition(const glm::vec3& position) {
    transform().SetPosition(position);
}

void EffectDynamic::SetRotation(const glm::quat& rotation) {
    transform().SetRotation(rotation);
}

void EffectDynamic::Start() {
    // Gives an effect that was never popped a deadline too.
    nextPush = world().time().time + timeToPush;
}

void EffectDynamic::LateUpdate() {
    if (world().time().time < nextPush)
        return;
    if (PoolManager* pool = PoolManager::Default()) {
        // Passing true creates the pool if this tag has none yet.
        pool->Push(this, true);
    } else {
        // Outside a pool the effect still ends: stopped and hidden.
        Push();
        gameObject().SetActive(false);
    }
}

void EffectDynamic::Pop() {
    for (const engine::Ref<EffectDynamicAction>& action : actions)
        if (action)
            action->Execute();
    nextPush = world().time().time + timeToPush;
}

void EffectDynamic::Push() {
    for (const engine::Ref<EffectDynamicAction>& action : actions)
        if (action)
            action->Stop();
}
