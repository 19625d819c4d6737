/*
 * Pops one pooled effect at the contact point of a collision, choosing between two effects by the
 * layer of the object struck. The burst_ flag then holds back further contacts until the component
 * is enabled again. Pool places claimed at creation are given back at destruction.
 */
#include "game/effects/ImpactBurst.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/effects/EffectDynamic.h"

RAGMERGE_REGISTER_COMPONENT(ImpactBurst)

namespace {

bool IsFighterLayer(engine::World& world, int layer) {
    const int fighters = world.layers().NameToLayer("Fighters");
    const int dead = world.layers().NameToLayer("DeadFighters");
    // The test for a negative layer keeps a failed name lookup that yields a negative number from
    // matching an equally negative layer.
    return layer >= 0 && (layer == fighters || layer == dead);
}

}  // namespace

void ImpactBurst::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, fighterEffect);
    FIELD(v, groundEffect);
}

void ImpactBurst::Awake() {
    PoolManager* pool = PoolManager::Default();
    if (pool == nullptr || gameObject().isTemplate())
        return;
    pool->Reserve(fighterEffect.Get(), 1);
    pool->Reserve(groundEffect.Get(), 1);
    // Remembers that Awake got as far as reserving, so OnDestroy gives back nothing for a template
    // or when there was no pool.
    reserved_ = true;
}

void ImpactBurst::OnDestroy() {
    if (!reserved_)
        return;
    if (PoolManager* pool = PoolManager::Default()) {
        pool->Unreserve(fighterEffect.Get(), 1);
        pool->Unreserve(groundEffect.Get(), 1);
    }
    reserved_ = false;
}

void ImpactBurst::OnEnable() {
    burst_ = false;
}

void ImpactBurst::OnCollisionEnter(const engine::Collision& collision) {
    if (burst_ || gameObject().isTemplate())
        return;
    const engine::GameObject* other =
        collision.collider != nullptr ? &collision.collider->gameObject() : collision.gameObject;
    const bool fighter = other != nullptr && IsFighterLayer(world(), other->layer());
    EffectDynamic* effect = fighter ? fighterEffect.Get() : groundEffect.Get();
    PoolManager* pool = PoolManager::Default();
    if (effect == nullptr || pool == nullptr)
        return;
    // Set only once an effect and a pool are found, so a contact that could show nothing does not
    // use up the flight's burst.
    burst_ = true;
    pool->Pop(effect, collision.point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true);
}
