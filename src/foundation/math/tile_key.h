/// The 16-bit key of a tile of the town's grid, by which the ground's table and the world's cells file their tiles:
/// the tile's x in the high byte and its z in the low one, each offset by 127. Far indices wrap onto the keys of
/// others.
#pragma once

#include <cstdint>

namespace sitework::tile_key {

constexpr std::int32_t kOffset = 127;

constexpr std::uint16_t Make(std::int32_t tileX, std::int32_t tileZ) {
    const auto x = static_cast<std::uint32_t>(tileX + kOffset);
    const auto z = static_cast<std::uint32_t>(tileZ + kOffset);
    return static_cast<std::uint16_t>((x << 8) | (z & 0xFF));
}

} // namespace sitework::tile_key
