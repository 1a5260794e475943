// A colour in hue, saturation and value: its way to and from the red, green and blue of `Color`, its hue shifted, and
// blends round the colour circle.
#include "foundation/color/hsv_color.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework {

HsvColor HsvColor::FromColor(const Color& color) {
    const float max = std::max({color.r, color.g, color.b});
    if (max <= 0) {
        return {0, 0, 0, color.a};
    }
    const float min = std::min({color.r, color.g, color.b});
    const float delta = max - min;
    if (max <= min) {
        return {0, 0, max, color.a};
    }
    // Green is tested first: a colour whose green and blue are both the largest takes green's formula.
    float degrees = 0;
    if (color.g == max) {
        degrees = (color.b - color.r) / delta * 60 + 120;
    } else if (color.b == max) {
        degrees = (color.r - color.g) / delta * 60 + 240;
    } else {
        degrees = (color.g - color.b) / delta * 60 + (color.b > color.g ? 360.0f : 0.0f);
    }
    if (degrees < 0) {
        degrees += 360;
    }
    return {degrees / 360, delta / max, max, color.a};
}

Color HsvColor::ToColor(float hue, float saturation, float value, float alpha) {
    float r = value;
    float g = value;
    float b = value;
    if (saturation != 0) {
        const float c = value * saturation;
        const float m = value - c;
        const float h = hue * 360;
        if (h < 60) {
            r = value, g = m + c * h / 60, b = m;
        } else if (h < 120) {
            r = m + c * (120 - h) / 60, g = value, b = m;
        } else if (h < 180) {
            r = m, g = value, b = m + c * (h - 120) / 60;
        } else if (h < 240) {
            r = m, g = m + c * (240 - h) / 60, b = value;
        } else if (h < 300) {
            r = m + c * (h - 240) / 60, g = m, b = value;
        } else if (h <= 360) {
            r = value, g = m, b = m + c * (360 - h) / 60;
        } else {
            r = g = b = 0;
        }
    }
    return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f), alpha};
}

HsvColor HsvColor::ShiftedHue(float degrees) const {
    float turned = std::fmod(hue + degrees / 360, 1.0f);
    if (turned < 0) {
        turned += 1;
    }
    // fmod of a value just below zero can round up to a whole turn.
    return {turned >= 1 ? 0.0f : turned, saturation, value, alpha};
}

HsvColor HsvColor::Lerp(const HsvColor& a, const HsvColor& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float difference = std::fmod((b.hue - a.hue) * 360, 360.0f);
    if (difference < 0) {
        difference += 360;
    }
    if (difference > 180) {
        difference -= 360;
    }
    float degrees = a.hue * 360 + difference * t;
    while (degrees < 0) {
        degrees += 360;
    }
    while (degrees > 360) {
        degrees -= 360;
    }
    return {degrees / 360, a.saturation + (b.saturation - a.saturation) * t, a.value + (b.value - a.value) * t,
            a.alpha + (b.alpha - a.alpha) * t};
}

std::string HsvColor::ToString() const {
    return fmt::format("H: {} S: {} V: {}", hue, saturation, value);
}

} // namespace sitework
