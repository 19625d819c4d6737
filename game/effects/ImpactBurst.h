#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class EffectDynamic;

// A burst where a projectile strikes: sparks on a fighter, dust on anything else (ground,
// boards, barriers). Once per flight; the projectile's next flight may burst again.
class ImpactBurst final : public engine::Behaviour {
    RAGMERGE_TYPE(ImpactBurst)
public:
    engine::Ref<EffectDynamic> fighterEffect;
    engine::Ref<EffectDynamic> groundEffect;

    void Fields(engine::FieldVisitor& v) override;
    // Reserves one burst of each kind per projectile made, at the projectile's making.
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool burst_ = false;
    bool reserved_ = false;
};
