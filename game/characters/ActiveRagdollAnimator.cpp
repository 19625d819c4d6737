/*
 * Steps through timed keyframes and writes their limb offsets and flags into the ActiveRagdoll,
 * whose physics step pushes toward them. `current`, `time` and `currentKeyframe` form one playback
 * state: Play and ResetToStart set all three together, and LateUpdate advances them. Health events
 * switch the component off and on.
 */
#include "game/characters/ActiveRagdollAnimator.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/combat/Health.h"

RAGMERGE_REGISTER_COMPONENT(ActiveRagdollAnimator)

namespace {

std::string Lower(std::string text) {
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void ActiveRagdollAnimatorAnimationStruct::Fields(engine::FieldVisitor& v) {
    FIELD(v, name);
    FIELD(v, animation);
}

void ActiveRagdollAnimator::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, animations);
}

void ActiveRagdollAnimator::Awake() {
    ragdoll = GetComponentInParent<::ActiveRagdoll>();
    health = GetComponentInParent<::Health>();
    if (health) {
        healthEvents_ += health->OnDeath.Connect(this, &ActiveRagdollAnimator::OnDeath);
        healthEvents_ += health->OnResurrect.Connect(this, &ActiveRagdollAnimator::OnResurrect);
    }
    animationMap.clear();
    // Content gives distinct names; on a clash the first entry keeps the name.
    for (const ActiveRagdollAnimatorAnimationStruct& entry : animations)
        animationMap.emplace(Lower(entry.name), entry.animation);
    start =
        animations.empty() ? engine::Ref<ActiveRagdollAnimationAsset>() : animations[0].animation;
    ResetToStart();
}

void ActiveRagdollAnimator::Play(const std::string& animationName) {
    auto it = animationMap.find(Lower(animationName));
    if (it == animationMap.end())
        return;
    // A known name whose animation is unset also lands here; LateUpdate then does nothing until
    // another Play or a reset.
    current = it->second;
    time = 0.0f;
    currentKeyframe = 0;
}

void ActiveRagdollAnimator::LateUpdate() {
    const ActiveRagdollAnimationAsset* anim = current.Get();
    if (anim == nullptr)
        return;
    const int count = static_cast<int>(anim->keyframes.size());
    // Time is tested before it advances, so a keyframe at 0 applies on the first update. After a
    // long frame the due keyframes all apply in order, and the later ones win.
    while (currentKeyframe < count && time >= anim->keyframes[currentKeyframe].time) {
        ApplyKeyframe(anim->keyframes[currentKeyframe]);
        ++currentKeyframe;
    }
    time += world().time().deltaTime * anim->speed;
    // A run lasts until its last keyframe has applied, however long that takes.
    if (time >= anim->duration && currentKeyframe == count) {
        currentKeyframe = 0;
        if (anim->loop) {
            // Keeps the overshoot so loops do not drift: at duration 1, a time of 1.05 goes on
            // from 0.05.
            time -= anim->duration;
        } else {
            time = 0.0f;
            // A default that does not loop is its own successor, so it simply starts again.
            current = start;
        }
    }
}

void ActiveRagdollAnimator::ApplyKeyframe(const ActiveRagdollAnimationKeyframe& keyframe) {
    ::ActiveRagdoll* target = ragdoll.Get();
    if (target == nullptr)
        return;
    for (const ActiveRagdollAnimationPart& part : keyframe.parts) {
        target->SetLimbOffset(part.limb, part.offset);
        target->SetLimbActive(part.limb, part.active);
    }
}

// Only rewinds playback; offsets and flags already written to the ragdoll stay until a keyframe
// changes them.
void ActiveRagdollAnimator::ResetToStart() {
    current = start;
    time = 0.0f;
    currentKeyframe = 0;
}

void ActiveRagdollAnimator::OnDisable() {
    ResetToStart();
}

void ActiveRagdollAnimator::OnDeath(DamageStruct) {
    SetEnabled(false);
}

void ActiveRagdollAnimator::OnResurrect(HealStruct) {
    SetEnabled(true);
}
