#include "game/props/BarrierActivator.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Orlath::BarrierTransitions {

RAGMERGE_REGISTER_COMPONENT(BarrierActivator)

void BarrierActivator::OnTriggerEnter(engine::Collider& other) {
    if (!_isActive)
        return;
    engine::Rigidbody* body = other.attachedRigidbody();
    if (body == nullptr || !body->gameObject().CompareTag(kPlayerTag))
        return;
    // Cleared first: a handler that moves a body into the volume again must not refire it.
    _isActive = false;
    onTriggered.Invoke();
}

}  // namespace Orlath::BarrierTransitions
