/// Colours with alpha: as floats in 0..1, and as bytes.
#pragma once

#include "engine_api/math/vector4.h"

#include <cstdint>

namespace sitework {

// Four float channels that the arithmetic treats alike and leaves unbounded: sums and products may
// leave 0..1, and limits apply only to the blend factor in `Lerp` and to the channels on the way
// into a `Color32`. Equality goes through `ToVector4`, so it shares the tolerance of the vectors,
// while `Color32` compares its bytes exactly.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Three values are enough for an opaque colour, because the alpha left out falls back to its
    // default of 1.
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }

    // Alpha takes part like any other channel: adding two opaque colours gives an alpha of 2, and
    // subtracting them gives 0.
    friend constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
    friend constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
    friend constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
    // Fades alpha together with the colour, so half of opaque white is (0.5, 0.5, 0.5, 0.5).
    // Follow with `WithAlpha` to dim a colour that must stay opaque.
    friend constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend constexpr Color operator*(float s, Color c) { return c * s; }
    friend constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
    constexpr Color& operator+=(Color c) { return *this = *this + c; }
    constexpr Color& operator*=(Color c) { return *this = *this * c; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }

    /// Approximate, as for vectors.
    friend constexpr bool operator==(Color p, Color q) { return p.ToVector4() == q.ToVector4(); }

    static constexpr Color LerpUnclamped(Color p, Color q, float t) { return p + (q - p) * t; }
    // Only `t` is clamped; channels outside 0..1 in either end pass through.
    static constexpr Color Lerp(Color p, Color q, float t) { return LerpUnclamped(p, q, Mathf::Clamp01(t)); }
};

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    /// Truncates: 0.7 becomes 178.
    constexpr Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    static constexpr Color32 Lerp(Color32 p, Color32 q, float t) {
        // The clamped `t` keeps each result between its two bytes, so it fits the cast, which
        // drops the fraction: halfway from 0 to 255 is 127.5 and becomes 127.
        const auto blend = [t](float from, float to) { return static_cast<std::uint8_t>(Mathf::Lerp(from, to, t)); };
        return {blend(p.r, q.r), blend(p.g, q.g), blend(p.b, q.b), blend(p.a, q.a)};
    }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;

private:
    // Clamping comes first so that a channel of 1.5 gives 255 and one of -0.2 gives 0 instead of
    // wrapping round. NaN passes the clamp, truncates to the lowest `int` and ends as 0.
    static constexpr std::uint8_t ToByte(float channel) {
        return static_cast<std::uint8_t>(Mathf::TruncateToInt(Mathf::Clamp01(channel) * 255.0f));
    }
};

} // namespace sitework
