#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Orlath::UI::Camera {

// Adapts the lens of the virtual camera on its object to tall phone screens, once at creation.
class VirtualCameraResolutionHandler final : public engine::Behaviour {
    RAGMERGE_TYPE(VirtualCameraResolutionHandler)
public:
    void Awake() override;

private:
    void SetFieldOfView();

    engine::Ref<engine::VirtualCamera> _camera;
};

}  // namespace Orlath::UI::Camera
