// The life of a layer in its stack, and the height and flag operations on single cells.
#include "ground/tiles/ground_tile.h"

#include "engine_api/math/mathf.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile_reader.h"
#include "ground/tiles/ground_tile_table.h"
#include "ground/tiles/ground_type_properties.h"
#include "ground/tiles/load_bed.h"
#include "ground/work/ground_work_area.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sitework {

namespace {

/// New layers are named from this and a running number.
constexpr std::string_view kLayerNamePrefix = "Ground layer ";
/// Slide attempts of a world layer per update: about this many at most.
constexpr int kSlideAttemptsPerUpdate = 2000;
/// Change of a cell that counts as work.
constexpr std::int32_t kMarkBits = kCellChanged | kCellMarkGreen;

// The count lives as long as the process and is shared by all stacks, so a number is not given out
// again when its layer goes. It numbers creations, not depths: a name says nothing of where the
// layer lies in its stack.
int& LayerCounter() {
    static int counter = 0;
    return counter;
}

} // namespace

GroundTile::GroundTile() = default;

GroundTile::~GroundTile() {
    // A stack freed by its owner without being destroyed first must not leave the table pointing at it. A destroyed
    // layer has let go of the table already, and its stack's record may be gone.
    GroundTileTable* const table = !destroyed && data != nullptr ? data->table : nullptr;
    // A null table covers three cases: a layer never initialised, one already destroyed, and a
    // stack that runs without a table.
    if (table == nullptr) {
        return;
    }
    if (queued) {
        table->CancelUpdate(*this);
    }
    if (isRoot && isAttached) {
        table->UnregisterAttachedTile(*this);
    }
}

std::unique_ptr<GroundTile> GroundTile::CreateTileObject() {
    auto layer = std::make_unique<GroundTile>();
    layer->name = fmt::format("{}{}", kLayerNamePrefix, LayerCounter()++);
    return layer;
}

// Both counts are widened before they are multiplied, so the product is formed in `std::size_t`
// and not in the narrower type of `IntPoint`.
std::vector<GroundCell> GroundTile::CreateDefaultCells(IntPoint counts) {
    return std::vector<GroundCell>(static_cast<std::size_t>(counts.x) * static_cast<std::size_t>(counts.y),
                                   GroundCell::Default());
}

// Row-major: on a grid 10 cells wide, cell (3, 2) has index 3 + 2 * 10 = 23. Layers added to a
// stack take over its cell counts, so one index names the same column of ground in each of them;
// callers check it once here and then use it on the layers below.
std::int32_t GroundTile::Index(std::int32_t col, std::int32_t row) const {
    if (col < 0 || row < 0 || col >= cellsX || row >= cellsZ) {
        throw std::out_of_range(
            fmt::format("Cell ({}, {}) lies off the {} x {} cells of {}", col, row, cellsX, cellsZ, ToString()));
    }
    return col + row * cellsX;
}

void GroundTile::SetView(std::unique_ptr<IGroundLayerView> newView) {
    view = std::move(newView);
    // A new top layer shows the work areas' overlays over its own surface.
    if (view && data != nullptr && data->topTile == this) {
        for (const auto& area : data->workAreas) {
            area->RebuildOverlay();
        }
    }
}

// ---- Life of a layer ------------------------------------------------------------------------------------------------

bool GroundTile::Init(const GroundTileSetup& setup) {
    // The two pointers of the setup decide the kind of layer: no `parent` makes a root, which owns
    // the stack's shared data, and a `container` makes a load bed's layer. A false result means
    // that the stored cells could not be read; the layer is then flat but complete.
    parent = setup.parent;
    isDelta = parent != nullptr;
    isRoot = parent == nullptr;
    cellsX = setup.cells.x;
    cellsZ = setup.cells.y;
    if (cellsX <= 0 || cellsZ <= 0) {
        throw std::invalid_argument(fmt::format("A ground layer needs cells, not {} x {}", cellsX, cellsZ));
    }
    tileX = setup.tileIndex.x;
    tileZ = setup.tileIndex.y;
    sizeX = setup.sizeX;
    sizeZ = setup.sizeZ;
    halfSizeX = sizeX / 2;
    halfSizeZ = sizeZ / 2;
    cellSizeX = sizeX / static_cast<float>(cellsX);
    cellSizeZ = sizeZ / static_cast<float>(cellsZ);
    lastCol = cellsX - 1;
    lastRow = cellsZ - 1;
    isAttached = setup.container != nullptr;
    container = setup.container;

    if (isRoot) {
        ownedData = std::make_unique<GroundTileData>();
        data = ownedData.get();
        data->rootTile = this;
        data->baseHeight = setup.baseHeight;
        data->rotation = setup.rotation;
        data->table = setup.table;
        // Targets start at 0, so until they are changed a dig that respects the floor stops at a
        // surface height of 0.
        data->targetHeights.assign(static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsZ), 0.0f);
        // A world tile's place follows from its index and size alone: index 2 with a size of 50
        // spans 100 to 150, with its centre at 125.
        const float x0 = sizeX * static_cast<float>(tileX);
        const float z0 = sizeZ * static_cast<float>(tileZ);
        data->minCorner = {x0, 0, z0};
        data->centre = {halfSizeX + x0, 0, halfSizeZ + z0};
        data->maxCorner = {sizeX + x0, 0, sizeZ + z0};
        // The getters are used because a load bed's corners come from its container and not from
        // the values just stored. They need `isAttached`, `container` and `data` to be set by now.
        const Vector3 min = GetMinCorner();
        const Vector3 max = GetMaxCorner();
        // The corners run around the rectangle, each sharing one coordinate with the next, and are
        // laid flat at height 0.
        data->corners = {Vector3{min.x, 0, min.z}, Vector3{min.x, 0, max.z}, Vector3{max.x, 0, max.z},
                         Vector3{max.x, 0, min.z}};
    } else {
        data = parent->data;
    }
    reader = setup.reader;
    groundType = setup.groundType;
    cells = CreateDefaultCells(setup.cells);
    totalHeight = 0.0;
    // The layer becomes the top before its view is made, since `SetView` rebuilds the work areas'
    // overlays only for the top layer.
    data->topTile = this;
    layerDepth = isRoot ? 0 : parent->layerDepth + 1;

    if (isAttached && isRoot) {
        ownedReader = GroundTileFile::OpenContainerReader(*this);
        reader = ownedReader.get();
    }
    // Only a root starts at the base height. A layer above it stores its own thickness, so its
    // start is 0; the base would otherwise be counted twice in `GetHeight`.
    const bool result = SetUpLayer(reader != nullptr, setup.skipParentCopy, isRoot ? setup.baseHeight : 0.0f);
    if (!isAttached && isRoot) {
        LinkNeighbours();
    }
    return result;
}

// Cells first, then the ground type, then the view: the view factory is handed a layer whose cells
// and slide values are already in place. Without a table the layer keeps its default slide values
// and gets no view here.
bool GroundTile::SetUpLayer(bool hasReader, bool skipParentCopy, float baseHeight) {
    bool result = true;
    if (hasReader) {
        // A layer whose record is broken does not read on into records that are then out of step.
        const bool cellsRead = GroundTileFile::ReadCells(*this);
        const bool layersRead = cellsRead && GroundTileFile::ReadChildLayer(*this);
        GroundTileFile::CloseReader(*this);
        if (!cellsRead || !layersRead) {
            ResetCells(baseHeight);
            MarkMeshDirty();
            MarkTextureDirty();
            result = false;
        }
    } else {
        DeriveCells(skipParentCopy, baseHeight);
    }
    // This also runs after a failed read, so a layer that was reset to flat still slides and is
    // still drawn.
    if (data->table != nullptr) {
        ApplyGroundType(data->table->groundTypes);
        if (data->table->viewFactory != nullptr) {
            SetView(data->table->viewFactory->CreateView(*this));
        }
    }
    return result;
}

// A layer laid over another starts with no thickness but takes the slope codes from below, since
// an empty layer has the shape of the ground under it. Of the flags only the height cap goes
// along: 0x8005 below gives 0x8000 here, so change and work marks stay with the lower cell.
void GroundTile::DeriveCells(bool skipParentCopy, float baseHeight) {
    if (isDelta && !skipParentCopy) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const GroundCell& below = parent->cells[i];
            cells[i] = {0.0f, below.normalX, below.normalZ, static_cast<std::uint16_t>(below.flags & kCellHeightCap)};
        }
        UpdateAllPixels();
    } else {
        if (Application::IsPlaying() && !skipParentCopy && !isAttached) {
            Log::Warning("{} has no data and starts flat", ToString());
        }
        ResetCells(baseHeight);
    }
    MarkMeshDirty();
    MarkTextureDirty();
}

// Copies the slide values of the first entry whose id matches. An unknown type leaves the values
// as they were.
void GroundTile::ApplyGroundType(std::span<const GroundTypeProperties> groundTypes) {
    const auto found = std::find_if(groundTypes.begin(), groundTypes.end(),
                                    [&](const GroundTypeProperties& type) { return type.id == groundType; });
    if (found == groundTypes.end()) {
        return;
    }
    slides = found->slides;
    slopeThreshold = found->slopeThreshold;
    slideRate = found->slideRate;
    const int count = cellsX * cellsZ;
    // Division rounded up: 64 x 64 cells give (4096 + 1999) / 2000 = 3, and a third of the cells
    // is about 1365, under the limit. Rounding down would give 2 and 2048 cells.
    slideBatchDivisor = (count + kSlideAttemptsPerUpdate - 1) / kSlideAttemptsPerUpdate;
    // A third of the rate, rounded up: a rate of 7 gives 3, and any positive rate gives at least
    // 1.
    maxSlideStep = static_cast<std::int32_t>(std::ceil(slideRate / 3.0f));
    if (isAttached && maxSlideStep > 1) {
        maxSlideStep = 1;
    }
}

// The new layer goes on top of the stack whichever layer the call is made on, because material can
// have sunk to a lower layer before a new one proves necessary. It starts empty; the caller then
// fills the cell.
void GroundTile::AddLayer(std::uint8_t newType) {
    GroundTile& top = *data->topTile;
    top.child = CreateTileObject();
    top.hasChild = true;
    GroundTile& layer = *top.child;
    layer.Init({.cells = {cellsX, cellsZ},
                .tileIndex = {tileX, tileZ},
                .rotation = data->rotation,
                .groundType = newType,
                .skipParentCopy = false,
                .parent = &top,
                .reader = nullptr,
                .sizeX = sizeX,
                .sizeZ = sizeZ,
                .baseHeight = 0.0f,
                .container = container,
                .table = data->table});
    // The search runs downward from this layer's parent, so the layer just added never takes part
    // in the merge and is still the top when `Raise` goes on.
    MergeLayers(newType);
}

// Looks for the two nearest layers of the type below this one and folds one into the other; with
// fewer than two nothing happens. The same type can occur more than once because a filled cell of
// another type stops material from sinking to the layer of its own type.
void GroundTile::MergeLayers(std::uint8_t mergedType) {
    GroundTile* first = nullptr;
    GroundTile* second = nullptr;
    for (GroundTile* layer = parent; layer != nullptr && second == nullptr; layer = layer->parent) {
        if (layer->groundType == mergedType) {
            (first == nullptr ? first : second) = layer;
        }
    }
    if (second == nullptr) {
        return;
    }
    GroundTile* kept = nullptr;
    // The root has to be the one kept, since it owns the stack's data and cannot be taken out from
    // between layers. Otherwise the layer with more material stays, and on a tie the upper one
    // goes into the lower.
    if (first->isRoot || second->isRoot) {
        kept = first->isRoot ? first : second;
    } else {
        kept = first->totalHeight > second->totalHeight ? first : second;
    }
    GroundTile* merged = kept == first ? second : first;
    // Thickness is added cell by cell before the merged layer is unlinked, so the height of the
    // whole stack over each cell stays the same.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        kept->cells[i].height += merged->cells[i].height;
        kept->totalHeight += merged->cells[i].height;
    }
    merged->Destroy(false);
    data->rootTile->UpdateAllPixels();
    data->rootTile->MarkMeshDirty();
    Log::Warning("Two ground layers of type {} were merged into one", mergedType);
}

// Takes the layer out of its stack and joins the layer above to the one below. With `withChildren`
// the layers above go too. A root always takes them along but is not retired itself. Calling it
// again does nothing.
void GroundTile::Destroy(bool withChildren) {
    if (destroyed) {
        return;
    }
    destroyed = true;
    GroundTileFile::CloseReader(*this);
    if (data->table != nullptr) {
        data->table->CancelUpdate(*this);
    }
    view.reset();
    GroundTile* const formerChild = child.get();
    if (isRoot) {
        if (isAttached && data->table != nullptr) {
            data->table->UnregisterAttachedTile(*this);
        }
        UnlinkNeighbours();
        // The owner of the root frees the whole stack; the layers above go with it.
        if (formerChild != nullptr) {
            formerChild->Destroy(true);
        }
        return;
    }
    // Ownership is taken out of the parent first. Assigning the child over `parent->child`
    // directly would delete this layer while its own method is still running.
    std::unique_ptr<GroundTile> self = std::move(parent->child);
    if (child) {
        child->parent = parent;
        child->isDelta = true;
        child->isRoot = false;
        if (isAttached) {
            child->layerDepth = layerDepth;
        } else {
            // The layers above move down one step each: with depth 2 removed, depths 3 and 4
            // become 2 and 3, and their views are told.
            child->SetLayerDepth(layerDepth);
        }
    }
    parent->child = std::move(child);
    parent->hasChild = parent->child != nullptr;
    hasChild = false;
    if (data->topTile == this) {
        data->topTile = parent;
        // The new top draws the work areas' overlays over its own surface.
        for (const auto& area : data->workAreas) {
            area->RebuildOverlay();
        }
    }
    // The retired list now owns the layer, which keeps `this` valid for the rest of the method and
    // for callers further up that still hold a pointer to it.
    Retire(std::move(self));
    // By now the former child hangs on this layer's parent, so its own `Destroy` finds a valid
    // link to cut. The call repeats upward, and the last layer to go hands the top back to that
    // parent.
    if (withChildren && formerChild != nullptr) {
        formerChild->Destroy(true);
    }
}

void GroundTile::Retire(std::unique_ptr<GroundTile> layer) {
    if (data->table != nullptr) {
        data->table->retired.push_back(std::move(layer));
    } else {
        data->retired.push_back(std::move(layer));
    }
}

// Layers under one table draw from one sequence, so the order in which they draw affects the
// numbers each gets. A stack without a table has a sequence of its own.
XorShiftRandom& GroundTile::Random() {
    return data->table != nullptr ? data->table->random : data->localRandom;
}

void GroundTile::SetLayerDepth(std::int32_t depth) {
    layerDepth = depth;
    if (view) {
        view->DepthChanged(*this);
    }
    if (child) {
        child->SetLayerDepth(depth + 1);
    }
}

// Writes flat, unmarked cells, dropping the height cap along with the other flags.
void GroundTile::ResetCells(float height) {
    for (std::int32_t row = 0; row < cellsZ; ++row) {
        for (std::int32_t col = 0; col < cellsX; ++col) {
            cells[static_cast<std::size_t>(col + row * cellsX)] = {height, GroundCell::kFlatSlope,
                                                                   GroundCell::kFlatSlope, 0};
            // Row by row, the three neighbours used by the blend have already been rewritten, so
            // no old height enters the average.
            BlendCellCorner(col, row, 0.5f);
        }
    }
    UpdateAllPixels();
    // The sum starts again: a layer reset after a failed load must not keep what it had read.
    RecountTotal();
}

void GroundTile::RecountTotal() {
    totalHeight = 0.0;
    for (const GroundCell& cell : cells) {
        totalHeight += cell.height;
    }
}

// Pulls four cells toward their average by `factor`. Heights 1, 1, 1 and 5 average 2; a factor of
// 0.5 gives 1.5, 1.5, 1.5 and 3.5. Their sum stays 8, which is why `totalHeight` is not touched
// here, though rounding can shift it slightly. The first column and row have no such corner and
// are skipped.
void GroundTile::BlendCellCorner(std::int32_t col, std::int32_t row, float factor) {
    if (col <= 0 || row <= 0) {
        return;
    }
    const std::array<std::int32_t, 4> corner = {Index(col, row), Index(col - 1, row), Index(col, row - 1),
                                                Index(col - 1, row - 1)};
    float sum = 0.0f;
    for (const std::int32_t i : corner) {
        sum += cells[static_cast<std::size_t>(i)].height;
    }
    const float average = sum / 4.0f;
    for (const std::int32_t i : corner) {
        GroundCell& cell = cells[static_cast<std::size_t>(i)];
        cell.height = Mathf::Lerp(cell.height, average, factor);
    }
    UpdateCellPixel(col, row);
    UpdateCellPixel(col - 1, row - 1);
    MarkMeshDirty();
    dirtyFlags |= kDirtyWork;
}

void GroundTile::ResetToBase(bool keepFlags) {
    if (child) {
        child->Destroy(true);
    }
    const float base = isRoot ? data->baseHeight : 0.0f;
    for (std::int32_t row = 0; row < cellsZ; ++row) {
        for (std::int32_t col = 0; col < cellsX; ++col) {
            // Passing the layer's own type keeps a raise within this layer instead of adding a new
            // one, and ignoring the floor lets the cell go below its target height.
            SetHeight(col, row, groundType, true, base);
            if (!keepFlags) {
                cells[static_cast<std::size_t>(Index(col, row))].flags = 0;
            }
        }
    }
    UpdateAllPixels();
    MarkTextureDirty();
}

// ---- Accessors --------------------------------------------------------------------------------------------------

Vector3 GroundTile::GetMinCorner() const {
    return isAttached ? container->LocalMin() : data->minCorner;
}

Vector3 GroundTile::GetMaxCorner() const {
    return isAttached ? container->LocalMax() : data->maxCorner;
}

// For a load bed this is the container's `WorldPosition`, while the corners come from `LocalMin`
// and `LocalMax`; the two are not to be mixed in one calculation.
Vector3 GroundTile::GetCenter() const {
    return isAttached ? container->WorldPosition() : data->centre;
}

// Heights are summed from this layer down, in the order of `Index`. Asked of the top layer they
// are the stack's surface; asked of a lower one they leave out what lies above.
std::vector<float> GroundTile::GetAllHeights() const {
    std::vector<float> heights(cells.size());
    for (std::int32_t row = 0; row < cellsZ; ++row) {
        for (std::int32_t col = 0; col < cellsX; ++col) {
            heights[static_cast<std::size_t>(col + row * cellsX)] = GetHeight(col, row);
        }
    }
    return heights;
}

// These are the layer's own flags, even where its cell is empty; `GetCellFlags` looks through
// empty cells instead.
std::vector<std::int32_t> GroundTile::GetAllCellFlags() const {
    std::vector<std::int32_t> flags(cells.size());
    std::transform(cells.begin(), cells.end(), flags.begin(), [](const GroundCell& cell) { return cell.flags; });
    return flags;
}

std::string GroundTile::ToString() const {
    if (isAttached) {
        return fmt::format("load bed layer of {}", container->Describe());
    }
    return fmt::format("ground layer {} of tile {}, {}", layerDepth, tileX, tileZ);
}

// ---- Heights --------------------------------------------------------------------------------------------------

float GroundTile::GetHeight(std::int32_t col, std::int32_t row) const {
    const std::size_t i = static_cast<std::size_t>(Index(col, row));
    float height = 0.0f;
    for (const GroundTile* layer = this; layer != nullptr; layer = layer->parent) {
        height += layer->cells[i].height;
    }
    return height;
}

// Entry point for raising and digging: it applies the limits, passes the work to `Raise` or
// `Lower`, and returns the signed change that really took place, which can be smaller than
// `delta`.
float GroundTile::AddHeight(std::int32_t col, std::int32_t row, std::int32_t material, bool ignoreFloor, float delta) {
    const std::size_t i = static_cast<std::size_t>(Index(col, row));
    float change = 0.0f;
    if (delta > 0.0f) {
        // The cap refuses the whole raise instead of trimming it: at 2.25 over the base, adding
        // 0.5 would pass 2.5, so nothing is added.
        if ((cells[i].flags & kCellHeightCap) != 0 && GetHeight(col, row) + delta > data->baseHeight + kHeightCapRise) {
            delta = 0.0f;
        }
        change = Raise(col, row, material, delta);
    } else if (delta < 0.0f) {
        const float surface = GetHeight(col, row);
        // Only a call on the top layer knows the real surface, so the floor is checked only there.
        if (!ignoreFloor && data->topTile == this) {
            const float target = data->targetHeights[i];
            if (target >= surface + delta) {
                // A dig stops at the target: surface 5.0, target 4.5 and delta -0.75 leave -0.5.
                // Where the surface is already below the target nothing is dug, and the cell is
                // not raised to it either.
                delta = surface >= target ? target - surface : 0.0f;
            }
        }
        change = Lower(col, row, delta);
    } else {
        return 0.0f;
    }
    SetEdgeFlags(col, row);
    return change;
}

// A corner cell belongs to two edges and sets both: cell (0, 0) gives 0x08 | 0x20 = 0x28. Load
// beds have no neighbouring tiles and are left out.
void GroundTile::SetEdgeFlags(std::int32_t col, std::int32_t row) {
    if (isAttached) {
        return;
    }
    if (col == 0) {
        dirtyFlags |= kDirtyWestEdge;
    } else if (col == lastCol) {
        dirtyFlags |= kDirtyEastEdge;
    }
    if (row == 0) {
        dirtyFlags |= kDirtySouthEdge;
    } else if (row == lastRow) {
        dirtyFlags |= kDirtyNorthEdge;
    }
}

// `target` is the height of the surface up to this layer, not this layer's own thickness. The
// limits of `AddHeight` still hold, so the result can fall short of it.
float GroundTile::SetHeight(std::int32_t col, std::int32_t row, std::int32_t material, bool ignoreFloor, float target) {
    const float difference = target - GetHeight(col, row);
    return difference != 0.0f ? AddHeight(col, row, material, ignoreFloor, difference) : 0.0f;
}

// Material goes into this layer if the type fits, sinks further if the cell here is empty, and
// otherwise lands in a new top layer.
float GroundTile::Raise(std::int32_t col, std::int32_t row, std::int32_t material, float amount) {
    if (material == groundType) {
        ChangeOwnCell(col, row, amount);
        return amount;
    }
    if (isDelta && cells[static_cast<std::size_t>(Index(col, row))].height <= 0.0f) {
        // Material sinks through layers that are empty here, to a layer of its type, a filled cell or the root.
        return parent->AddHeight(col, row, material, false, amount);
    }
    AddLayer(static_cast<std::uint8_t>(material));
    // The new top layer has the type just asked for, so this call ends in its first branch and
    // cannot add another layer.
    return data->topTile->Raise(col, row, material, amount);
}

// Digs through the layers from here down and returns the total taken as a negative number. With
// 0.25 here and an amount of -0.75, this cell empties and the parent is asked for -0.5. The root
// passes nothing on, so the result can be less than asked.
float GroundTile::Lower(std::int32_t col, std::int32_t row, float amount) {
    GroundCell& cell = cells[static_cast<std::size_t>(Index(col, row))];
    const float own = cell.height;
    float result = 0.0f;
    // A cell that would be used up exactly takes the other branch, where it is set to 0 outright
    // and the map is repainted, since the layer below now shows.
    if (own > std::abs(amount)) {
        cell.height += amount;
        totalHeight += amount;
        UpdateCellPixel(col, row);
        result = amount;
    } else {
        if (own > 0.0f) {
            cell.height = 0.0f;
            totalHeight -= own;
            UpdateCellPixel(col, row);
            result = -own;
        }
        if (isDelta) {
            result += parent->Lower(col, row, own > 0.0f ? own + amount : amount);
        }
        UpdateMapPixel(col, row);
        MarkTextureDirty();
    }
    MarkMeshDirty();
    dirtyFlags |= kDirtyWork;
    return result;
}

// Adds to this layer only, without type, height cap or edge flags; zero and negative amounts are
// ignored.
void GroundTile::AddOwnHeight(std::int32_t col, std::int32_t row, float amount) {
    if (amount <= 0.0f) {
        return;
    }
    ChangeOwnCell(col, row, amount);
}

void GroundTile::ChangeOwnCell(std::int32_t col, std::int32_t row, float amount) {
    cells[static_cast<std::size_t>(Index(col, row))].height += amount;
    totalHeight += amount;
    UpdateCellPixel(col, row);
    UpdateMapPixel(col, row);
    MarkMeshDirty();
    MarkTextureDirty();
    dirtyFlags |= kDirtyWork;
}

// `amount` must be negative, yet the result is the positive thickness removed: -0.75 on a cell of
// 0.5 removes 0.5. Unlike `Lower`, it never reaches into the layer below.
float GroundTile::RemoveOwnHeight(std::int32_t col, std::int32_t row, float amount) {
    GroundCell& cell = cells[static_cast<std::size_t>(Index(col, row))];
    if (amount >= 0.0f || cell.height <= 0.0f) {
        return 0.0f;
    }
    const float removed = std::min(-amount, cell.height);
    cell.height -= removed;
    totalHeight -= removed;
    UpdateCellPixel(col, row);
    UpdateMapPixel(col, row);
    MarkMeshDirty();
    MarkTextureDirty();
    return removed;
}

// ---- Flags ------------------------------------------------------------------------------------------------------

const GroundTile* GroundTile::FindCellLayer(std::int32_t col, std::int32_t row) const {
    const std::size_t i = static_cast<std::size_t>(Index(col, row));
    const GroundTile* layer = this;
    while (layer->isDelta && layer->cells[i].height <= 0.0f) {
        layer = layer->parent;
    }
    return layer;
}

std::uint16_t GroundTile::GetCellFlags(std::int32_t col, std::int32_t row) const {
    return FindCellLayer(col, row)->cells[static_cast<std::size_t>(Index(col, row))].flags;
}

// `step` is 1 for marks being set and -1 for marks being cleared. Callers pass the flags from
// before the change and call only if the cell really changed, so setting a mark twice counts once.
void GroundTile::CountMark(std::int32_t index, std::uint16_t flags, std::uint16_t old, std::int32_t step) {
    for (const auto& area : data->workAreas) {
        area->CountMark(index, flags, old, step);
    }
}

// The flags go to the layer that holds the material here, while the map is repainted through the
// layer the call was made on.
std::uint16_t GroundTile::SetCellFlags(std::int32_t col, std::int32_t row, std::uint16_t flags, bool countMarks) {
    GroundTile& layer = *FindCellLayer(col, row);
    const std::int32_t i = Index(col, row);
    GroundCell& cell = layer.cells[static_cast<std::size_t>(i)];
    const std::uint16_t old = cell.flags;
    cell.SetFlags(flags);
    if (countMarks && cell.flags != old) {
        CountMark(i, flags, old, 1);
    }
    if ((flags & kMarkBits) != 0) {
        UpdateMapPixel(col, row);
        MarkTextureDirty();
    }
    layer.dirtyFlags |= kDirtyWork;
    return cell.flags;
}

std::uint16_t GroundTile::ClearCellFlags(std::int32_t col, std::int32_t row, std::uint16_t flags, bool countMarks) {
    const std::int32_t i = Index(col, row);
    GroundCell& cell = cells[static_cast<std::size_t>(i)];
    if (isDelta && cell.height <= 0.0f) {
        parent->ClearCellFlags(col, row, flags, true);
    } else {
        const std::uint16_t old = cell.flags;
        cell.ClearFlags(flags);
        if (countMarks && cell.flags != old) {
            CountMark(i, flags, old, -1);
        }
    }
    if ((flags & kMarkBits) != 0) {
        UpdateMapPixel(col, row);
        MarkTextureDirty();
    }
    dirtyFlags |= kDirtyWork;
    return cell.flags;
}

// Overwrites the whole set of flags, the height cap included, and leaves the work areas' counts as
// they are.
std::uint16_t GroundTile::ReplaceCellFlags(std::int32_t col, std::int32_t row, std::uint16_t value) {
    GroundTile& layer = *FindCellLayer(col, row);
    layer.cells[static_cast<std::size_t>(Index(col, row))].flags = value;
    UpdateMapPixel(col, row);
    MarkTextureDirty();
    return value;
}

void GroundTile::SetCellFlagsQuiet(std::int32_t col, std::int32_t row, std::uint16_t flags) {
    GroundCell& cell = cells[static_cast<std::size_t>(Index(col, row))];
    if (isDelta && cell.height <= 0.0f) {
        parent->SetCellFlags(col, row, flags, true);
        return;
    }
    cell.SetFlags(flags);
    if ((flags & kMarkBits) != 0) {
        UpdateMapPixel(col, row);
    }
}

} // namespace sitework
