#pragma once

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBlendBrain.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Orlath::UI::Camera {

// The rendering camera and its blending brain, as the game sees them. Its transform is the
// rendering camera's.
class CameraBrain final : public engine::Behaviour {
    RAGMERGE_TYPE(CameraBrain)
public:
    static CameraBrain* Default() { return default_.Get(); }

    void Fields(engine::FieldVisitor& v) override;
    // Remembers the brain's blend time as found now.
    void Awake() override;

    engine::CameraBlendBrain* Brain() const { return brain.Get(); }
    engine::Camera* Camera() const { return cam.Get(); }

    // Seconds.
    void SetBlendTime(float time);
    // Back to the blend time found at creation.
    void DefaultBlendTime();

    float defaultBlendTime = 0.0f;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::CameraBlendBrain> brain;

private:
    static inline engine::Ref<CameraBrain> default_;
};

}  // namespace Orlath::UI::Camera
