/*
 * Switches between the virtual cameras of the four phases by changing their priorities. Awake
 * copies the camera fields into a map keyed by state, and both the lookup and the state change
 * read that map, so the fields have to be set before Awake.
 */
#include "game/phases/camera/CameraSystem.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace Orlath::UI::Camera {

RAGMERGE_REGISTER_COMPONENT(CameraSystem)

void CameraSystem::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, _startCamera);
    FIELD(v, _processCamera);
    FIELD(v, _winCamera);
    FIELD(v, _failCamera);
}

void CameraSystem::Awake() {
    default_ = this;
    _stateToCamera = {{CameraState::Start, _startCamera},
                      {CameraState::Process, _processCamera},
                      {CameraState::Win, _winCamera},
                      {CameraState::Fail, _failCamera}};
    for (const auto& [state, camera] : _stateToCamera) {
        // A missing camera is reported but tolerated: its lookup gives null and a state change
        // skips it.
        if (!camera)
            engine::LogError("CameraSystem '" + gameObject().name() +
                             "': no virtual camera set for state " +
                             std::to_string(static_cast<int>(state)));
    }
}

engine::VirtualCamera* CameraSystem::operator[](CameraState state) const {
    auto it = _stateToCamera.find(state);
    return it == _stateToCamera.end() ? nullptr : it->second.Get();
}

void CameraSystem::SetCurentState(CameraState value) {
    if (value == _curentState)
        return;
    const CameraState previous = _curentState;
    // The new camera is raised before the old one is lowered, so the two are never both at 0 in
    // between.
    if (engine::VirtualCamera* next = (*this)[value])
        next->SetPriority(1);
    if (engine::VirtualCamera* current = (*this)[previous])
        current->SetPriority(0);
    // Handlers run before the field changes, so CurentState() still gives the previous state
    // inside them.
    OnStateChanged.Invoke(previous, value);
    _curentState = value;
}

}  // namespace Orlath::UI::Camera
