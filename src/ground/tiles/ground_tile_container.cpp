// What is particular to a stack that rides in a load bed: its world corners, its planned fill surface and filling it
// by volume.
#include "ground/tiles/ground_tile_container.h"

#include "engine_api/math/mathf.h"
#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/load_bed.h"

namespace sitework {

// Turns the bed's local footprint, taken at local height 0, by the bed's rotation and then shifts
// it by its position. A stack without a bed gets its stored corners back unchanged. The result
// refers to the stack's shared array, so the next call overwrites what an earlier caller still
// holds.
const std::array<Vector3, 4>& GroundTileContainer::UpdateWorldCorners(GroundTile& tile) {
    if (tile.container != nullptr) {
        const Vector3 min = tile.container->LocalMin();
        const Vector3 max = tile.container->LocalMax();
        const Vector3 position = tile.container->WorldPosition();
        const Quaternion rotation = tile.container->WorldRotation();
        const std::array<Vector3, 4> local = {Vector3{min.x, 0, min.z}, Vector3{min.x, 0, max.z},
                                              Vector3{max.x, 0, max.z}, Vector3{max.x, 0, min.z}};
        for (std::size_t i = 0; i < local.size(); ++i) {
            tile.data->corners[i] = position + rotation * local[i];
        }
    }
    return tile.data->corners;
}

// Blends the wall heights into one planned height per cell and sums the room above the root
// layer's floor. `FillContainer` does nothing until this has found a positive capacity, and it
// needs a new call after the floor changes, or its shares no longer add up to the volume.
void GroundTileContainer::SetContainerTargets(GroundTile& tile) {
    if (tile.container == nullptr) {
        return;
    }
    GroundTile& root = tile.GetRootTile();
    const LoadBedWalls walls = tile.container->Walls();
    const float half = static_cast<float>(root.cellsX) * 0.5f;
    const float third = static_cast<float>(root.cellsZ) / 3.0f;
    double capacity = 0.0;
    for (std::int32_t row = 0; row < root.cellsZ; ++row) {
        for (std::int32_t col = 0; col < root.cellsX; ++col) {
            const auto c = static_cast<float>(col);
            const auto r = static_cast<float>(row);
            const float across = c <= half ? Mathf::Lerp(walls.columnStart, walls.centre, c / half)
                                           : Mathf::Lerp(walls.centre, walls.columnEnd, (c - half) / half);
            float along = walls.centre;
            float weight = 1.0f;
            // With 12 rows a third is 4. Row 0 has weight 0 and takes `rowStart` alone; row 2 has
            // weight 0.5, so `rowStart` 1, `centre` 2 and `across` 1.6 give `along` 1.5 and a
            // target of 1.55. Rows between the outer thirds keep weight 1 and follow `across`
            // alone.
            if (r <= third) {
                along = Mathf::Lerp(walls.rowStart, walls.centre, r / third);
                weight = r / third;
            } else if (r >= 2 * third) {
                const float s = (r - 2 * third) / third;
                along = Mathf::Lerp(walls.centre, walls.rowEnd, s);
                weight = 1 - s;
            }
            const std::size_t i = static_cast<std::size_t>(col + row * root.cellsX);
            tile.data->targetHeights[i] = Mathf::Lerp(along, across, weight);
            // A sum of heights, not a volume; a floor above its target counts negative.
            capacity += static_cast<double>(tile.data->targetHeights[i]) - root.cells[i].height;
        }
    }
    tile.data->capacityTotal = capacity;
}

void GroundTileContainer::FillContainer(GroundTile& tile, std::int32_t material, double volume) {
    // A bed with no room (walls at the floor) takes nothing rather than dividing by zero.
    if (tile.data->capacityTotal <= 0.0 || volume <= 0.0) {
        return;
    }
    GroundTile& root = tile.GetRootTile();
    // Volume 3 over cell area 0.25 is 12 of height; with capacity 24 each cell gets half its
    // depth.
    const double share = volume / tile.GetCellArea() / tile.data->capacityTotal;
    for (std::int32_t row = 0; row < tile.cellsZ; ++row) {
        for (std::int32_t col = 0; col < tile.cellsX; ++col) {
            const std::size_t i = static_cast<std::size_t>(col + row * tile.cellsX);
            // Depth is measured from the root's floor, not the present surface, so repeated fills
            // add in the same proportions.
            const double depth = static_cast<double>(tile.data->targetHeights[i]) - root.cells[i].height;
            tile.GetTopTile().AddHeight(col, row, material, false, static_cast<float>(share * depth));
        }
    }
    tile.GetTopTile().UpdateAllPixels();
}

void GroundTileContainer::ScrollGroundTexture(GroundTile& tile, float amount) {
    GroundTile& top = tile.GetTopTile();
    // The scroll goes to the top layer whichever layer is passed in; without a view nothing
    // happens.
    if (top.view) {
        top.view->ScrollGroundTexture(top, amount);
    }
}

void GroundTileContainer::MarkContainerDirty(GroundTile& tile) {
    if (!tile.isAttached) {
        Log::Warning("{} lies in the world, not in a load bed", tile.ToString());
        return;
    }
    tile.MarkMeshDirty();
}

} // namespace sitework
