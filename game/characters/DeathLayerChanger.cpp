/*
 * Moves a fighter's object tree to another layer when its health reports a death, and back when
 * the component is disabled. Awake stores only the root's layer, so the way back gives that one
 * layer to every descendant.
 */
#include "game/characters/DeathLayerChanger.h"

#include "engine/core/GameObject.h"
#include "game/combat/Health.h"

RAGMERGE_REGISTER_COMPONENT(DeathLayerChanger)

void DeathLayerChanger::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, targetLayer);
}

void DeathLayerChanger::Awake() {
    health = GetComponent<::Health>();
    initLayer = gameObject().layer();
    if (health)
        death_ = health->OnDeath.Connect(this, &DeathLayerChanger::OnDeath);
}

void DeathLayerChanger::OnDeath(DamageStruct ds) {
    SetLayerRecursive(gameObject(), targetLayer);
}

void DeathLayerChanger::OnDisable() {
    SetLayerRecursive(gameObject(), initLayer);
}

void DeathLayerChanger::SetLayerRecursive(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.transform().children())
        SetLayerRecursive(child->gameObject(), layer);
}
