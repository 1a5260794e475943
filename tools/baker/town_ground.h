/// The lie of a town's land, which the town's meshes and the default ground of its sites both follow.
#pragma once

#include <algorithm>
#include <cmath>

namespace sitework::baker {

/// A town is laid out in square cells of this size (m), and its ground mesh in this many squares along a cell's side.
inline constexpr float kTownCellSize = 150;
inline constexpr int kTownGroundQuads = 10;

struct TownGround {
    /// Height of the level plain in the middle (m).
    float height = 32;
    /// How much the land rises toward the edges (m), from `flat` to `edge` metres off the centre.
    float rise = 0;
    float flat = 0;
    float edge = 1;

    float HeightAt(float x, float z) const {
        const float reach = std::max(std::abs(x), std::abs(z));
        const float t = std::clamp((reach - flat) / (edge - flat), 0.0f, 1.0f);
        const float swell = 0.75f + 0.25f * std::sin(x * 0.013f) * std::cos(z * 0.011f);
        return height + rise * (t * t * (3 - 2 * t)) * swell;
    }
};

} // namespace sitework::baker
