#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// A pose and a lens the brain can make live. The pose is its transform's world pose. The
// highest priority among the active and enabled virtual cameras is live; on a tie the one
// enabled or given a new priority most recently wins.
class VirtualCamera : public Behaviour {
    RAGMERGE_TYPE(VirtualCamera)
public:
    int priority = 10;
    float fieldOfView = 60.0f;  // vertical, degrees

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    int Priority() const { return priority; }
    // A changed value also makes this the most recent camera for tie-breaks; the same value
    // changes nothing.
    void SetPriority(int value);

    // Larger = more recently enabled or re-prioritised.
    std::uint64_t activationStamp() const { return stamp_; }

private:
    std::uint64_t stamp_ = 0;
};

}  // namespace engine
