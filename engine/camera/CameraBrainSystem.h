#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class Camera;
class VirtualCamera;
class CameraBlendBrain;

// Ticks every active and enabled CameraBlendBrain after the LateUpdates, and keeps the world's
// cameras, virtual cameras and brains in creation order for lookups. Components register
// themselves; nobody needs to create this system by hand.
class CameraBrainSystem : public WorldSystem {
public:
    explicit CameraBrainSystem(World& world) : WorldSystem(world) {}

    void AfterLateUpdate() override;

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }
    const std::vector<CameraBlendBrain*>& brains() const { return brains_; }

    // Internal to engine/camera.
    void Register(Camera& c) { cameras_.push_back(&c); }
    void Unregister(Camera& c);
    void Register(VirtualCamera& c) { virtualCameras_.push_back(&c); }
    void Unregister(VirtualCamera& c);
    void Register(CameraBlendBrain& b) { brains_.push_back(&b); }
    void Unregister(CameraBlendBrain& b);
    std::uint64_t NextStamp() { return ++stamp_; }

private:
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> virtualCameras_;
    std::vector<CameraBlendBrain*> brains_;
    std::vector<CameraBlendBrain*> brainsWalked_;  // reused: a frame allocates nothing
    std::uint64_t stamp_ = 0;
};

}  // namespace engine
