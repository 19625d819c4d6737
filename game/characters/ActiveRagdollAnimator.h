#pragma once

#include "engine/core/Event.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/characters/ActiveRagdollAnimationAsset.h"
#include "game/combat/DamageStruct.h"
#include "game/combat/HealStruct.h"

class ActiveRagdoll;
class Health;

// One named animation of an animator.
struct ActiveRagdollAnimatorAnimationStruct {
    std::string name;
    engine::Ref<ActiveRagdollAnimationAsset> animation;

    void Fields(engine::FieldVisitor& v);
};

// Plays ragdoll keyframe animations by name (any case) after the per-frame updates. The first
// entry of `animations` is the default: non-looping animations fall back to it, and every
// disable (death, pooling) resets to it at time 0. Stops at death, restarts at resurrection.
class ActiveRagdollAnimator final : public engine::Behaviour {
    RAGMERGE_TYPE(ActiveRagdollAnimator)
public:
    engine::Ref<::ActiveRagdoll> ragdoll;
    engine::Ref<::Health> health;
    std::vector<ActiveRagdollAnimatorAnimationStruct> animations;
    float time = 0.0f;
    // Index of the next keyframe of `current` to apply.
    int currentKeyframe = 0;
    std::unordered_map<std::string, engine::Ref<ActiveRagdollAnimationAsset>> animationMap;
    engine::Ref<ActiveRagdollAnimationAsset> start;
    engine::Ref<ActiveRagdollAnimationAsset> current;

    void Fields(engine::FieldVisitor& v) override;

    // Restarts the named animation (even the one playing); an unknown name changes nothing.
    void Play(const std::string& animationName);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::ScopedConnections healthEvents_;
    void ApplyKeyframe(const ActiveRagdollAnimationKeyframe& keyframe);
    void ResetToStart();
    void OnDeath(DamageStruct ds);
    void OnResurrect(HealStruct hs);
};
