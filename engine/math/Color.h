/*
 * Holds a colour as four floats, with arithmetic that also works in constant expressions. The
 * compound operators do the component work; sum, difference and scaling by a float copy one
 * operand, apply the compound form to the copy and return it. Alpha takes part like the other
 * components, so code that must keep a given alpha sets it again with WithAlpha.
 */
#pragma once

#include <glm/vec4.hpp>

namespace engine {

// Linear RGBA colour, components nominally in [0, 1] but never clamped by the arithmetic, so
// intermediate values (HDR, over-shooting eases) survive.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Starts at 0, so a default Color equals Clear(), while the three-value constructor gives an
    // opaque colour.
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    constexpr glm::vec4 ToVec4() const { return {r, g, b, a}; }

    // Same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // Not (1, 1, 0): green is 235/255 and blue 4/255, a slightly warmer yellow.
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Grey() { return Gray(); }
    // Fully transparent black.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color& operator+=(const Color& o) {
        r += o.r, g += o.g, b += o.b, a += o.a;
        return *this;
    }
    constexpr Color& operator-=(const Color& o) {
        r -= o.r, g -= o.g, b -= o.b, a -= o.a;
        return *this;
    }
    // Alpha is scaled too: White() * 0.5f is (0.5, 0.5, 0.5, 0.5), not the opaque Gray().
    constexpr Color& operator*=(float s) {
        r *= s, g *= s, b *= s, a *= s;
        return *this;
    }

    friend constexpr Color operator+(Color x, const Color& y) { return x += y; }
    friend constexpr Color operator-(Color x, const Color& y) { return x -= y; }
    // Component-wise product (tinting).
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(Color x, float s) { return x *= s; }
    friend constexpr Color operator*(float s, Color x) { return x *= s; }
    friend constexpr Color operator/(const Color& x, float s) {
        return {x.r / s, x.g / s, x.b / s, x.a / s};
    }
    // Compares the floats exactly, without tolerance; a NaN component makes a colour unequal even
    // to itself.
    friend constexpr bool operator==(const Color& x, const Color& y) = default;
};

}  // namespace engine
