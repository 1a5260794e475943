/// The bits that a ground cell and a ground layer carry, and the directions toward the neighbouring tiles.
#pragma once

#include <cstdint>

namespace sitework {

/// Bits of `GroundCell::flags`.
enum GroundCellFlag : std::uint16_t {
    /// Worked on by more than 0.005, or material slid into or out of it; shown red on the map.
    kCellChanged = 0x0001,
    /// Work mark shown full green on the map.
    kCellMarkGreen = 0x0002,
    /// Material slides off only above five times the slope threshold.
    kCellFirm = 0x0004,
    /// Work mark shown blue on the map.
    kCellMarkBlue = 0x0008,
    /// Work mark that is only counted.
    kCellMarkCounted = 0x0010,
    /// A world root cell drawn at the base level.
    kCellNoGround = 0x0020,
    /// Raising is refused above the base height + 2.5; a new layer copies it from the layer below.
    kCellHeightCap = 0x8000,
};

/// Bits of `GroundTile::dirtyFlags`: the work that the layer's next update has to do.
enum GroundDirtyFlag : std::int32_t {
    kDirtyHeights = 0x01,
    kDirtyMap = 0x04,
    kDirtyWestEdge = 0x08,
    kDirtyEastEdge = 0x10,
    kDirtySouthEdge = 0x20,
    kDirtyNorthEdge = 0x40,
    /// Cells changed since the work area was last measured.
    kDirtyWork = 0x80,
};

/// Toward a neighbouring tile, as bits: north is +z, east +x.
enum class TileDirection : std::int32_t {
    North = 1,
    East = 2,
    NorthEast = 3,
    South = 4,
    SouthEast = 6,
    West = 8,
    NorthWest = 9,
    SouthWest = 12,
};

} // namespace sitework
