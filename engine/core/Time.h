#pragma once

#include <algorithm>

namespace engine {

// The world's clock. "Game time" is the scaled `time`; unscaled values ignore `timeScale`.
struct Time {
    float time = 0.0f;
    float deltaTime = 0.0f;
    float unscaledTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    // What the game sets (slow motion and the like).
    float timeScale = 1.0f;
    // The player's own clock controls over whatever the game sets: a speed factor (fast-forward)
    // and a pause. Game code writes timeScale and leaves these alone, so the two compose: a
    // frame's game time is its real time x timeScale x userSpeed, or nothing while paused.
    // A paused frame runs no fixed step and no scaled tween or wait; Updates still run (with a
    // zero deltaTime), as do unscaled tweens and real-time waits, so the UI keeps answering.
    float userSpeed = 1.0f;
    bool paused = false;
    // A frame never advances by more than this, however long it really took.
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;

    double timeExact = 0.0;
    double unscaledTimeExact = 0.0;

    // Game seconds per real second for the next frame.
    float EffectiveScale() const {
        return paused ? 0.0f : std::max(0.0f, timeScale) * std::max(0.0f, userSpeed);
    }
};

}  // namespace engine
