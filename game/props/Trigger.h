#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

// A trigger volume that reports every rigid body entering it. The volume is the first collider
// on this object or its children.
class Trigger : public engine::Behaviour {
public:
    engine::Ref<engine::Collider> trigger;
    engine::Event<engine::Collider&> OnExecute;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    virtual void Execute(engine::Collider& other) = 0;
};
