/*
 * Sets the field of view of the camera on the same object from the screen size as the component
 * awakes.
 */
#include "game/phases/camera/ResolutionHandler.h"

#include "engine/core/World.h"
#include "game/phases/camera/ResolutionFieldOfView.h"

namespace Orlath::UI::Camera {

RAGMERGE_REGISTER_COMPONENT(ResolutionHandler)

void ResolutionHandler::Awake() {
    _camera = GetComponent<engine::Camera>();
    SetFieldOfView();
}

void ResolutionHandler::SetFieldOfView() {
    if (!_camera)
        return;
    // No answer for this screen shape leaves the camera's own value in place.
    if (auto fov = FieldOfViewForScreen(world().screenSize()))
        _camera->fieldOfView = *fov;
}

}  // namespace Orlath::UI::Camera
