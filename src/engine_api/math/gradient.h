/// A colour that changes over 0..1, with separate keys for the colour and its alpha.
#pragma once

#include "engine_api/math/color.h"

#include <vector>

namespace sitework {

struct GradientColorKey {
    Color color = Color::White();
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

    /// Blends between the nearest keys and holds the outer ones. Without keys it is opaque white.
    Color Evaluate(float time) const;

    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys; }
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

private:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
};

} // namespace sitework
