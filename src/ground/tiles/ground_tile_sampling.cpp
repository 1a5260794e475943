// Links between neighbouring world stacks, reads and writes one cell beyond a layer's edge, the operations at world
// points, smoothing, and the matching of changed tile edges.
#include "ground/tiles/ground_tile_sampling.h"

#include "engine_api/math/mathf.h"
#include "engine_api/physics/heightfield_collider.h"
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

// Neighbour links hold the roots of stacks, while heights are read and written through the topmost
// layer. A missing neighbour passes through as null, so callers need a single test.
GroundTile* TopOf(GroundTile* root) {
    return root != nullptr ? &root->GetTopTile() : nullptr;
}

/// The cell under a point, truncated and clamped onto the layer.
std::int32_t CellAlong(float min, float max, float value, std::int32_t count) {
    // With 50 cells from 0 to 10, the value 3.3 gives 0.33 * 50 = 16.5 and so cell 16. The value
    // 10 gives 50, one past the end, which the clamp brings back to 49.
    return std::clamp(static_cast<std::int32_t>(Mathf::InverseLerp(min, max, value) * static_cast<float>(count)), 0,
                      count - 1);
}

} // namespace

// Sets the links in both directions at once, so a tile that arrives later also completes its
// neighbours. The neighbours store the address of this tile as a root, so it has to be called with
// the root of a stack.
void GroundTileSampling::LinkNeighbours(GroundTile& tile) {
    GroundTileTable* const table = tile.data->table;
    if (table == nullptr) {
        return;
    }
    struct Link {
        std::int32_t dx;
        std::int32_t dz;
        GroundTile* GroundTileData::* mine;
        GroundTile* GroundTileData::* theirs;
    };
    // Each row pairs the link to set here with the opposite link on the other side: the tile to
    // the east gets this one as its west. UnlinkNeighbours has to use the same pairs.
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
        GroundTile* const top = table->GetTileByIndex(tile.tileX + link.dx, tile.tileZ + link.dz);
        // Where the table has no tile, the link is left as it is; the neighbour sets both sides
        // when it is linked itself.
        if (top == nullptr || top == &tile) {
            continue;
        }
        // The root is stored and not the top, since layers can be put on a stack later; TopOf
        // looks up the topmost layer at each use.
        GroundTile& root = top->GetRootTile();
        tile.data->*link.mine = &root;
        root.data->*link.theirs = &tile;
    }
}

// Has to run while the neighbours still exist, because it follows the links into them. Afterwards
// no link of this tile remains, and a second call finds nothing to do.
void GroundTileSampling::UnlinkNeighbours(GroundTile& tile) {
    const auto unlink = [&tile](GroundTile*& neighbour, GroundTile* GroundTileData::* backLink) {
        // The back link is cleared only if it still names this tile. If another tile has taken
        // this place in the meantime, its link survives.
        if (neighbour != nullptr && neighbour->data->*backLink == &tile) {
            neighbour->data->*backLink = nullptr;
        }
        neighbour = nullptr;
    };
    unlink(tile.data->east, &GroundTileData::west);
    unlink(tile.data->west, &GroundTileData::east);
    unlink(tile.data->north, &GroundTileData::south);
    unlink(tile.data->south, &GroundTileData::north);
    unlink(tile.data->northEast, &GroundTileData::southWest);
    unlink(tile.data->southWest, &GroundTileData::northEast);
    unlink(tile.data->northWest, &GroundTileData::southEast);
    unlink(tile.data->southEast, &GroundTileData::northWest);
}

// Accepts one cell beyond each edge, so columns run from -1 to cellsX and rows from -1 to cellsZ.
// That is enough for averages over adjacent cells, and anything further off throws.
float GroundTileSampling::GetHeightAcrossTiles(const GroundTile& tile, std::int32_t col, std::int32_t row) {
    if (col < -1 || col > tile.cellsX || row < -1 || row > tile.cellsZ) {
        throw std::out_of_range(
            fmt::format("Cell ({}, {}) is more than one cell off the {} x {} tile.cells of the layer", col, row,
                        tile.cellsX, tile.cellsZ));
    }
    // West and east exclude each other, as do south and north. One of each pair together means a
    // corner, which lies in the diagonal neighbour.
    const bool west = col < 0;
    const bool east = col == tile.cellsX;
    const bool south = row < 0;
    const bool north = row == tile.cellsZ;
    GroundTile* neighbour = nullptr;
    if (west) {
        neighbour = south ? tile.data->southWest : north ? tile.data->northWest : tile.data->west;
    } else if (east) {
        neighbour = south ? tile.data->southEast : north ? tile.data->northEast : tile.data->east;
    } else if (south) {
        neighbour = tile.data->south;
    } else if (north) {
        neighbour = tile.data->north;
    } else {
        return tile.GetHeight(col, row);
    }
    if (const GroundTile* top = TopOf(neighbour); top != nullptr) {
        // Stepping off the west edge lands on the neighbour's last column, stepping off the east
        // edge on its column 0. A coordinate that stays inside is passed on unchanged, which
        // relies on neighbours having the same number of cells along the shared edge.
        const std::int32_t theirCol = west ? top->lastCol : east ? 0 : col;
        const std::int32_t theirRow = south ? top->lastRow : north ? 0 : row;
        return top->GetHeight(theirCol, theirRow);
    }
    // Without a neighbour the nearest edge cell stands in, so the ground appears to go on level
    // past the border.
    return tile.GetHeight(std::clamp(col, 0, tile.lastCol), std::clamp(row, 0, tile.lastRow));
}

// The write counterpart of GetHeightAcrossTiles, with the same range. It passes false for ignoring
// the floor on each path, and the result is that of the one SetHeight call it ends in.
float GroundTileSampling::SetHeightAcrossTiles(GroundTile& tile, std::int32_t col, std::int32_t row,
                                               std::int32_t material, float target) {
    if (col < -1 || col > tile.cellsX || row < -1 || row > tile.cellsZ) {
        throw std::out_of_range(
            fmt::format("Cell ({}, {}) is more than one cell off the {} x {} tile.cells of the layer", col, row,
                        tile.cellsX, tile.cellsZ));
    }
    // The direction is put together from bits, so that column -1 with row -1 gives West and South
    // together, which is the south-western corner. Zero means that the cell lies on this layer.
    std::int32_t direction = 0;
    direction |= col < 0 ? static_cast<std::int32_t>(TileDirection::West) : 0;
    direction |= col == tile.cellsX ? static_cast<std::int32_t>(TileDirection::East) : 0;
    direction |= row < 0 ? static_cast<std::int32_t>(TileDirection::South) : 0;
    direction |= row == tile.cellsZ ? static_cast<std::int32_t>(TileDirection::North) : 0;
    if (direction == 0) {
        return tile.SetHeight(col, row, material, false, target);
    }
    GroundTile* const top = tile.GetNeighbourTopTile(static_cast<TileDirection>(direction));
    if (top != nullptr && top != &tile) {
        const std::int32_t theirCol = col < 0 ? top->lastCol : col == tile.cellsX ? 0 : col;
        const std::int32_t theirRow = row < 0 ? top->lastRow : row == tile.cellsZ ? 0 : row;
        return top->SetHeight(theirCol, theirRow, material, false, target);
    }
    // With no neighbour the write lands on the nearest cell of this layer's own edge: column -1
    // changes column 0.
    return tile.SetHeight(std::clamp(col, 0, tile.lastCol), std::clamp(row, 0, tile.lastRow), material, false, target);
}

// Returns the tile itself for a value that is not one of the eight directions, and null when the
// tile belongs to no table. Callers have to tell these two results apart from a real neighbour.
GroundTile* GroundTileSampling::GetNeighbourTopTile(GroundTile& tile, TileDirection direction) {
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
    default: return &tile;
    }
    if (tile.data->table == nullptr) {
        return nullptr;
    }
    // Each axis is the difference of two bits: NorthWest has the north and the west bit and gives
    // dx = -1, dz = 1.
    const std::int32_t dx = ((bits & static_cast<std::int32_t>(TileDirection::East)) != 0 ? 1 : 0) -
                            ((bits & static_cast<std::int32_t>(TileDirection::West)) != 0 ? 1 : 0);
    const std::int32_t dz = ((bits & static_cast<std::int32_t>(TileDirection::North)) != 0 ? 1 : 0) -
                            ((bits & static_cast<std::int32_t>(TileDirection::South)) != 0 ? 1 : 0);
    return tile.data->table->GetTileByIndex(tile.tileX + dx, tile.tileZ + dz);
}

// Gives the height of the one cell under the point, with no blending between cells. Points outside
// the layer are read from its nearest edge cell.
float GroundTileSampling::GetHeightAt(const GroundTile& tile, float x, float z) {
    const Vector3 min = tile.GetMinCorner();
    const Vector3 max = tile.GetMaxCorner();
    return tile.GetHeight(CellAlong(min.x, max.x, x, tile.cellsX), CellAlong(min.z, max.z, z, tile.cellsZ));
}

float GroundTileSampling::GetInterpolatedHeightAt(GroundTile& tile, float x, float z) {
    // The surface that the ground's collider lays: at each corner of the cell the mean of the four cells that share
    // it, where the tools find the ground, and between them the two triangles into which the physics splits the
    // cell's square, from its second corner along x to its second along z.
    const GroundCellCoord coord = GroundCellCoord::FromWorld(tile, {x, 0, z});
    // Column and row choose the square, and the fractions place the point inside it. In the last
    // column col + 1 equals cellsX, which GetSmoothedHeight can still take, because
    // GetHeightAcrossTiles reaches one cell over the edge.
    return HeightfieldCollider::SurfaceInSquare(coord.fracX, coord.fracZ, GetSmoothedHeight(tile, coord.col, coord.row),
                                                GetSmoothedHeight(tile, coord.col + 1, coord.row),
                                                GetSmoothedHeight(tile, coord.col, coord.row + 1),
                                                GetSmoothedHeight(tile, coord.col + 1, coord.row + 1));
}

// Unlike GetInterpolatedHeightAt, this does not blend by the position inside the cell: points in
// the same cell get the same value, that of the cell's lower corner.
float GroundTileSampling::GetSmoothedHeightAt(const GroundTile& tile, float x, float z) {
    const Vector3 min = tile.GetMinCorner();
    const Vector3 max = tile.GetMaxCorner();
    return tile.GetSmoothedHeight(CellAlong(min.x, max.x, x, tile.cellsX), CellAlong(min.z, max.z, z, tile.cellsZ));
}

// The mean of the four cells that meet at the lower corner of (col, row): heights of 1, 1, 2 and 4
// give 2. Since it also reads col - 1 and row - 1, the arguments may run from 0 up to and
// including the cell counts. Edge corners take in neighbouring tiles, so adjoining tiles can
// arrive at the same height there.
float GroundTileSampling::GetSmoothedHeight(const GroundTile& tile, std::int32_t col, std::int32_t row) {
    return (tile.GetHeightAcrossTiles(col, row) + tile.GetHeightAcrossTiles(col - 1, row) +
            tile.GetHeightAcrossTiles(col, row - 1) + tile.GetHeightAcrossTiles(col - 1, row - 1)) *
           0.25f;
}

float GroundTileSampling::AddHeightAt(GroundTile& tile, std::int32_t material, bool ignoreFloor, float x, float z,
                                      float delta) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(tile, {x, 0, z});
    return tile.AddHeight(coord.col, coord.row, material, ignoreFloor, delta);
}

float GroundTileSampling::SetHeightAt(GroundTile& tile, std::int32_t material, bool ignoreFloor, float x, float z,
                                      float target) {
    // Only this method shifts the point itself; GetHeightAt compares it with the corners as given.
    if (tile.isAttached) {
        // Only the position is taken off, not the turn: callers of a load bed pass points along its own axes.
        const Vector3 origin = tile.container->WorldPosition();
        x -= origin.x;
        z -= origin.z;
    }
    const Vector3 min = tile.GetMinCorner();
    const Vector3 max = tile.GetMaxCorner();
    // A point beyond the tile is not refused: CellAlong clamps it, so the write goes to the
    // nearest edge cell.
    return tile.SetHeight(CellAlong(min.x, max.x, x, tile.cellsX), CellAlong(min.z, max.z, z, tile.cellsZ), material,
                          ignoreFloor, target);
}

std::uint16_t GroundTileSampling::SetCellFlagsAt(GroundTile& tile, std::uint16_t flags, bool countMarks, float x,
                                                 float z) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(tile, {x, 0, z});
    return tile.SetCellFlags(coord.col, coord.row, flags, countMarks);
}

std::uint16_t GroundTileSampling::ClearCellFlagsAt(GroundTile& tile, std::uint16_t flags, bool countMarks, float x,
                                                   float z) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(tile, {x, 0, z});
    return tile.ClearCellFlags(coord.col, coord.row, flags, countMarks);
}

std::uint16_t GroundTileSampling::ReplaceCellFlagsAt(GroundTile& tile, std::uint16_t value, float x, float z) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(tile, {x, 0, z});
    return tile.ReplaceCellFlags(coord.col, coord.row, value);
}

std::uint16_t GroundTileSampling::GetOwnCellFlagsAt(GroundTile& tile, float x, float z) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(tile, {x, 0, z});
    return tile.GetOwnCellFlags(coord.col, coord.row);
}

GroundCellCoord GroundTileSampling::GetCellCoordAt(GroundTile& tile, float x, float z) {
    return GroundCellCoord::FromWorld(tile, {x, 0, z});
}

GroundCellInfo GroundTileSampling::GetCellInfoAt(GroundTile& tile, float x, float z) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(tile, {x, 0, z});
    return tile.GetCellInfo(coord.col, coord.row);
}

GroundCellInfo GroundTileSampling::GetCellInfo(const GroundTile& tile, std::int32_t col, std::int32_t row) {
    // Column and row are kept in one byte each, so they have to lie within 0 to 255.
    GroundCellInfo info{static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row), {}};
    const GroundTile& root = tile.GetRootTile();
    // Lists the root layer alone, whichever layer was asked. The height loses its fraction towards
    // zero: 2.9 becomes 2 and -2.9 becomes -2.
    info.layers.push_back({root.groundType, static_cast<std::int16_t>(std::trunc(root.GetOwnHeight(col, row)))});
    return info;
}

Color32 GroundTileSampling::GetCellColourAt(GroundTile& tile, float x, float z) {
    const GroundCellCoord coord = GroundCellCoord::FromWorld(tile, {x, 0, z});
    // The colour comes from this layer's own cell, not from the top of the stack.
    return tile.cells[static_cast<std::size_t>(tile.Index(coord.col, coord.row))].ToColor32();
}

void GroundTileSampling::SmoothAt(GroundTile& tile, bool ignoreFloor, float x, float z, float factor) {
    if (tile.isAttached) {
        Log::Error("{} is a load bed, which is not smoothed", tile.ToString());
    }
    const IntPoint cell = GroundCellCoord::ToCell(tile, {x, 0, z});
    tile.SmoothCell(cell.x, cell.y, ignoreFloor, factor);
}

// Moves four cells towards their common mean by the given factor. Heights of 1, 1, 2 and 4 have
// the mean 2; a factor of 0.5 turns them into 1.5, 1.5, 2 and 3, and a factor of 0 leaves them
// alone.
void GroundTileSampling::SmoothCell(GroundTile& tile, std::int32_t col, std::int32_t row, bool ignoreFloor,
                                    float factor) {
    GroundTile& top = tile.GetTopTile();
    // The 2 x 2 block whose upper corner is (col, row): a = (col, row), b = (col - 1, row), c = (col - 1, row - 1),
    // d = (col, row - 1). Cells off the layer lie in the neighbours; a missing neighbour lends this layer's own.
    struct Corner {
        GroundTile* layer;
        std::int32_t col;
        std::int32_t row;
        bool write;
        bool ignoreFloor;
    };
    GroundTile* const west = TopOf(tile.data->west);
    GroundTile* const south = TopOf(tile.data->south);
    GroundTile* const southWest = TopOf(tile.data->southWest);
    // These values hold for a block that lies wholly on this layer; the branches below replace the
    // corners that fall off the west or south edge. East and north need no case, because the block
    // reaches only towards lower columns and rows.
    Corner a{&top, col, row, true, ignoreFloor};
    Corner b{&top, col - 1, row, true, ignoreFloor};
    Corner c{&top, col - 1, row - 1, true, ignoreFloor};
    Corner d{&top, col, row - 1, true, ignoreFloor};
    if (col == 0 && row > 0) {
        b = west ? Corner{west, west->lastCol, row, true, false} : Corner{&top, 0, row, false, ignoreFloor};
        // The diagonal cell in the neighbour counts towards the mean but is left unchanged.
        c = west ? Corner{west, west->lastCol, row - 1, false, false} : Corner{&top, 0, row - 1, false, ignoreFloor};
    } else if (row == 0 && col > 0) {
        d = south ? Corner{south, col, south->lastRow, true, ignoreFloor} : Corner{&top, col, 0, false, ignoreFloor};
        c = south ? Corner{south, col - 1, south->lastRow, false, ignoreFloor}
                  : Corner{&top, col, 0, false, ignoreFloor};
    } else if (col == 0 && row == 0) {
        // At the tile's corner the block spans up to four stacks. With no neighbours the four
        // entries all name cell (0, 0), the mean equals its height, and smoothing changes nothing.
        b = west ? Corner{west, west->lastCol, 0, true, ignoreFloor} : Corner{&top, 0, 0, false, ignoreFloor};
        d = south ? Corner{south, 0, south->lastRow, true, ignoreFloor} : Corner{&top, 0, 0, false, ignoreFloor};
        c = southWest ? Corner{southWest, southWest->lastCol, southWest->lastRow, true, ignoreFloor}
                      : Corner{&top, 0, 0, false, ignoreFloor};
    }
    std::array<Corner, 4> corners = {a, b, c, d};
    std::array<float, 4> heights{};
    // The four heights are taken before the first write, so that a changed cell does not influence
    // the mean or the starting height of the others.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        heights[i] = corners[i].layer->GetHeight(corners[i].col, corners[i].row);
    }
    const float average = (heights[0] + heights[1] + heights[2] + heights[3]) / 4;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Corner& corner = corners[i];
        if (corner.write) {
            // Each layer is written with its own ground type, so smoothing across a border does
            // not carry this tile's material into the neighbour.
            corner.layer->SetHeight(corner.col, corner.row, corner.layer->groundType, corner.ignoreFloor,
                                    Mathf::Lerp(heights[i], average, factor));
        }
    }
    tile.MarkMeshDirty();
}

// Brings two facing edge cells to the same height, their mean: 2 and 3 both become 2.5. The floor
// is ignored on both sides, since a floor that held one cell up would leave a step between the
// tiles.
void GroundTileSampling::AverageEdgeCell(GroundTile& tile, std::int32_t col, std::int32_t row, GroundTile& other,
                                         std::int32_t otherCol, std::int32_t otherRow) {
    const float average = (tile.GetHeight(col, row) + other.GetHeight(otherCol, otherRow)) / 2;
    // The flags of the edge are kept: the neighbour may have work of its own to match.
    const std::int32_t mine = tile.dirtyFlags;
    const std::int32_t theirs = other.dirtyFlags;
    tile.SetHeight(col, row, tile.groundType, true, average);
    other.SetHeight(otherCol, otherRow, tile.groundType, true, average);
    // Edge bits set before the call stay, edge bits that the height write adds are dropped, and
    // its other new bits are kept. If the added edge bits stayed, matching an edge could itself
    // count as a new change to that edge and ask for another match.
    tile.dirtyFlags = mine | (tile.dirtyFlags & ~(kDirtyWestEdge | kDirtyEastEdge | kDirtySouthEdge | kDirtyNorthEdge));
    other.dirtyFlags =
        theirs | (other.dirtyFlags & ~(kDirtyWestEdge | kDirtyEastEdge | kDirtySouthEdge | kDirtyNorthEdge));
    tile.UpdateCellPixel(col, row);
    other.UpdateCellPixel(otherCol, otherRow);
}

// Works through the edges marked in dirtyFlags and matches them cell by cell. Load beds and layers
// that are not the top of their stack are passed over.
void GroundTileSampling::SyncEdges(GroundTile& tile) {
    if (tile.isAttached || tile.data->topTile != &tile) {
        return;
    }
    if ((tile.dirtyFlags & kDirtyWestEdge) != 0) {
        // The edge bit is cleared only when there was a neighbour to match. Without one it stays
        // set, so the edge can still be matched once a tile is linked there.
        if (GroundTile* const west = TopOf(tile.data->west); west != nullptr) {
            for (std::int32_t r = 0; r < tile.cellsZ; ++r) {
                // Both sides use the same row number, which again relies on equal cell counts
                // along the shared edge.
                AverageEdgeCell(tile, 0, r, *west, west->lastCol, r);
            }
            tile.dirtyFlags &= ~kDirtyWestEdge;
        }
    }
    if ((tile.dirtyFlags & kDirtyEastEdge) != 0) {
        if (GroundTile* const east = TopOf(tile.data->east); east != nullptr) {
            for (std::int32_t r = 0; r < tile.cellsZ; ++r) {
                AverageEdgeCell(tile, tile.lastCol, r, *east, 0, r);
            }
            tile.dirtyFlags &= ~kDirtyEastEdge;
        }
    }
    // A tile's corner cell lies on two edges. If both are marked it is averaged twice, first with
    // the west or east neighbour and then, from that result, with the south or north one.
    if ((tile.dirtyFlags & kDirtySouthEdge) != 0) {
        if (GroundTile* const south = TopOf(tile.data->south); south != nullptr) {
            for (std::int32_t c = 0; c < tile.cellsX; ++c) {
                AverageEdgeCell(tile, c, 0, *south, c, south->lastRow);
            }
            tile.dirtyFlags &= ~kDirtySouthEdge;
        }
    }
    if ((tile.dirtyFlags & kDirtyNorthEdge) != 0) {
        if (GroundTile* const north = TopOf(tile.data->north); north != nullptr) {
            for (std::int32_t c = 0; c < tile.cellsX; ++c) {
                AverageEdgeCell(tile, c, tile.lastRow, *north, c, 0);
            }
            tile.dirtyFlags &= ~kDirtyNorthEdge;
        }
    }
}

// Matches a single cell at once, without looking at the edge bits and without clearing them. Cells
// away from the edges pass through unchanged.
void GroundTileSampling::SyncEdgeCell(GroundTile& tile, std::int32_t col, std::int32_t row) {
    if (tile.isAttached) {
        return;
    }
    if (col == 0) {
        if (GroundTile* const west = TopOf(tile.data->west); west != nullptr) {
            AverageEdgeCell(tile, col, row, *west, west->lastCol, row);
        }
    } else if (col == tile.lastCol) {
        if (GroundTile* const east = TopOf(tile.data->east); east != nullptr) {
            AverageEdgeCell(tile, col, row, *east, 0, row);
        }
    }
    // Tested apart from the column, so that a corner cell is matched with both of its side
    // neighbours; the diagonal one is not touched. On a layer 50 cells wide and deep, cell (0, 49)
    // is averaged with the west tile and then with the north tile.
    if (row == 0) {
        if (GroundTile* const south = TopOf(tile.data->south); south != nullptr) {
            AverageEdgeCell(tile, col, row, *south, col, south->lastRow);
        }
    } else if (row == tile.lastRow) {
        if (GroundTile* const north = TopOf(tile.data->north); north != nullptr) {
            AverageEdgeCell(tile, col, row, *north, col, 0);
        }
    }
}

} // namespace sitework
