#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Orlath::UI::Camera {

// Adapts the field of view of the ordinary camera on its object to tall phone screens, once at
// creation.
class ResolutionHandler final : public engine::Behaviour {
    RAGMERGE_TYPE(ResolutionHandler)
public:
    void Awake() override;

private:
    void SetFieldOfView();

    engine::Ref<engine::Camera> _camera;
};

}  // namespace Orlath::UI::Camera
