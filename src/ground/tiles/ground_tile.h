/// One layer of a ground stack. A root layer holds the absolute surface height of every cell; each delta layer on it
/// holds the thickness of loose material of one ground type. The surface of a cell is the root height plus the
/// thicknesses above it. A stack lies in the world at a tile of the `GroundTileTable`, or rides in a load bed.
///
/// The root owns the layers above it (each layer its child) and the stack's shared `GroundTileData`. The model needs
/// no scene: its pictures and colliders are `IGroundLayerView`s that it tells what changed.
///
/// `GroundTile` is the front of the layer: it holds the cells and does the edits of heights and flags itself, and
/// hands the tile file, the reads across tiles and at world points, the deferred update, the work areas and the load
/// bed's part to the classes of those names, which take the layer they work on.
#pragma once

#include "foundation/containers/int_point.h"
#include "foundation/core/xor_shift_random.h"
#include "ground/tiles/ground_cell.h"
#include "ground/tiles/ground_cell_coord.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_layer_view.h"
#include "ground/tiles/ground_tile_container.h"
#include "ground/tiles/ground_tile_data.h"
#include "ground/tiles/ground_tile_file.h"
#include "ground/tiles/ground_tile_sampling.h"
#include "ground/tiles/ground_tile_update.h"
#include "ground/tiles/ground_tile_work.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sitework {

class GroundTileReader;
class GroundTileTable;
class GroundWorkArea;
class ILoadBed;
struct GroundTypeProperties;

/// What a layer is made with (`GroundTile::Init`).
struct GroundTileSetup {
    IntPoint cells{128, 128};
    /// The world tile index; a load bed's stack passes `kAttachedTileIndex`.
    IntPoint tileIndex;
    std::int32_t rotation = 0;
    std::uint8_t groundType = 0;
    /// A new layer starts from the base height instead of copying its parent's slopes and height caps.
    bool skipParentCopy = false;
    GroundTile* parent = nullptr;
    /// The stack's file content; none to start from the base height (or, for a load bed's root, from its files).
    GroundTileReader* reader = nullptr;
    float sizeX = 25.0f;
    float sizeZ = 25.0f;
    float baseHeight = 0.0f;
    ILoadBed* container = nullptr;
    /// The table that the stack lives in or is registered with.
    GroundTileTable* table = nullptr;
};

/// One entry of `GroundCellInfo`: a layer's ground type and its height at the cell.
struct GroundLayerEntry {
    std::uint8_t groundType = 0;
    std::int16_t height = 0;
};

/// What lies at a cell.
struct GroundCellInfo {
    std::uint8_t col = 0;
    std::uint8_t row = 0;
    std::vector<GroundLayerEntry> layers;
};

class GroundTile {
public:
    static constexpr IntPoint kAttachedTileIndex{INT32_MIN, INT32_MIN};
    /// Raising a capped cell stops this far above the base height.
    static constexpr float kHeightCapRise = 2.5f;
    /// A delta layer holding no more than this in all is removed by its next update.
    static constexpr double kEmptyLayerTotal = 0.025;
    /// Each layer sits this much lower than the one below it, so that the top one is drawn.
    static constexpr float kLayerDepthStep = -0.01f;

    GroundTile();
    ~GroundTile();
    GroundTile(const GroundTile&) = delete;
    GroundTile& operator=(const GroundTile&) = delete;

    /// A new layer, named from a running counter. It is empty until `Init`.
    static std::unique_ptr<GroundTile> CreateTileObject();
    /// A new array of default cells.
    static std::vector<GroundCell> CreateDefaultCells(IntPoint counts);

    // ---- Life of a layer ----------------------------------------------------------------------------------------

    /// Sets the layer up and loads or derives its cells. False only when the reader's data could not be read; the
    /// layer then starts from its base height. A delta layer is handed to its parent as its child.
    bool Init(const GroundTileSetup& setup);
    /// Puts a new empty delta layer of the type on top of the stack; may merge two older layers of that type.
    void AddLayer(std::uint8_t groundType);
    /// Takes the layer out of its stack and relinks the rest. A root's owner frees it; a delta layer is freed once
    /// the frame's updates are over.
    void Destroy(bool withChildren);
    void SetLayerDepth(std::int32_t depth);
    /// Every cell becomes `height`, flat, without flags; each then blends with its 2 x 2 corner.
    void ResetCells(float height);
    void BlendCellCorner(std::int32_t col, std::int32_t row, float factor);
    /// Removes the layers above, brings every cell to the base height and clears the flags unless `keepFlags`.
    void ResetToBase(bool keepFlags);
    /// Takes the layer's ground type's slide values.
    void ApplyGroundType(std::span<const GroundTypeProperties> groundTypes);

    // ---- Accessors --------------------------------------------------------------------------------------------

    GroundTile& GetTopTile() const { return *data->topTile; }
    void SetTopTile(GroundTile& layer) { data->topTile = &layer; }
    GroundTile& GetRootTile() const { return *data->rootTile; }
    std::int32_t GetLayerDepth() const { return layerDepth; }
    double GetTotalHeight() const { return totalHeight; }
    bool IsRootLayer() const { return isRoot; }
    double GetCellArea() const { return static_cast<double>(cellSizeX) * cellSizeZ; }
    float GetBaseHeight() const { return data->baseHeight; }
    std::uint8_t GetGroundType() const { return groundType; }
    Vector3 GetMinCorner() const;
    Vector3 GetMaxCorner() const;
    Vector3 GetCenter() const;
    float GetOwnHeight(std::int32_t col, std::int32_t row) const { return cells[Index(col, row)].height; }
    std::uint16_t GetOwnCellFlags(std::int32_t col, std::int32_t row) const { return cells[Index(col, row)].flags; }
    std::vector<float> GetAllHeights() const;
    std::vector<std::int32_t> GetAllCellFlags() const;
    std::string ToString() const;

    GroundTileData& Data() { return *data; }
    const GroundTileData& Data() const { return *data; }
    GroundTile* Parent() const { return parent; }
    GroundTile* Child() const { return child.get(); }
    ILoadBed* Container() const { return container; }
    std::span<GroundCell> Cells() { return cells; }
    std::span<const GroundCell> Cells() const { return cells; }
    IGroundLayerView* View() const { return view.get(); }
    void SetView(std::unique_ptr<IGroundLayerView> newView);
    const std::string& Name() const { return name; }

    /// The cell index; throws `std::out_of_range` for a cell off the layer.
    std::int32_t Index(std::int32_t col, std::int32_t row) const;

    // ---- Heights (the result is the change made) ----------------------------------------------------------------

    /// Surface height at the cell: own height plus the layers below.
    float GetHeight(std::int32_t col, std::int32_t row) const;
    float AddHeight(std::int32_t col, std::int32_t row, std::int32_t material, bool ignoreFloor, float delta);
    float SetHeight(std::int32_t col, std::int32_t row, std::int32_t material, bool ignoreFloor, float target);
    float Raise(std::int32_t col, std::int32_t row, std::int32_t material, float amount);
    float Lower(std::int32_t col, std::int32_t row, float amount);
    /// Adds to this layer's own cell alone (amount > 0).
    void AddOwnHeight(std::int32_t col, std::int32_t row, float amount);
    /// Takes up to -amount out of this layer's own cell; returns what it took, as a positive number.
    float RemoveOwnHeight(std::int32_t col, std::int32_t row, float amount);

    // ---- Flags ------------------------------------------------------------------------------------------------

    /// Flags of the uppermost layer that has material at the cell.
    std::uint16_t GetCellFlags(std::int32_t col, std::int32_t row) const;
    std::uint16_t SetCellFlags(std::int32_t col, std::int32_t row, std::uint16_t flags, bool countMarks);
    std::uint16_t ClearCellFlags(std::int32_t col, std::int32_t row, std::uint16_t flags, bool countMarks);
    std::uint16_t ReplaceCellFlags(std::int32_t col, std::int32_t row, std::uint16_t value);
    void SetCellFlagsQuiet(std::int32_t col, std::int32_t row, std::uint16_t flags);

    // ---- The tile file ------------------------------------------------------------------------------------------

    /// Roots only: writes the whole stack to its file, through a temporary file, so that a failed write keeps the
    /// old one. False (and logged) when it could not be written.
    bool Save(bool useBackup) { return GroundTileFile::Save(*this, useBackup); }
    /// The stack's content as the file holds it, before packing.
    std::vector<std::uint8_t> EncodeStack() const { return GroundTileFile::EncodeStack(*this); }
    /// Roots only: writes the cells as the built-in default data of the tile (level-9 gzip).
    bool ExportDefaultData(const std::filesystem::path& path) const {
        return GroundTileFile::ExportDefaultData(*this, path);
    }

    // ---- Across tiles and at world points ----------------------------------------------------------------------

    void LinkNeighbours() { GroundTileSampling::LinkNeighbours(*this); }
    void UnlinkNeighbours() { GroundTileSampling::UnlinkNeighbours(*this); }
    /// col from -1 to `cellsX`, row from -1 to `cellsZ`: beyond the edge it reads the neighbour's surface.
    float GetHeightAcrossTiles(std::int32_t col, std::int32_t row) const {
        return GroundTileSampling::GetHeightAcrossTiles(*this, col, row);
    }
    float SetHeightAcrossTiles(std::int32_t col, std::int32_t row, std::int32_t material, float target) {
        return GroundTileSampling::SetHeightAcrossTiles(*this, col, row, material, target);
    }
    GroundTile* GetNeighbourTopTile(TileDirection direction) {
        return GroundTileSampling::GetNeighbourTopTile(*this, direction);
    }
    float GetHeightAt(float x, float z) const { return GroundTileSampling::GetHeightAt(*this, x, z); }
    float GetInterpolatedHeightAt(float x, float z) { return GroundTileSampling::GetInterpolatedHeightAt(*this, x, z); }
    float GetSmoothedHeightAt(float x, float z) const { return GroundTileSampling::GetSmoothedHeightAt(*this, x, z); }
    float GetSmoothedHeight(std::int32_t col, std::int32_t row) const {
        return GroundTileSampling::GetSmoothedHeight(*this, col, row);
    }
    float AddHeightAt(std::int32_t material, bool ignoreFloor, float x, float z, float delta) {
        return GroundTileSampling::AddHeightAt(*this, material, ignoreFloor, x, z, delta);
    }
    float SetHeightAt(std::int32_t material, bool ignoreFloor, float x, float z, float target) {
        return GroundTileSampling::SetHeightAt(*this, material, ignoreFloor, x, z, target);
    }
    std::uint16_t SetCellFlagsAt(std::uint16_t flags, bool countMarks, float x, float z) {
        return GroundTileSampling::SetCellFlagsAt(*this, flags, countMarks, x, z);
    }
    std::uint16_t ClearCellFlagsAt(std::uint16_t flags, bool countMarks, float x, float z) {
        return GroundTileSampling::ClearCellFlagsAt(*this, flags, countMarks, x, z);
    }
    std::uint16_t ReplaceCellFlagsAt(std::uint16_t value, float x, float z) {
        return GroundTileSampling::ReplaceCellFlagsAt(*this, value, x, z);
    }
    std::uint16_t GetOwnCellFlagsAt(float x, float z) { return GroundTileSampling::GetOwnCellFlagsAt(*this, x, z); }
    GroundCellCoord GetCellCoordAt(float x, float z) { return GroundTileSampling::GetCellCoordAt(*this, x, z); }
    GroundCellInfo GetCellInfoAt(float x, float z) { return GroundTileSampling::GetCellInfoAt(*this, x, z); }
    GroundCellInfo GetCellInfo(std::int32_t col, std::int32_t row) const {
        return GroundTileSampling::GetCellInfo(*this, col, row);
    }
    Color32 GetCellColourAt(float x, float z) { return GroundTileSampling::GetCellColourAt(*this, x, z); }
    void SmoothAt(bool ignoreFloor, float x, float z, float factor) {
        GroundTileSampling::SmoothAt(*this, ignoreFloor, x, z, factor);
    }
    void SmoothCell(std::int32_t col, std::int32_t row, bool ignoreFloor, float factor) {
        GroundTileSampling::SmoothCell(*this, col, row, ignoreFloor, factor);
    }
    void SyncEdges() { GroundTileSampling::SyncEdges(*this); }
    void SyncEdgeCell(std::int32_t col, std::int32_t row) { GroundTileSampling::SyncEdgeCell(*this, col, row); }

    // ---- The deferred update and sliding ------------------------------------------------------------------------

    void MarkMeshDirty() { GroundTileUpdate::MarkMeshDirty(*this); }
    void MarkTextureDirty() { GroundTileUpdate::MarkTextureDirty(*this); }
    /// The frame's queued work of this layer; `frameSeconds` is the unscaled frame time.
    void ProcessUpdate(float frameSeconds) { GroundTileUpdate::ProcessUpdate(*this, frameSeconds); }
    /// The cell's picture (and those of the layers above) must be uploaded.
    void UpdateCellPixel(std::int32_t col, std::int32_t row) { GroundTileUpdate::UpdateCellPixel(*this, col, row); }
    /// The cell's map pixel must be repainted.
    void UpdateMapPixel(std::int32_t col, std::int32_t row) { GroundTileUpdate::UpdateMapPixel(*this, col, row); }
    void UpdateAllPixels() { GroundTileUpdate::UpdateAllPixels(*this); }
    std::int32_t DirtyFlags() const { return dirtyFlags; }
    const CellRect& ChangedCells() const { return changedCells; }
    const CellRect& ChangedMap() const { return changedMap; }

    // ---- Work areas: missions' planned surfaces on a world stack (ground_work_area.h) -------------------------

    /// A new, empty work area on the stack; the stack keeps it until `RemoveWorkArea` or its own end.
    std::shared_ptr<GroundWorkArea> AddWorkArea() { return GroundTileWorkAreas::AddWorkArea(*this); }
    /// Clears the area and takes it off the stack.
    void RemoveWorkArea(const GroundWorkArea& area) { GroundTileWorkAreas::RemoveWorkArea(*this, area); }
    const std::vector<std::shared_ptr<GroundWorkArea>>& WorkAreas() const { return data->workAreas; }
    /// Runs one frame of every work area's measurement.
    void StepWorkMeasures() { GroundTileWorkAreas::StepWorkMeasures(*this); }
    /// Adds bits of `GroundDirtyFlag` to the layer's next update.
    void AddDirtyFlags(std::int32_t flags) { dirtyFlags |= flags; }
    /// Data given in the area's own frame, turned onto the cell grid by the stack's rotation; empty for a rotation
    /// that is no multiple of 90 degrees.
    std::vector<std::int32_t> RotateCellIndices(std::span<const std::int32_t> cells) const {
        return GroundTileWorkAreas::RotateCellIndices(*this, cells);
    }
    std::vector<float> RotateGrid(std::span<const float> grid) const {
        return GroundTileWorkAreas::RotateGrid(*this, grid);
    }

    // ---- Load beds ----------------------------------------------------------------------------------------------

    const std::array<Vector3, 4>& UpdateWorldCorners() { return GroundTileContainer::UpdateWorldCorners(*this); }
    void SetContainerTargets() { GroundTileContainer::SetContainerTargets(*this); }
    void FillContainer(std::int32_t material, double volume) {
        GroundTileContainer::FillContainer(*this, material, volume);
    }
    void ScrollGroundTexture(float amount) { GroundTileContainer::ScrollGroundTexture(*this, amount); }
    void MarkContainerDirty() { GroundTileContainer::MarkContainerDirty(*this); }

    // ---- Layer fields ---------------------------------------------------------------------------------------------

    std::uint8_t groundType = 0;
    bool isAttached = false;
    bool isDelta = false;
    bool hasChild = false;
    bool isRoot = true;
    float sizeX = 0.0f;
    float sizeZ = 0.0f;
    float halfSizeX = 0.0f;
    float halfSizeZ = 0.0f;
    float cellSizeX = 0.0f;
    float cellSizeZ = 0.0f;
    std::int32_t cellsX = 0;
    std::int32_t cellsZ = 0;
    std::int32_t tileX = 0;
    std::int32_t tileZ = 0;
    std::int32_t lastCol = 0;
    std::int32_t lastRow = 0;
    /// Sliding, from the ground type.
    bool slides = false;
    float slopeThreshold = 0.2f;
    float slideRate = 10.0f;
    std::int32_t slideBatchDivisor = 16;
    std::int32_t maxSlideStep = 1;
    std::int32_t slideStep = 1;

private:
    friend class GroundTileTable;
    friend class GroundUpdateQueue;
    // The parts behind the front, each over the layer it is handed.
    friend class GroundTileContainer;
    friend class GroundTileFile;
    friend class GroundTileSampling;
    friend class GroundTileUpdate;
    friend class GroundTileWorkAreas;

    bool SetUpLayer(bool hasReader, bool skipParentCopy, float baseHeight);
    void DeriveCells(bool skipParentCopy, float baseHeight);
    void SetEdgeFlags(std::int32_t col, std::int32_t row);
    void RecountTotal();
    /// Adds to this layer's own cell, with its total, pictures and work marked as changed.
    void ChangeOwnCell(std::int32_t col, std::int32_t row, float amount);
    void MergeLayers(std::uint8_t groundType);
    const GroundTile* FindCellLayer(std::int32_t col, std::int32_t row) const;
    GroundTile* FindCellLayer(std::int32_t col, std::int32_t row) {
        return const_cast<GroundTile*>(std::as_const(*this).FindCellLayer(col, row));
    }
    void CountMark(std::int32_t index, std::uint16_t flags, std::uint16_t old, std::int32_t step);
    void Retire(std::unique_ptr<GroundTile> layer);
    XorShiftRandom& Random();

    std::string name;
    std::unique_ptr<GroundTileData> ownedData;
    GroundTileData* data = nullptr;
    ILoadBed* container = nullptr;
    std::int32_t layerDepth = 0;
    GroundTile* parent = nullptr;
    std::unique_ptr<GroundTile> child;
    std::vector<GroundCell> cells;
    GroundTileReader* reader = nullptr;
    std::unique_ptr<GroundTileReader> ownedReader;
    double totalHeight = 0.0;
    std::int32_t dirtyFlags = 0;
    CellRect changedCells;
    /// Whether `changedCells` holds the whole layer because it was written whole since the last upload.
    CellChange cellChange = CellChange::kInPlaces;
    CellRect changedMap;
    std::unique_ptr<IGroundLayerView> view;
    /// Whether the layer waits in its table's update queue.
    bool queued = false;
    /// Taken out of its stack: it queues nothing more.
    bool destroyed = false;
    /// A load bed whose lower layers stand above the planned surface says so once.
    bool overfullLogged = false;
};

} // namespace sitework
