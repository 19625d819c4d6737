/*
 * Keeps a camera registered with the CameraBrainSystem from Awake to OnDestroy, and draws a new
 * stamp from that system when the camera is enabled or its priority really changes.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraBrainSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(VirtualCamera)

void VirtualCamera::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, priority);
    FIELD(v, fieldOfView);
}

void VirtualCamera::Awake() {
    world().GetSystem<CameraBrainSystem>().Register(*this);
}

void VirtualCamera::OnEnable() {
    stamp_ = world().GetSystem<CameraBrainSystem>().NextStamp();
}

void VirtualCamera::OnDestroy() {
    // FindSystem's result is tested for null, so without a system the unregistering is simply
    // skipped.
    if (auto* system = world().FindSystem<CameraBrainSystem>())
        system->Unregister(*this);
}

void VirtualCamera::SetPriority(int value) {
    if (value == priority)
        return;
    priority = value;
    // Objects that never woke are not registered yet; their stamp comes with OnEnable.
    if (awoken())
        stamp_ = world().GetSystem<CameraBrainSystem>().NextStamp();
}

}  // namespace engine
