/*
 * Turns elapsed time into eased progress and converts eases to and from text. EvaluateEase clamps
 * time, normalises it to t and picks a formula by the enum; the bounce, elastic and flash shapes
 * come from helpers that reuse the two tuning parameters in their own way. EaseName and ParseEase
 * share one name table indexed by the enum's number, so the table and the enum must change
 * together. No state is kept between calls.
 */
#include "engine/math/Ease.h"

#include <cctype>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {

constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas that meet at height 1. n is d squared, so the first arc reaches exactly 1 at t =
// 1/d; each later arc is shifted to its own lowest point and lifted by the constant added there.
// The second bottoms out at t = 1.5/d with 0.75 and is back at 0.25 + 0.75 = 1 at t = 2/d.
// Changing one constant opens a gap between arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// OutBounce turned by half a turn: running it backwards and subtracting from 1 puts the small
// bounces at the start.
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Elastic eases work in seconds (the period is a time), on normalised t = time / duration.
struct ElasticShape {
    float amplitude;
    float period;
    float shift;
};

// Chooses the phase shift so that amplitude * sin(shift * 2 pi / period) is 1, which makes the
// wave meet the curve's resting end without a jump. At amplitude 1 that is a quarter period; at
// 1.70158 it is about a tenth of the period.
ElasticShape MakeElastic(float amplitude, float period, float defaultPeriod) {
    // Written as a negated test so that NaN takes the default as well as 0 and negative periods.
    if (!(period > 0.0f)) {
        period = defaultPeriod;
    }
    float shift = 0.0f;
    // asin(1 / amplitude) has no real result below 1, so smaller amplitudes and NaN are raised to
    // 1.
    if (!(amplitude >= 1.0f)) {
        amplitude = 1.0f;
        shift = period / 4.0f;
    } else {
        shift = period / kTwoPi * std::asin(1.0f / amplitude);
    }
    return {amplitude, period, shift};
}

// Splits t into n equal segments that run alternately up and down, shaping each with the chosen
// ease. With n = 2, t = 0.75 is segment 1.5, so k = 1, u = 0.5 and the wave is halfway down. The
// default overshoot 1.70158 rounds to n = 2, an even count, so such a flash ends at 0 rather than
// 1.
float FlashEase(Ease ease, float t, float flashCount, float weight) {
    const int n = std::max(1, RoundToInt(flashCount));
    const float segment = t * static_cast<float>(n);
    // At t = 1 the floor gives n; the cap keeps that point in the last segment with u = 1.
    const int k = std::min(static_cast<int>(std::floor(segment)), n - 1);
    float u = Clamp01(segment - static_cast<float>(k));
    switch (ease) {
        case Ease::InFlash:
            u = u * u;
            break;
        case Ease::OutFlash:
            u = 1.0f - (1.0f - u) * (1.0f - u);
            break;
        case Ease::InOutFlash:
            u = u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
            break;
        default:
            break;
    }
    // Odd flash counts end lit (1), even ones back at the start (0).
    const float wave = (k % 2 == 0) ? u : 1.0f - u;
    // The wave's value at t = 1, towards which a positive weight fades.
    const float last = (n % 2 == 1) ? 1.0f : 0.0f;
    // Clamp lets NaN through because both its comparisons fail, so NaN is replaced first.
    weight = Clamp(std::isnan(weight) ? 0.0f : weight, -1.0f, 1.0f);
    if (weight >= 0.0f) {
        // The distance from the end value shrinks as t grows: for n = 2 and weight 1, the peak at
        // t = 0.5 comes out as 0.5 instead of 1.
        return last + (wave - last) * (1.0f - weight * t);
    }
    // A negative weight scales the wave up over time instead; at weight -1 the factor is simply t,
    // and at t = 1 it is 1 for every weight.
    return wave * (1.0f + weight * (1.0f - t));
}

}  // namespace

float EvaluateEase(Ease ease, float time, float duration, float overshootOrAmplitude,
                   float period) {
    if (!(duration > 0.0f)) {
        return 1.0f;
    }
    // NaN counts as the start. After the clamp the end is exactly time == duration, which the expo
    // cases compare against.
    time = Clamp(std::isnan(time) ? 0.0f : time, 0.0f, duration);
    const float t = time / duration;
    const float s = overshootOrAmplitude;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad: {
            const float u = t * 2.0f;
            if (u < 1.0f) {
                return 0.5f * u * u;
            }
            // Second half of the parabola, joined at 0.5 when u = 1; t = 0.75 gives u = 1.5 and
            // 0.875.
            return -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f);
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            float u = t * 2.0f;
            if (u < 1.0f) {
                return 0.5f * u * u * u;
            }
            // Moves the second half to u in [-1, 0], so the same power ends flat at 1: t = 0.75
            // gives u = -0.5 and 0.5 * (-0.125 + 2) = 0.9375. The quart, quint and circ cases
            // shift the same way.
            u -= 2.0f;
            return 0.5f * (u * u * u + 2.0f);
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            return -(u * u * u * u - 1.0f);
        }
        case Ease::InOutQuart: {
            float u = t * 2.0f;
            if (u < 1.0f) {
                return 0.5f * u * u * u * u;
            }
            u -= 2.0f;
            // An even power loses the sign of u, so the sign is flipped outside instead of adding
            // as the cubic does.
            return -0.5f * (u * u * u * u - 2.0f);
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            float u = t * 2.0f;
            if (u < 1.0f) {
                return 0.5f * u * u * u * u * u;
            }
            u -= 2.0f;
            return 0.5f * (u * u * u * u * u + 2.0f);
        }
        case Ease::InExpo:
            // The power is 2^-10, not 0, at t = 0, so the start is returned explicitly; OutExpo
            // has the same remainder at its end.
            return time == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return time == duration ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo: {
            if (time == 0.0f) {
                return 0.0f;
            }
            if (time == duration) {
                return 1.0f;
            }
            const float u = t * 2.0f;
            if (u < 1.0f) {
                return 0.5f * std::pow(2.0f, 10.0f * (u - 1.0f));
            }
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f)));
        }
        case Ease::InCirc:
            // A negative argument would make sqrt return NaN; max holds it at 0 or above.
            return -(std::sqrt(std::max(0.0f, 1.0f - t * t)) - 1.0f);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(std::max(0.0f, 1.0f - u * u));
        }
        case Ease::InOutCirc: {
            float u = t * 2.0f;
            if (u < 1.0f) {
                return -0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) - 1.0f);
            }
            u -= 2.0f;
            return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
        }
        case Ease::InElastic: {
            // The decayed wave still has a small remainder at its far end, so both ends are
            // returned exactly.
            if (t == 0.0f || t == 1.0f) {
                return t;
            }
            const ElasticShape e = MakeElastic(s, period, duration * 0.3f);
            const float u = t - 1.0f;
            // u * duration is back in seconds, the unit of shift and period. As u reaches 0 the
            // sine term becomes -1 and the result 1.
            return -(e.amplitude * std::pow(2.0f, 10.0f * u) *
                     std::sin((u * duration - e.shift) * kTwoPi / e.period));
        }
        case Ease::OutElastic: {
            if (t == 0.0f || t == 1.0f) {
                return t;
            }
            const ElasticShape e = MakeElastic(s, period, duration * 0.3f);
            return e.amplitude * std::pow(2.0f, -10.0f * t) *
                       std::sin((t * duration - e.shift) * kTwoPi / e.period) +
                   1.0f;
        }
        case Ease::InOutElastic: {
            if (t == 0.0f || t == 1.0f) {
                return t;
            }
            const ElasticShape e = MakeElastic(s, period, duration * 0.45f);
            // Centres the curve on u = 0, where amplitude * wave is -1 and both branches give 0.5.
            const float u = t * 2.0f - 1.0f;
            const float wave = std::sin((u * duration - e.shift) * kTwoPi / e.period);
            if (u < 0.0f) {
                return -0.5f * e.amplitude * std::pow(2.0f, 10.0f * u) * wave;
            }
            return 0.5f * e.amplitude * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
        }
        case Ease::InBack:
            // Negative while t < s / (s + 1), about 0.63 for the default s, dipping to roughly
            // -0.1; s = 0 leaves a plain cubic.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would halve the overshoot too; the larger k
            // brings it back to about 0.1 for the default s.
            const float k = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) {
                return 0.5f * (u * u * ((k + 1.0f) * u - k));
            }
            u -= 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) {
                return InBounce(t * 2.0f) * 0.5f;
            }
            return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            // Here s is the number of flashes and period the weight, not a time.
            return FlashEase(ease, t, s, period);
    }
    // Not a known ease: behave as the default.
    return -t * (t - 2.0f);
}

namespace {

// Indexed by the enum's value, so the order must match Ease exactly. The static_assert below
// checks the count but cannot notice two swapped names.
constexpr const char* kEaseNames[] = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};
constexpr int kEaseCount = static_cast<int>(sizeof(kEaseNames) / sizeof(kEaseNames[0]));
static_assert(kEaseCount == static_cast<int>(Ease::InOutFlash) + 1);

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower needs a value in unsigned char range; a plain char may be negative.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns a string literal, so the pointer stays valid and the caller must not free it.
const char* EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    return (i >= 0 && i < kEaseCount) ? kEaseNames[i] : "Unknown";
}

// Trims white space, then reads the text as a number if it consists of digits, otherwise looks it
// up by name. out is written just before returning true, so a failed parse leaves the caller's
// value alone.
bool ParseEase(std::string_view text, Ease& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return false;
    }
    bool digits = true;
    for (char c : text) {
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
    }
    if (digits) {
        // Three digits keep value at 999 or less, so the sum cannot overflow. "007" is read as 7,
        // while "0007" is refused.
        if (text.size() > 3) {
            return false;
        }
        int value = 0;
        for (char c : text) {
            value = value * 10 + (c - '0');
        }
        // Digits carry no sign, so the upper bound is enough: "35" passes and "36" fails.
        if (value >= kEaseCount) {
            return false;
        }
        out = static_cast<Ease>(value);
        return true;
    }
    for (int i = 0; i < kEaseCount; ++i) {
        if (EqualsIgnoreCase(text, kEaseNames[i])) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine
