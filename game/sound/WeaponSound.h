#pragma once

#include "engine/core/Event.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Weapon;

// Plays the weapon's shot pack whenever a shot leaves it; without a pack name, nothing.
class WeaponSound final : public engine::Behaviour {
    RAGMERGE_TYPE(WeaponSound)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    engine::Ref<Weapon> weapon;
    std::string sound;

private:
    engine::ScopedConnection shot_;
    void OnShoot();
};
