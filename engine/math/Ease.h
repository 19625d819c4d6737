#pragma once

#include <string_view>

namespace engine {

// Easing functions by their stored number; the numbers are part of the content format.
enum class Ease : int {
    Unset = 0,  // the default ease, OutQuad
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Back overshoot (and elastic amplitude) when none is given.
inline constexpr float kDefaultEaseOvershoot = 1.70158f;
// Elastic period when none is given; 0 picks 0.3 x duration (0.45 x duration for InOut).
inline constexpr float kDefaultEasePeriod = 0.0f;

// Eased progress at `time` seconds into `duration`: 0 at the start, 1 at the end, possibly
// outside [0, 1] in between (back, elastic). time is clamped to [0, duration]; a duration
// <= 0 gives 1.
// overshootOrAmplitude: back overshoot; elastic amplitude (below 1 counts as 1); number of
// flashes for the flash eases (rounded, at least 1).
// period: elastic period in seconds (0 = default); for the flash eases a weight in [-1, 1]:
// 0 keeps every flash at full height, positive values let the flashes die down towards the
// final value, negative ones let them grow out of it.
float EvaluateEase(Ease ease, float time, float duration,
                   float overshootOrAmplitude = kDefaultEaseOvershoot,
                   float period = kDefaultEasePeriod);

// "OutQuad", "Linear", ...; "Unknown" for a value outside the enum.
const char* EaseName(Ease ease);
// Accepts an ease name in any letter case, or its number; false (and `out` untouched) for
// anything else.
bool ParseEase(std::string_view text, Ease& out);

}  // namespace engine
