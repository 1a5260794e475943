/// A ground layer among its neighbours and at world points: the links between neighbouring world stacks, reads and
/// writes one cell beyond a layer's edge, heights, flags and cells under a point, smoothing, and the matching of
/// changed tile edges. `GroundTile` is its front; these take the layer they work on.
#pragma once

#include "ground/tiles/ground_flags.h"

#include <cstdint>

namespace sitework {

class GroundTile;
struct Color32;
struct GroundCellCoord;
struct GroundCellInfo;

class GroundTileSampling {
public:
    static void LinkNeighbours(GroundTile& tile);
    static void UnlinkNeighbours(GroundTile& tile);
    /// col from -1 to `cellsX`, row from -1 to `cellsZ`: beyond the edge it reads the neighbour's surface.
    static float GetHeightAcrossTiles(const GroundTile& tile, std::int32_t col, std::int32_t row);
    static float SetHeightAcrossTiles(GroundTile& tile, std::int32_t col, std::int32_t row, std::int32_t material,
                                      float target);
    static GroundTile* GetNeighbourTopTile(GroundTile& tile, TileDirection direction);
    static float GetHeightAt(const GroundTile& tile, float x, float z);
    /// The ground's surface at the point as its collider lays it: between the mean heights at the corners of the cell
    /// under the point, on the physics' two triangles of the cell.
    static float GetInterpolatedHeightAt(GroundTile& tile, float x, float z);
    static float GetSmoothedHeightAt(const GroundTile& tile, float x, float z);
    static float GetSmoothedHeight(const GroundTile& tile, std::int32_t col, std::int32_t row);
    static float AddHeightAt(GroundTile& tile, std::int32_t material, bool ignoreFloor, float x, float z, float delta);
    static float SetHeightAt(GroundTile& tile, std::int32_t material, bool ignoreFloor, float x, float z, float target);
    static std::uint16_t SetCellFlagsAt(GroundTile& tile, std::uint16_t flags, bool countMarks, float x, float z);
    static std::uint16_t ClearCellFlagsAt(GroundTile& tile, std::uint16_t flags, bool countMarks, float x, float z);
    static std::uint16_t ReplaceCellFlagsAt(GroundTile& tile, std::uint16_t value, float x, float z);
    static std::uint16_t GetOwnCellFlagsAt(GroundTile& tile, float x, float z);
    static GroundCellCoord GetCellCoordAt(GroundTile& tile, float x, float z);
    static GroundCellInfo GetCellInfoAt(GroundTile& tile, float x, float z);
    static GroundCellInfo GetCellInfo(const GroundTile& tile, std::int32_t col, std::int32_t row);
    static Color32 GetCellColourAt(GroundTile& tile, float x, float z);
    static void SmoothAt(GroundTile& tile, bool ignoreFloor, float x, float z, float factor);
    static void SmoothCell(GroundTile& tile, std::int32_t col, std::int32_t row, bool ignoreFloor, float factor);
    static void SyncEdges(GroundTile& tile);
    static void SyncEdgeCell(GroundTile& tile, std::int32_t col, std::int32_t row);

private:
    static void AverageEdgeCell(GroundTile& tile, std::int32_t col, std::int32_t row, GroundTile& other,
                                std::int32_t otherCol, std::int32_t otherRow);
};

} // namespace sitework
