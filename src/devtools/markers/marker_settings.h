/// Settings records that marker and overlay components embed: where a mark sits and how it scales with distance,
/// the range it shows in, and its two tints.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"

#include <array>
#include <cstdint>
#include <limits>

namespace sitework {

struct OffsetSettings {
    /// Not copied: a copy is always on.
    bool enabled = true;
    Vector3 offset{0.05f, 0.08f, 0.0f};
    float minScale = 0.5f;
    float maxScale = 1.0f;
    float scaleDistance = 50.0f;
    std::int32_t mode = 1;
    float size = 0.08f;
    float fadeDistance = 50.0f;

    OffsetSettings() = default;
    OffsetSettings(const OffsetSettings& other)
        : offset(other.offset),
          minScale(other.minScale),
          maxScale(other.maxScale),
          scaleDistance(other.scaleDistance),
          mode(other.mode),
          size(other.size),
          fadeDistance(other.fadeDistance) {}
    OffsetSettings& operator=(const OffsetSettings&) = default;
};

struct RangeSettings {
    std::int32_t mode = 0;
    float minimum = 0.3f;
    float maximum = std::numeric_limits<float>::infinity();
    float scale = 1.0f;
};

struct TintSettings {
    Color colorA = Color::White();
    Color colorB = Color::White();
    Vector3 direction;
    std::array<float, 7> weights{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
};

} // namespace sitework
