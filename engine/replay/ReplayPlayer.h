#pragma once

#include <cstddef>
#include <functional>

#include "engine/replay/ReplayLog.h"

namespace engine {

class World;

// Feeds a replay's events to a world, frame by frame, in the order they were recorded: before
// the game's per-frame hook (BeforeHook), through it (HookCall: the scripted player's own calls,
// answered by the recorded ones) and after it (AfterHook). Pointer calls go to the world's input
// driver; keys, pauses and screen sizes to the app's handlers.
class ReplayPlayer {
public:
    struct Handlers {
        std::function<void(int key)> key;
        std::function<void()> pause;
        std::function<void(glm::ivec2 size)> screenSize;
    };

    ReplayPlayer(World& world, const Replay& replay, Handlers handlers);

    void BeforeHook();
    // Applies the next recorded call of the hook in place of `intended`; a call that differs
    // from the recorded one, or one the recording lacks, counts as a divergence.
    void HookCall(const PointerCall& intended);
    void AfterHook();

    float Delta() const;
    // Frames to run; the world's frame count when done.
    int FrameCount() const { return replay_.FrameCount(); }
    bool Done() const;
    // Calls of the scripted player that did not match the recording.
    int divergences() const { return divergences_; }

private:
    int Frame() const;
    void Apply(const ReplayEvent& e);
    bool Next(int phase) const;

    World& world_;
    const Replay& replay_;
    Handlers handlers_;
    std::size_t cursor_ = 0;
    int divergences_ = 0;
};

}  // namespace engine
