#pragma once

#include "engine/core/Event.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/combat/DamageStruct.h"

class Health;

// Plays its pack on every hit the fighter takes, the killing one included.
class CharacterHitSound final : public engine::Behaviour {
    RAGMERGE_TYPE(CharacterHitSound)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    engine::Ref<Health> health;
    std::string sound = "CharacterHit";

private:
    engine::ScopedConnections healthEvents_;
    void OnHit(DamageStruct damage);
};
