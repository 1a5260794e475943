// Links between neighbouring world stacks, reads and writes one cell beyond a layer's edge, the operations at world
// points, smoothing, and the matching of changed tile edges.
#include "engine_api/math/mathf.h"
#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_table.h"
#include "ground/tiles/load_bed.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sitework {

namespace {

GroundTile* TopOf(GroundTile* root) {
    return root != nullptr ? &root->GetTopTile() : nullptr;
}

/// The cell under a point, truncated and clamped onto the layer.
std::int32_t CellAlong(float min, float max, float value, std::int32_t count) {
    return std::clamp(static_cast<std::int32_t>(Mathf::InverseLerp(min, max, value) * static_cast<float>(count)), 0,
                      count - 1);
}

} // namespace

void GroundTile::LinkNeighbours() {
    GroundTileTable* const table = data->table;
    if (table == nullptr) {
        return;
    }
    struct Link {
        std::int32_t dx;
        std::int32_t dz;
        GroundTile* GroundTileData::* mine;
        GroundTile* GroundTileData::* theirs;
    };
    static constexpr Link kLinks[] = {
        {1, 0, &GroundTileData::east, &GroundTileData::west},
        {-1, 0, &GroundTileData::west, &GroundTileData::east},
        {0, 1, &GroundTileData::north, &GroundTileData::south},
        {0, -1, &GroundTileData::south, &GroundTileData::north},
        {1, 1, &GroundTileData::northEast, &GroundTileData::southWest},
        {-1, -1, &GroundTileData::southWest, &GroundTileData::northEast},
        {-1, 1, &GroundTileData::northWest, &GroundTileData::southEast},
        {1, -1, &GroundTileData::southEast, &GroundTileData::northWest},
    };
    for (const Link& link : kLinks) {
        GroundTile* const top = table->GetTileByIndex(tileX + link.dx, tileZ + link.dz);
        if (top == nullptr || top == this) {
            continue;
        }
        GroundTile& root = top->GetRootTile();
        data->*link.mine = &root;
        root.data->*link.theirs = this;
    }
}

void GroundTile::UnlinkNeighbours() {
    const auto unlink = [this](GroundTile*& neighbour, GroundTile* GroundTileData::* backLink) {
        if (neighbour != nullptr && neighbour->data->*backLink == this) {
            neighbour->data->*backLink = nullptr;
        }
        neighbour = nullptr;
    };
    unlink(data->east, &GroundTileData::west);
    unlink(data->west, &GroundTileData::east);
    unlink(data->north, &GroundTileData::south);
    unlink(data->south, &GroundTileData::north);
    unlink(data->northEast, &GroundTileData::southWest);
    unlink(data->southWest, &GroundTileData::northEast);
    unlink(data->northWest, &GroundTileData::southEast);
    unlink(data->southEast, &GroundTileData::northWest);
}

float GroundTile::GetHeightAcrossTiles(std::int32_t col, std::int32_t row) const {
    if (col < -1 || col > cellsX || row < -1 || row > cellsZ) {
        throw std::out_of_range(fmt::format("Cell ({}, {}) is more than one cell off the {} x {} cells of the layer",
                                            col, row, cellsX, cellsZ));
    }
    const bool west = col < 0;
    const bool east = col == cellsX;
    const bool south = row < 0;
    const bool north = row == cellsZ;
    GroundTile* neighbour = nullptr;
    if (west) {
        neighbour = south ? data->southWest : north ? data->northWest : data->west;
    } else if (east) {
        neighbour = south ? data->southEast : north ? data->northEast : data->east;
    } else if (south) {
        neighbour = data->south;
    } else if (north) {
        neighbour = data->north;
    } else {
        return GetHeight(col, row);
    }
    if (const GroundTile* top = TopOf(neighbour); top != nullptr) {
        const std::int32_t theirCol = west ? top->lastCol : east ? 0 : col;
        const std::int32_t theirRow = south ? top->lastRow : north ? 0 : row;
        return top->GetHeight(theirCol, theirRow);
    }
    return GetHeight(std::clamp(col, 0, lastCol), std::clamp(row, 0, lastRow));
}

float GroundTile::SetHeightAcrossTiles(std::int32_t col, std::int32_t row, std::int32_t material, float target) {
    if (col < -1 || col > cellsX || row < -1 || row > cellsZ) {
        throw std::out_of_range(fmt::format("Cell ({}, {}) is more than one cell off the {} x {} cells of the layer",
                                            col, row, cellsX, cellsZ));
    }
    std::int32_t direction = 0;
    direction |= col < 0 ? static_cast<std::int32_t>(TileDirection::West) : 0;
    direction |= col == cellsX ? static_cast<std::int32_t>(TileDirection::East) : 0;
    direction |= row < 0 ? static_cast<std::int32_t>(TileDirection::South) : 0;
    direction |= row == cellsZ ? static_cast<std::int32_t>(TileDirection::North) : 0;
    if (direction == 0) {
        return SetHeight(col, row, material, false, target);
    }
    GroundTile* const top = GetNeighbourTopTile(static_cast<TileDirection>(direction));
    if (top != nullptr && top != this) {
        const std::int32_t theirCol = col < 0 ? top->lastCol : col == cellsX ? 0 : col;
        const std::int32_t theirRow = row < 0 ? top->lastRow : row == cellsZ ? 0 : row;
        return top->SetHeight(theirCol, theirRow, material, false, target);
    }
    return SetHeight(std::clamp(col, 0, lastCol), std::clamp(row, 0, lastRow), material, false, target);
}

GroundTile* GroundTile::GetNeighbourTopTile(TileDirection direction) {
    const auto bits = static_cast<std::int32_t>(direction);
    switch (direction) {
    case TileDirection::North:
    case TileDirection::East:
    case TileDirection::NorthEast:
    case TileDirection::South:
    case TileDirection::SouthEast:
    case TileDirection::West:
    case TileDirection::NorthWest:
    case TileDirection::SouthWest: break;
    default: return this;
    }
    if (data->table == nullptr) {
        return nullptr;
    }
    const std::int32_t dx = ((bits & static_cast<std::int32_t>(TileDirection::East)) != 0 ? 1 : 0) -
                            ((bits & static_cast<std::int32_t>(TileDirection::West)) != 0 ? 1 : 0);
    const std::int32_t dz = ((bits & static_cast<std::int32_t>(TileDirection::North)) != 0 ? 1 : 0) -
                            ((bits & static_cast<std::int32_t>(TileDirection::South)) != 0 ? 1 : 0);
    return data->table->GetTileByIndex(tileX + dx, tileZ + dz);
}

float GroundTile::GetHeightAt(float x, float z) const {
    const Vector3 min = GetMinCorner();
    const Vector3 max = GetMaxCorner();
    return GetHeight(CellAlong(min.x, max.x, x, cellsX), CellAlong(min.z, max.z, z, cellsZ));
}

float GroundTile::InterpolationHeight(std::int32_t col, std::int32_t row) const {
    // One cell past the last column or row reads the east, north or north-east neighbour's first cell; without
    // that neighbour the border cell repeats itself.
    const bool pastEast = col > lastCol;
    const bool pastNorth = row > lastRow;
    if (!pastEast && !pastNorth) {
        return GetHeight(col, row);
    }
    GroundTile* neighbour = pastEast ? (pastNorth ? data->northEast : data->east) : data->north;
    if (const GroundTile* top = TopOf(neighbour); top != nullptr) {
        return top->GetHeight(pastEast ? 0 : col, pastNorth ? 0 : row);
    }
    return GetHeight(std::min(col, lastCol), std::min(row, lastRow));
}

float GroundTile::GetInterpolatedHeightAt(float x, float z) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(*this, {x, 0, z});
    const std::int32_t col = coord.col;
    const std::int32_t row = coord.row;
    const float fx = coord.fracX;
    const float fz = coord.fracZ;
    return (1 - fx) * ((1 - fz) * InterpolationHeight(col, row) + fz * InterpolationHeight(col, row + 1)) +
           fx * ((1 - fz) * InterpolationHeight(col + 1, row) + fz * InterpolationHeight(col + 1, row + 1));
}

float GroundTile::GetSmoothedHeightAt(float x, float z) const {
    const Vector3 min = GetMinCorner();
    const Vector3 max = GetMaxCorner();
    return GetSmoothedHeight(CellAlong(min.x, max.x, x, cellsX), CellAlong(min.z, max.z, z, cellsZ));
}

float GroundTile::GetSmoothedHeight(std::int32_t col, std::int32_t row) const {
    return (GetHeightAcrossTiles(col, row) + GetHeightAcrossTiles(col - 1, row) + GetHeightAcrossTiles(col, row - 1) +
            GetHeightAcrossTiles(col - 1, row - 1)) *
           0.25f;
}

float GroundTile::AddHeightAt(std::int32_t material, bool ignoreFloor, float x, float z, float delta) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(*this, {x, 0, z});
    return AddHeight(coord.col, coord.row, material, ignoreFloor, delta);
}

float GroundTile::SetHeightAt(std::int32_t material, bool ignoreFloor, float x, float z, float target) {
    if (isAttached) {
        // Only the position is taken off, not the turn: callers of a load bed pass points along its own axes.
        const Vector3 origin = container->WorldPosition();
        x -= origin.x;
        z -= origin.z;
    }
    const Vector3 min = GetMinCorner();
    const Vector3 max = GetMaxCorner();
    return SetHeight(CellAlong(min.x, max.x, x, cellsX), CellAlong(min.z, max.z, z, cellsZ), material, ignoreFloor,
                     target);
}

std::uint16_t GroundTile::SetCellFlagsAt(std::uint16_t flags, bool countMarks, float x, float z) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(*this, {x, 0, z});
    return SetCellFlags(coord.col, coord.row, flags, countMarks);
}

std::uint16_t GroundTile::ClearCellFlagsAt(std::uint16_t flags, bool countMarks, float x, float z) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(*this, {x, 0, z});
    return ClearCellFlags(coord.col, coord.row, flags, countMarks);
}

std::uint16_t GroundTile::ReplaceCellFlagsAt(std::uint16_t value, float x, float z) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(*this, {x, 0, z});
    return ReplaceCellFlags(coord.col, coord.row, value);
}

std::uint16_t GroundTile::GetOwnCellFlagsAt(float x, float z) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(*this, {x, 0, z});
    return GetOwnCellFlags(coord.col, coord.row);
}

GroundCellCoord GroundTile::GetCellCoordAt(float x, float z) {
    return GroundCellCoord::FromWorld(*this, {x, 0, z});
}

GroundCellInfo GroundTile::GetCellInfoAt(float x, float z) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(*this, {x, 0, z});
    return GetCellInfo(coord.col, coord.row);
}

GroundCellInfo GroundTile::GetCellInfo(std::int32_t col, std::int32_t row) const {
    GroundCellInfo info{static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row), {}};
    const GroundTile& root = GetRootTile();
    info.layers.push_back({root.groundType, static_cast<std::int16_t>(std::trunc(root.GetOwnHeight(col, row)))});
    return info;
}

Color32 GroundTile::GetCellColourAt(float x, float z) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(*this, {x, 0, z});
    return cells[static_cast<std::size_t>(Index(coord.col, coord.row))].ToColor32();
}

void GroundTile::SmoothAt(bool ignoreFloor, float x, float z, float factor) {
    if (isAttached) {
        Log::Error("{} is a load bed, which is not smoothed", ToString());
    }
    const IntPoint cell = GroundCellCoord::ToCell(*this, {x, 0, z});
    SmoothCell(cell.x, cell.y, ignoreFloor, factor);
}

void GroundTile::SmoothCell(std::int32_t col, std::int32_t row, bool ignoreFloor, float factor) {
    GroundTile& top = GetTopTile();
    // The 2 x 2 block whose upper corner is (col, row): a = (col, row), b = (col - 1, row), c = (col - 1, row - 1),
    // d = (col, row - 1). Cells off the layer lie in the neighbours; a missing neighbour lends this layer's own.
    struct Corner {
        GroundTile* layer;
        std::int32_t col;
        std::int32_t row;
        bool write;
        bool ignoreFloor;
    };
    GroundTile* const west = TopOf(data->west);
    GroundTile* const south = TopOf(data->south);
    GroundTile* const southWest = TopOf(data->southWest);
    Corner a{&top, col, row, true, ignoreFloor};
    Corner b{&top, col - 1, row, true, ignoreFloor};
    Corner c{&top, col - 1, row - 1, true, ignoreFloor};
    Corner d{&top, col, row - 1, true, ignoreFloor};
    if (col == 0 && row > 0) {
        b = west ? Corner{west, west->lastCol, row, true, false} : Corner{&top, 0, row, false, ignoreFloor};
        c = west ? Corner{west, west->lastCol, row - 1, false, false} : Corner{&top, 0, row - 1, false, ignoreFloor};
    } else if (row == 0 && col > 0) {
        d = south ? Corner{south, col, south->lastRow, true, ignoreFloor} : Corner{&top, col, 0, false, ignoreFloor};
        c = south ? Corner{south, col - 1, south->lastRow, false, ignoreFloor}
                  : Corner{&top, col, 0, false, ignoreFloor};
    } else if (col == 0 && row == 0) {
        b = west ? Corner{west, west->lastCol, 0, true, ignoreFloor} : Corner{&top, 0, 0, false, ignoreFloor};
        d = south ? Corner{south, 0, south->lastRow, true, ignoreFloor} : Corner{&top, 0, 0, false, ignoreFloor};
        c = southWest ? Corner{southWest, southWest->lastCol, southWest->lastRow, true, ignoreFloor}
                      : Corner{&top, 0, 0, false, ignoreFloor};
    }
    std::array<Corner, 4> corners = {a, b, c, d};
    std::array<float, 4> heights{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        heights[i] = corners[i].layer->GetHeight(corners[i].col, corners[i].row);
    }
    const float average = (heights[0] + heights[1] + heights[2] + heights[3]) / 4;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Corner& corner = corners[i];
        if (corner.write) {
            corner.layer->SetHeight(corner.col, corner.row, corner.layer->groundType, corner.ignoreFloor,
                                    Mathf::Lerp(heights[i], average, factor));
        }
    }
    MarkMeshDirty();
}

void GroundTile::AverageEdgeCell(std::int32_t col, std::int32_t row, GroundTile& other, std::int32_t otherCol,
                                 std::int32_t otherRow) {
    const float average = (GetHeight(col, row) + other.GetHeight(otherCol, otherRow)) / 2;
    // The flags of the edge are kept: the neighbour may have work of its own to match.
    const std::int32_t mine = dirtyFlags;
    const std::int32_t theirs = other.dirtyFlags;
    SetHeight(col, row, groundType, true, average);
    other.SetHeight(otherCol, otherRow, groundType, true, average);
    dirtyFlags = mine | (dirtyFlags & ~(kDirtyWestEdge | kDirtyEastEdge | kDirtySouthEdge | kDirtyNorthEdge));
    other.dirtyFlags =
        theirs | (other.dirtyFlags & ~(kDirtyWestEdge | kDirtyEastEdge | kDirtySouthEdge | kDirtyNorthEdge));
    UpdateCellPixel(col, row);
    other.UpdateCellPixel(otherCol, otherRow);
}

void GroundTile::SyncEdges() {
    if (isAttached || data->topTile != this) {
        return;
    }
    if ((dirtyFlags & kDirtyWestEdge) != 0) {
        if (GroundTile* const west = TopOf(data->west); west != nullptr) {
            for (std::int32_t r = 0; r < cellsZ; ++r) {
                AverageEdgeCell(0, r, *west, west->lastCol, r);
            }
            dirtyFlags &= ~kDirtyWestEdge;
        }
    }
    if ((dirtyFlags & kDirtyEastEdge) != 0) {
        if (GroundTile* const east = TopOf(data->east); east != nullptr) {
            for (std::int32_t r = 0; r < cellsZ; ++r) {
                AverageEdgeCell(lastCol, r, *east, 0, r);
            }
            dirtyFlags &= ~kDirtyEastEdge;
        }
    }
    if ((dirtyFlags & kDirtySouthEdge) != 0) {
        if (GroundTile* const south = TopOf(data->south); south != nullptr) {
            for (std::int32_t c = 0; c < cellsX; ++c) {
                AverageEdgeCell(c, 0, *south, c, south->lastRow);
            }
            dirtyFlags &= ~kDirtySouthEdge;
        }
    }
    if ((dirtyFlags & kDirtyNorthEdge) != 0) {
        if (GroundTile* const north = TopOf(data->north); north != nullptr) {
            for (std::int32_t c = 0; c < cellsX; ++c) {
                AverageEdgeCell(c, lastRow, *north, c, 0);
            }
            dirtyFlags &= ~kDirtyNorthEdge;
        }
    }
}

void GroundTile::SyncEdgeCell(std::int32_t col, std::int32_t row) {
    if (isAttached) {
        return;
    }
    if (col == 0) {
        if (GroundTile* const west = TopOf(data->west); west != nullptr) {
            AverageEdgeCell(col, row, *west, west->lastCol, row);
        }
    } else if (col == lastCol) {
        if (GroundTile* const east = TopOf(data->east); east != nullptr) {
            AverageEdgeCell(col, row, *east, 0, row);
        }
    }
    if (row == 0) {
        if (GroundTile* const south = TopOf(data->south); south != nullptr) {
            AverageEdgeCell(col, row, *south, col, south->lastRow);
        }
    } else if (row == lastRow) {
        if (GroundTile* const north = TopOf(data->north); north != nullptr) {
            AverageEdgeCell(col, row, *north, col, 0);
        }
    }
}

} // namespace sitework
