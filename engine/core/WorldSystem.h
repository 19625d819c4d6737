#pragma once

namespace engine {

class World;

// A world-wide service ticked by the frame loop (physics, camera brain, rendering, input).
// Created on first use by World::GetSystem and owned by the world; hooks run in creation order.
class WorldSystem {
public:
    explicit WorldSystem(World& world) : world_(world) {}
    virtual ~WorldSystem() = default;

    // One physics step, after the FixedUpdates and the physics-step tweens.
    virtual void FixedStep(float fixedDeltaTime) {}
    // After the LateUpdates (the camera brain's place).
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
    // Before the frame's pending Starts, with the frame's time already advanced.
    virtual void BeginFrame() {}

    World& world() const { return world_; }

private:
    World& world_;
};

}  // namespace engine
