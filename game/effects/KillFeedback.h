#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/combat/DamageStruct.h"

class BattlefieldArea;
class Character;
class EffectDynamic;

// What a kill looks like beyond the ragdoll falling: a strong burst at the fallen fighter and,
// unless the player turned it off, a short shake of the picture. Sits on a level root and
// listens to every battlefield below it.
class KillFeedback final : public engine::Behaviour {
    RAGMERGE_TYPE(KillFeedback)
public:
    engine::Ref<EffectDynamic> killEffect;
    // Metres the cameras move at the start of a shake, and its game-seconds length.
    float shakeAmplitude = 0.12f;
    float shakeDuration = 0.3f;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    // Starts a shake of the cameras unless the player turned shaking off.
    void Shake();

private:
    void OnDeath(Character* character, DamageStruct ds);
    engine::Transform* Rig() const;

    engine::ScopedConnections deaths_;
    float shakeLeft_ = 0.0f;
    // Where the cameras stand when not shaken; they return exactly there.
    glm::vec3 rest_{0.0f};
    bool shaking_ = false;
};
