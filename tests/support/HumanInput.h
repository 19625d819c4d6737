#pragma once

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"

namespace test_support {

// An ordinary tap of a finger or a mouse lasts about 60 to 200 ms; tests press like a person so
// a configuration that rejects real taps fails them.
inline constexpr float kHumanTapSeconds = 0.12f;

// Press at `at`, hold for `holdSeconds` of frames, release, one more frame.
inline void HoldTap(engine::World& world, glm::vec2 at, float holdSeconds = kHumanTapSeconds,
                    float frameSeconds = 1.0f / 60.0f) {
    auto& input = world.GetSystem<engine::InputDriver>();
    const int frames = std::max(1, static_cast<int>(std::lround(holdSeconds / frameSeconds)));
    input.Press(at);
    for (int i = 0; i < frames; ++i) world.Tick(frameSeconds);
    input.Release(at);
    world.Tick(frameSeconds);
}

}  // namespace test_support
