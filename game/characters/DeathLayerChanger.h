#pragma once

#include "engine/core/Event.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/combat/DamageStruct.h"

class Health;

// Moves a dead fighter's whole object tree to `targetLayer`, and back to the layer it was
// created on when the fighter is deactivated (returned to the pool).
class DeathLayerChanger final : public engine::Behaviour {
    RAGMERGE_TYPE(DeathLayerChanger)
public:
    engine::Ref<::Health> health;
    int initLayer = 0;
    int targetLayer = 0;

    void Fields(engine::FieldVisitor& v) override;

    void Awake() override;
    void OnDisable() override;

private:
    engine::ScopedConnection death_;
    void OnDeath(DamageStruct ds);
    // This object first, then each child's subtree in order.
    static void SetLayerRecursive(engine::GameObject& object, int layer);
};
