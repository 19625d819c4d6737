/*
 * Steps the registered camera brains once per call, after the LateUpdates, giving each the scaled
 * or unscaled frame time it asks for, and removes cameras, virtual cameras and brains from the
 * lists when they unregister.
 */
#include "engine/camera/CameraBrainSystem.h"

#include <algorithm>

#include "engine/camera/CameraBlendBrain.h"
#include "engine/core/World.h"

namespace engine {

void CameraBrainSystem::AfterLateUpdate() {
    // A brain's step may enable or destroy cameras; walk a copy and re-check membership.
    std::vector<CameraBlendBrain*>& brains = brainsWalked_;
    brains.assign(brains_.begin(), brains_.end());
    for (CameraBlendBrain* brain : brains) {
        // Compares addresses only and comes before any use of brain, which may have been destroyed
        // by an earlier step. Brains registered during the walk wait for the next call.
        if (std::find(brains_.begin(), brains_.end(), brain) == brains_.end())
            continue;
        if (!brain->isActiveAndEnabled())
            continue;
        const Time& t = world().time();
        brain->ManualUpdate(brain->ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime);
    }
}

void CameraBrainSystem::Unregister(Camera& c) {
    std::erase(cameras_, &c);
}
void CameraBrainSystem::Unregister(VirtualCamera& c) {
    std::erase(virtualCameras_, &c);
}
void CameraBrainSystem::Unregister(CameraBlendBrain& b) {
    std::erase(brains_, &b);
}

}  // namespace engine
