/// One cell of a ground layer: its height, the slope codes of its surface and its flag bits. A layer is a flat run of
/// these, addressed by column + row * cells per row, and is written to the tile files and the ground texture.
#pragma once

#include "engine_api/math/color.h"

#include <cstdint>

namespace sitework {

struct GroundCell {
    /// Slope code of a flat surface, as stored (255 - 128).
    static constexpr std::uint8_t kFlatSlope = 127;

    /// A root layer: the absolute surface height (world units). A delta layer: the thickness of its material here.
    float height = 0.0f;
    /// Slope codes along x and z, stored inverted (255 - code).
    std::uint8_t normalX = kFlatSlope;
    std::uint8_t normalZ = kFlatSlope;
    /// `GroundCellFlag` bits.
    std::uint16_t flags = 0;

    /// The code of a surface angle in radians, before it is stored: 128 when flat, held within 0 to 255.
    static std::uint8_t SlopeCode(float angle);

    /// A flat cell at height 0 with no flags.
    static constexpr GroundCell Default() { return {}; }

    /// Stores both codes inverted; height and flags stay.
    constexpr void SetSlope(std::uint8_t codeZ, std::uint8_t codeX) {
        normalZ = static_cast<std::uint8_t>(255 - codeZ);
        normalX = static_cast<std::uint8_t>(255 - codeX);
    }

    constexpr void SetFlags(std::uint16_t mask) { flags = static_cast<std::uint16_t>(flags | mask); }
    constexpr void ClearFlags(std::uint16_t mask) { flags = static_cast<std::uint16_t>(flags & ~mask); }

    /// The ground texture's pixel: height in thousandths, base 255, in red and green; the slope codes in blue and
    /// alpha. Heights outside 0 to 65.279 are held at the nearest end, so that a pixel never wraps round.
    Color32 ToColor32() const;
};

static_assert(sizeof(GroundCell) == 8, "a tile is written and uploaded as a flat run of 8-byte cells");

/// The height code of the tile files: hundredths, split in two bytes of base 255 (not 256).
struct HeightBytes {
    /// The largest height that the code holds.
    static constexpr float kMaxHeight = 652.79f;
    static constexpr int kMaxCode = 65279;

    /// Hundredths, rounded half to even; heights outside 0 to 652.79 are held at the nearest end.
    static int Code(float height);
    static std::uint8_t High(float height) { return static_cast<std::uint8_t>(Code(height) / 255); }
    static std::uint8_t Low(float height) { return static_cast<std::uint8_t>(Code(height) % 255); }
    static float Decode(std::uint8_t high, std::uint8_t low) { return static_cast<float>(high * 255 + low) / 100.0f; }
};

} // namespace sitework
