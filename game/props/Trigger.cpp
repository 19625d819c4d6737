/*
 * Passes an entering collider first to OnExecute's listeners, then to the subclass's Execute().
 */
#include "game/props/Trigger.h"

#include "engine/core/GameObject.h"

void Trigger::Awake() {
    trigger = GetComponentInChildren<engine::Collider>(true);
}

void Trigger::OnTriggerEnter(engine::Collider& other) {
    OnExecute.Invoke(other);
    Execute(other);
}
