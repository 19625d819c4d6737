/*
 * Answers a death reported by a battlefield below its object with a pooled effect at the
 * character's centre and a shake of the camera rig. A death only sets the time left to shake.
 * LateUpdate does the moving: it notes the rig's resting position on the first shaken frame,
 * offsets from it while time is left and then writes it back, as OnDisable does when it cuts a
 * shake short.
 */
#include "game/effects/KillFeedback.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/PerlinNoise.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/effects/EffectDynamic.h"
#include "game/settings/ScreenShakeSetting.h"

RAGMERGE_REGISTER_COMPONENT(KillFeedback)

namespace {

// The scene object that carries every virtual camera: moving it moves whichever one is live,
// and the brain follows.
constexpr const char* kCameraRig = "VirtualCameras";

}  // namespace

void KillFeedback::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, killEffect);
    FIELD(v, shakeAmplitude);
    FIELD(v, shakeDuration);
}

void KillFeedback::Awake() {
    std::vector<BattlefieldArea*> areas;
    gameObject().GetComponentsInChildren(areas, true);
    for (BattlefieldArea* area : areas) {
        deaths_ += area->OnDeath.Connect(this, &KillFeedback::OnDeath);
    }
}

engine::Transform* KillFeedback::Rig() const {
    engine::GameObject* rig = world().Find(kCameraRig);
    return rig != nullptr ? &rig->transform() : nullptr;
}

void KillFeedback::OnDeath(Character* character, DamageStruct) {
    if (character == nullptr || gameObject().isTemplate())
        return;
    if (killEffect)
        if (PoolManager* pool = PoolManager::Default())
            pool->Pop(killEffect.Get(), character->Center(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                      true);
    Shake();
}

void KillFeedback::Shake() {
    // A death during a shake sets the time back to the full length instead of adding to it.
    // Refusing a length of zero also keeps LateUpdate from dividing by it.
    if (ScreenShakeSetting::On() && shakeDuration > 0.0f)
        shakeLeft_ = shakeDuration;
}

void KillFeedback::LateUpdate() {
    if (!shaking_ && shakeLeft_ <= 0.0f)
        return;
    engine::Transform* rig = Rig();
    if (rig == nullptr)
        return;
    if (!shaking_) {
        // Read only when no shake is running; read in the middle of one, it would store a
        // displaced position and the rig would drift.
        rest_ = rig->localPosition();
        shaking_ = true;
    }
    shakeLeft_ = std::max(0.0f, shakeLeft_ - world().time().deltaTime);
    if (shakeLeft_ <= 0.0f) {
        rig->SetLocalPosition(rest_);
        shaking_ = false;
        return;
    }
    // Fades in a straight line with the time left: 0.12 m over 0.3 s gives 0.06 m when 0.15 s
    // remain.
    const float strength = shakeAmplitude * shakeLeft_ / shakeDuration;
    // Noise over time rather than the world's random numbers, so a shake never changes a battle.
    const float t = static_cast<float>(world().time().timeExact) * 30.0f;
    const glm::vec3 offset(engine::PerlinNoise(t, 0.5f) - 0.5f, engine::PerlinNoise(0.5f, t) - 0.5f,
                           0.0f);
    rig->SetLocalPosition(rest_ + offset * (2.0f * strength));
}

void KillFeedback::OnDisable() {
    shakeLeft_ = 0.0f;
    if (shaking_)
        if (engine::Transform* rig = Rig())
            rig->SetLocalPosition(rest_);
    shaking_ = false;
}
