#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Orlath::BarrierTransitions {

// A trigger volume (a trigger collider on this object) that fires once, when a rigid body tagged
// "Player" enters it; barriers that wait for it start then.
class BarrierActivator final : public engine::Behaviour {
    RAGMERGE_TYPE(BarrierActivator)
public:
    static constexpr const char* kPlayerTag = "Player";

    engine::Event<> onTriggered;

    bool IsActive() const { return _isActive; }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool _isActive = true;
};

}  // namespace Orlath::BarrierTransitions
