/*
 * Moves its object's transform, and the Camera beside it if there is one, to follow the virtual
 * camera that FindLiveCamera picks. ManualUpdate compares that pick with the last one, starts or
 * advances a blend, and hands the resulting pose to Apply. Apply also records what was shown,
 * which decides whether the next change cuts or blends and from which field of view.
 */
#include "engine/camera/CameraBlendBrain.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrainSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(CameraBlendBrain)

void CameraBlendBrain::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, defaultBlendSeconds);
    FIELD(v, ignoreTimeScale);
}

void CameraBlendBrain::Awake() {
    world().GetSystem<CameraBrainSystem>().Register(*this);
}

void CameraBlendBrain::OnDestroy() {
    if (auto* system = world().FindSystem<CameraBrainSystem>())
        system->Unregister(*this);
}

float CameraBlendBrain::BlendProgress() const {
    // This is the linear share of time, not the eased weight ManualUpdate applies: a quarter of
    // the way through it returns 0.25.
    if (!blending_ || blendDuration_ <= 0.0f)
        return 1.0f;
    return std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
}

VirtualCamera* CameraBlendBrain::FindLiveCamera(World& world) {
    auto* system = world.FindSystem<CameraBrainSystem>();
    if (system == nullptr)
        return nullptr;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* vc : system->virtualCameras()) {
        if (!vc->isActiveAndEnabled())
            continue;
        // On equal priority the larger activation stamp wins: with priority 10 on both, stamp 5
        // beats stamp 3. If the stamps match too, the earlier entry in the list stays.
        if (best == nullptr || vc->priority > best->priority ||
            (vc->priority == best->priority && vc->activationStamp() > best->activationStamp()))
            best = vc;
    }
    return best;
}

void CameraBlendBrain::ManualUpdate(float deltaTime) {
    VirtualCamera* target = FindLiveCamera(world());
    if (target == nullptr) {
        // Forgetting the live camera makes its return count as a change. hasShown_ stays set, so
        // that return blends instead of cutting.
        live_ = nullptr;
        blending_ = false;
        return;
    }
    if (target != live_.Get()) {
        live_ = target;
        if (hasShown_ && defaultBlendSeconds > 0.0f) {
            // From what is on screen now, so a change mid-blend does not jump.
            fromPosition_ = transform().position();
            fromRotation_ = transform().rotation();
            auto* cam = GetComponent<Camera>();
            fromFov_ = cam != nullptr ? cam->fieldOfView : shownFov_;
            blending_ = true;
            blendElapsed_ = 0.0f;
            blendDuration_ = defaultBlendSeconds;
        } else {
            blending_ = false;
        }
    } else if (blending_) {
        // Only steps after the change add time, so the step that starts a blend still shows the
        // old pose. Once the duration is reached, the target's exact pose is applied below.
        blendElapsed_ += std::max(0.0f, deltaTime);
        if (blendElapsed_ >= blendDuration_)
            blending_ = false;
    }

    const glm::vec3 toPosition = target->transform().position();
    const glm::quat toRotation = target->transform().rotation();
    if (!blending_) {
        Apply(toPosition, toRotation, target->fieldOfView);
        return;
    }
    // The duration is above 0 here, because a blend only starts with a positive
    // defaultBlendSeconds. After 0.5 of 2 seconds, t is 0.25 and e is 0.0625 * 2.5 = 0.15625.
    const float t = std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
    const float e = t * t * (3.0f - 2.0f * t);
    Apply(LerpUnclamped(fromPosition_, toPosition, e), Lerp(fromRotation_, toRotation, e),
          LerpUnclamped(fromFov_, target->fieldOfView, e));
}

void CameraBlendBrain::Apply(const glm::vec3& position, const glm::quat& rotation, float fov) {
    transform().SetPositionAndRotation(position, rotation);
    if (auto* cam = GetComponent<Camera>())
        cam->fieldOfView = fov;
    // Kept for brains without a Camera, whose next blend has no other field of view to start from.
    shownFov_ = fov;
    hasShown_ = true;
}

}  // namespace engine
