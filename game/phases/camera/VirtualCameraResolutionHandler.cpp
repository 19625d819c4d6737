/*
 * Sets the lens of the virtual camera on the same object from the screen size at Awake; later size
 * changes are not followed.
 */
#include "game/phases/camera/VirtualCameraResolutionHandler.h"

#include "engine/core/World.h"
#include "game/phases/camera/ResolutionFieldOfView.h"

namespace Orlath::UI::Camera {

RAGMERGE_REGISTER_COMPONENT(VirtualCameraResolutionHandler)

void VirtualCameraResolutionHandler::Awake() {
    _camera = GetComponent<engine::VirtualCamera>();
    SetFieldOfView();
}

void VirtualCameraResolutionHandler::SetFieldOfView() {
    if (!_camera)
        return;
    // An unmatched screen shape keeps the lens as authored.
    if (auto fov = FieldOfViewForScreen(world().screenSize()))
        _camera->fieldOfView = *fov;
}

}  // namespace Orlath::UI::Camera
