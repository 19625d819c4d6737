#pragma once

#include <optional>

#include "app/AppOptions.h"

namespace engine {
class World;
}

namespace ragmerge {

// --pause-at: opens the battle's pause once the game time has come and a battle runs.
struct PauseAt {
    std::optional<double> at;
    bool asked = false;
    int frames = -1;  // frames run since the game paused; -1 before

    void Check(const engine::World& world);
    // A paused headless run would never reach its game time: it ends a few frames on instead.
    bool LastFrame() const { return frames >= 0 && frames + 1 >= kPausedFramesShown; }
    bool Over() const { return frames >= kPausedFramesShown; }
};

}  // namespace ragmerge
