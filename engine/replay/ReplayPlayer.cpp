/*
 * Walks one cursor through the replay's events, with the world's frame counter as the clock. On
 * each frame BeforeHook, the hook's HookCalls and AfterHook must run in that order, before the
 * counter moves on.
 */
#include "engine/replay/ReplayPlayer.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

// The world and the replay are held by reference and must outlive the player.
ReplayPlayer::ReplayPlayer(World& world, const Replay& replay, Handlers handlers)
    : world_(world), replay_(replay), handlers_(std::move(handlers)) {}

int ReplayPlayer::Frame() const {
    return world_.time().frameCount;
}

bool ReplayPlayer::Done() const {
    return Frame() >= FrameCount();
}

float ReplayPlayer::Delta() const {
    return replay_.DeltaOf(Frame());
}

// Phase 1 also admits leftover phase 0 events. Events at or past the recorded end are not applied.
bool ReplayPlayer::Next(int phase) const {
    if (cursor_ >= replay_.events.size() || Done())
        return false;
    const ReplayEvent& e = replay_.events[cursor_];
    return e.frame == Frame() && e.phase <= phase;
}

void ReplayPlayer::Apply(const ReplayEvent& e) {
    switch (e.kind) {
        case ReplayEvent::Kind::Pointer:
            world_.GetSystem<InputDriver>().Apply(e.pointer);
            break;
        case ReplayEvent::Kind::Key:
            if (handlers_.key)
                handlers_.key(e.key);
            break;
        case ReplayEvent::Kind::Pause:
            if (handlers_.pause)
                handlers_.pause();
            break;
        case ReplayEvent::Kind::ScreenSize:
            if (handlers_.screenSize)
                handlers_.screenSize(e.size);
            break;
    }
}

void ReplayPlayer::BeforeHook() {
    // Events of frames already gone (none in a well-formed file) are dropped, not replayed late.
    while (cursor_ < replay_.events.size() && replay_.events[cursor_].frame < Frame()) ++cursor_;
    while (Next(0)) Apply(replay_.events[cursor_++]);
}

void ReplayPlayer::HookCall(const PointerCall& intended) {
    // The cursor stays put here, so a key or pause waiting next is left for AfterHook and the
    // intended call is not applied.
    if (!Next(1) || replay_.events[cursor_].kind != ReplayEvent::Kind::Pointer) {
        ++divergences_;
        return;
    }
    const PointerCall& recorded = replay_.events[cursor_++].pointer;
    if (recorded.kind != intended.kind || recorded.pointerId != intended.pointerId ||
        std::abs(recorded.screen.x - intended.screen.x) > 1e-3f ||
        std::abs(recorded.screen.y - intended.screen.y) > 1e-3f)
        ++divergences_;
    // The recorded call is applied even when it differs, which keeps the world on the recorded
    // course.
    world_.GetSystem<InputDriver>().Apply(recorded);
}

void ReplayPlayer::AfterHook() {
    while (Next(1)) Apply(replay_.events[cursor_++]);
}

}  // namespace engine
