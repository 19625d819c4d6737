#pragma once

namespace engine {

// The world's clock. "Game time" is the scaled `time`; unscaled values ignore `timeScale`.
struct Time {
    float time = 0.0f;
    float deltaTime = 0.0f;
    float unscaledTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    // A frame never advances by more than this, however long it really took.
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;

    double timeExact = 0.0;
    double unscaledTimeExact = 0.0;
};

}  // namespace engine
