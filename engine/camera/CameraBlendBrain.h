#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// Drives its own transform (and the Camera beside it, if any) from the live virtual camera,
// once per frame after the LateUpdates (CameraBrainSystem). The first live camera is cut to;
// each later change blends from the pose the brain shows at that moment to the new camera's
// current pose over defaultBlendSeconds with a smooth ease in-out (3t^2 - 2t^3), following the
// target while it moves. A change in the middle of a blend starts the new blend from the
// mid-blend pose. With no live camera the brain leaves the transform alone (and the next live
// camera is blended to from there). A blend time of 0 or less cuts.
class CameraBlendBrain : public Behaviour {
    RAGMERGE_TYPE(CameraBlendBrain)
public:
    float defaultBlendSeconds = 2.0f;
    // Blend on unscaled time (pauses do not stop the camera).
    bool ignoreTimeScale = false;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    // 0 at the start of the current blend, 1 when it has finished (1 when not blending).
    float BlendProgress() const;

    // One brain step with the given delta; CameraBrainSystem calls it with the frame's delta.
    void ManualUpdate(float deltaTime);

    // The highest-priority active and enabled virtual camera of the world, or null.
    static VirtualCamera* FindLiveCamera(World& world);

private:
    void Apply(const glm::vec3& position, const glm::quat& rotation, float fov);

    Ref<VirtualCamera> live_;
    bool blending_ = false;
    bool hasShown_ = false;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    glm::vec3 fromPosition_{0.0f};
    glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float fromFov_ = 60.0f;
    float shownFov_ = 60.0f;
};

}  // namespace engine
