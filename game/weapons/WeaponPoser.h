#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Weapon;

// Puts the weapon's visible models into the fighter's hands once, and hides them for a moment
// after each shot, so that what was thrown is gone from the hand until it shows again.
class WeaponPoser : public engine::Behaviour {
    RAGMERGE_TYPE(WeaponPoser)
public:
    enum class WeaponPartPos : std::int32_t { none = 0, left = 1, right = 2 };

    engine::Ref<::Weapon> weapon;
    bool hasModel = false;
    engine::Ref<engine::Transform> weaponModel;
    WeaponPartPos weaponModelPos = WeaponPartPos::none;
    bool hideWeaponModelOnShoot = false;
    bool hasAmmoModel = false;
    engine::Ref<engine::Transform> weaponAmmoModel;
    WeaponPartPos weaponAmmoModelPos = WeaponPartPos::none;
    bool hideWeaponModelAmmoOnShoot = false;
    float timeToShowHidenModel = 1.0f;
    float nextShow = 0.0f;

    void Fields(engine::FieldVisitor& v) override;

    void Awake() override;
    void LateUpdate() override;
    // Covers the pool deactivating the fighter: it always comes back holding its models.
    void OnDisable() override;

private:
    void OnHandsSet(engine::Transform* left, engine::Transform* right);
    void OnShoot();
    void ShowHidden();

    engine::ScopedConnections weaponEvents_;
};

RAGMERGE_ENUM(WeaponPoser::WeaponPartPos, {"none", 0}, {"left", 1}, {"right", 2})
