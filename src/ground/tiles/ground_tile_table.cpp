// The ground of the world: a fixed table of tile slots addressed by a 16-bit key, the load-bed stacks that ride on
// machines, the files of the tiles, the world-position queries and edits that tools, wheels and colliders use, and the
// per-frame run of the layers' deferred updates.
#include "ground/tiles/ground_tile_table.h"

#include "career/save/save_slot_manager.h"
#include "engine_api/system/log.h"
#include "foundation/io/file_store.h"
#include "foundation/math/math_util.h"
#include "foundation/math/tile_key.h"
#include "ground/tiles/ground_tile_reader.h"
#include "ground/tiles/load_bed.h"
#include "world/streaming/ground_covers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace sitework {

namespace {

// Saved and built-in tiles share this name, so tile (3, -2) is `tile_3_-2.tile` in either folder.
// A change here touches both sets of files.
std::string TileFileName(std::int32_t tileX, std::int32_t tileZ) {
    return fmt::format("{}{}{}{}{}", GroundTileTable::kFilePrefix, tileX, GroundTileTable::kFileSeparator, tileZ,
                       GroundTileTable::kFileExtension);
}

} // namespace

// All slots exist from the start and the vector is never resized afterwards, so a reference that
// `Slot` hands out stays valid while tiles come and go.
GroundTileTable::GroundTileTable() : table(kTableLength) {}

// The tiles are torn down in the body, while the queue and the lists still exist, because each
// tile's setup carries a pointer back to this table. Nothing is saved here; a caller that wants
// the ground kept runs `SaveAllTiles` first.
GroundTileTable::~GroundTileTable() {
    RemoveAllTiles();
    // The load beds own their stacks and may outlive the table.
    for (GroundTile* const root : attachedTiles) {
        root->Data().table = nullptr;
    }
}

// ---- Keys and lookups -------------------------------------------------------------------------------------------

std::uint16_t GroundTileTable::MakeTileKey(std::int32_t tileX, std::int32_t tileZ) {
    return tile_key::Make(tileX, tileZ);
}

// The result's `y` holds the tile index along z, as in all uses of `IntPoint` here.
IntPoint GroundTileTable::WorldToTileIndex(float x, float z) {
    return IntPoint::CellOf(x, z, kTileSize);
}

bool GroundTileTable::HasSlot(std::int32_t tileX, std::int32_t tileZ) {
    // The key keeps 16 bits, so far indices wrap onto the keys of others: such an index has no slot of its own.
    const std::uint16_t key = MakeTileKey(tileX, tileZ);
    // Splitting the key again and comparing it with the indices exposes a wrap. Tile (127, -127)
    // gives 254 * 256 + 0 = 65024, the last slot, while (127, -126) gives 65025 and fails the
    // length test. An x of 129 would need 256 in the high byte, wraps to 0 and reads back as -127,
    // so it fails the comparison.
    return key < kTableLength && (key >> 8) - tile_key::kOffset == tileX && (key & 0xFF) - tile_key::kOffset == tileZ;
}

// Null stands both for an index without a slot and for a slot with no tile loaded. The slot test
// must come before the indexing, since a wrapped key would return another tile's stack.
GroundTile* GroundTileTable::GetRootByIndex(std::int32_t tileX, std::int32_t tileZ) const {
    return HasSlot(tileX, tileZ) ? table[MakeTileKey(tileX, tileZ)].get() : nullptr;
}

GroundTile* GroundTileTable::GetTileByIndex(std::int32_t tileX, std::int32_t tileZ) const {
    GroundTile* const root = GetRootByIndex(tileX, tileZ);
    return root != nullptr ? &root->GetTopTile() : nullptr;
}

GroundTile* GroundTileTable::GetTopTileByIndex(std::int32_t tileX, std::int32_t tileZ) const {
    const std::uint16_t key = MakeTileKey(tileX, tileZ);
    // Only an index without a slot throws; a slot that is merely empty still gives null, so
    // callers have to check the result all the same.
    if (!HasSlot(tileX, tileZ)) {
        throw std::out_of_range(fmt::format("Tile ({}, {}) has key {}, which has no slot", tileX, tileZ, key));
    }
    GroundTile* const root = table[key].get();
    return root != nullptr ? &root->GetTopTile() : nullptr;
}

// The point's height plays no part: a point far above or below the ground finds the same tile.
GroundTile* GroundTileTable::FindTile(const Vector3& point) const {
    const IntPoint index = WorldToTileIndex(point.x, point.z);
    return GetTileByIndex(index.x, index.y);
}

// The corners are asked for anew at each query, since the stacks ride on machines. The test leaves
// height out, so a point under a bed counts as over it, and where beds overlap in plan the one
// registered first wins.
GroundTile* GroundTileTable::FindAttachedTopTile(const Vector3& point) const {
    for (GroundTile* const root : attachedTiles) {
        if (MathUtil::PointInPolygonXZ(root->UpdateWorldCorners(), point)) {
            return &root->GetTopTile();
        }
    }
    return nullptr;
}

// Load beds take precedence over the world ground beneath them. A hit on a bed gives the root of
// its stack, whereas the world ground gives its top layer, so a caller that needs the surface of a
// bed goes on to `GetTopTile`.
GroundTile* GroundTileTable::FindTileAt(const Vector3& point) const {
    for (GroundTile* const root : attachedTiles) {
        if (MathUtil::PointInPolygonXZ(root->UpdateWorldCorners(), point)) {
            return root;
        }
    }
    const IntPoint index = WorldToTileIndex(point.x, point.z);
    return GetTileByIndex(index.x, index.y);
}

// ---- World-position queries and edits ---------------------------------------------------------------------------

float GroundTileTable::GetGroundHeight(const Vector3& point) const {
    GroundTile* const top = FindTile(point);
    // The value for no tile is the lowest float, so it loses any comparison for the higher
    // surface. Test for it before doing arithmetic with the result.
    return top != nullptr ? top->GetInterpolatedHeightAt(point.x, point.z) : kNoGroundHeight;
}

float GroundTileTable::GetHeightAt(const Vector3& point) const {
    const GroundTile* const top = FindTile(point);
    return top != nullptr ? top->GetSmoothedHeightAt(point.x, point.z) : kNoGroundHeight;
}

float GroundTileTable::GetCellHeightAt(const Vector3& point) const {
    const GroundTile* const top = FindTile(point);
    // The mark for no tile is -1 here, not the lowest float of the two queries above, so the
    // results need different tests.
    return top != nullptr ? top->GetHeightAt(point.x, point.z) : kNoCellHeight;
}

GroundCellCoord GroundTileTable::GetCellAt(const Vector3& point) const {
    GroundTile* const top = FindTile(point);
    return top != nullptr ? top->GetCellCoordAt(point.x, point.z) : GroundCellCoord{};
}

GroundCellCoord GroundTileTable::GetAttachedCellAt(const Vector3& point) const {
    GroundTile* const top = FindAttachedTopTile(point);
    if (top == nullptr || top->Container() == nullptr) {
        return {};
    }
    const ILoadBed& bed = *top->Container();
    // The offset from the bed's origin is turned back by the bed's full rotation, so tilt counts
    // as well as heading. For an unturned bed at (10, 0, 5), the point (11, 0, 7) becomes (1, 0,
    // 2), and the cell is looked up at x 1, z 2.
    const Vector3 local = Quaternion::Inverse(bed.WorldRotation()) * (point - bed.WorldPosition());
    return top->GetCellCoordAt(local.x, local.z);
}

GroundCellInfo GroundTileTable::GetCellInfoAt(const Vector3& point) const {
    GroundTile* const top = FindTile(point);
    return top != nullptr ? top->GetCellInfoAt(point.x, point.z) : GroundCellInfo{};
}

std::uint16_t GroundTileTable::GetCellFlagsAt(const Vector3& point) const {
    GroundTile* const top = FindTile(point);
    // A point without a tile reads as 0, the same as a cell with no flag set; `FindTile` tells the
    // two apart.
    return top != nullptr ? top->GetOwnCellFlagsAt(point.x, point.z) : 0;
}

bool GroundTileTable::SetCellFlagsAt(std::uint16_t flags, bool countMarks, const Vector3& point) {
    GroundTile* const top = FindTile(point);
    if (top == nullptr) {
        return false;
    }
    // The tile's own result is dropped: true means that a tile lay under the point, not that a
    // flag changed.
    top->SetCellFlagsAt(flags, countMarks, point.x, point.z);
    return true;
}

bool GroundTileTable::ClearCellFlagsAt(std::uint16_t flags, bool countMarks, const Vector3& point) {
    GroundTile* const top = FindTile(point);
    if (top == nullptr) {
        return false;
    }
    top->ClearCellFlagsAt(flags, countMarks, point.x, point.z);
    return true;
}

float GroundTileTable::AddHeightAt(std::int32_t material, bool ignoreFloor, const Vector3& point, float delta) {
    GroundTile* const top = FindTile(point);
    return top != nullptr ? top->AddHeightAt(material, ignoreFloor, point.x, point.z, delta) : 0.0f;
}

float GroundTileTable::AddOwnHeightAt(bool ignoreFloor, const Vector3& point, float delta) {
    GroundTile* const top = FindTile(point);
    // The material is the top layer's own type, so the edit works on whatever ground is uppermost
    // at the point.
    return top != nullptr ? top->AddHeightAt(top->GetGroundType(), ignoreFloor, point.x, point.z, delta) : 0.0f;
}

float GroundTileTable::SetHeightAt(std::int32_t material, bool ignoreFloor, const Vector3& point, float target) {
    GroundTile* const top = FindTile(point);
    return top != nullptr ? top->SetHeightAt(material, ignoreFloor, point.x, point.z, target) : 0.0f;
}

bool GroundTileTable::SmoothAt(bool ignoreFloor, const Vector3& point, float factor) {
    GroundTile* const top = FindTile(point);
    if (top == nullptr) {
        return false;
    }
    top->SmoothAt(ignoreFloor, point.x, point.z, factor);
    return true;
}

// ---- Tiles, files and load beds ---------------------------------------------------------------------------------

std::unique_ptr<GroundTile>& GroundTileTable::Slot(std::int32_t tileX, std::int32_t tileZ) {
    const std::uint16_t key = MakeTileKey(tileX, tileZ);
    if (!HasSlot(tileX, tileZ)) {
        throw std::out_of_range(fmt::format("Tile ({}, {}) has key {}, which has no slot", tileX, tileZ, key));
    }
    return table[key];
}

GroundTile& GroundTileTable::CreateTile(std::int32_t tileX, std::int32_t tileZ, std::int32_t rotation, bool noDefault,
                                        std::uint8_t groundType, bool fromBackup, float baseHeight) {
    // Taken first because it throws for an index without a slot, before anything is removed or
    // opened. The reference outlasts the removal below, which empties the slot but leaves it in
    // place.
    std::unique_ptr<GroundTile>& slot = Slot(tileX, tileZ);
    RemoveTile(tileX, tileZ, false);
    const std::uint16_t key = MakeTileKey(tileX, tileZ);
    // The setup is kept without a reader so that both attempts below start from the same values.
    // Each copy borrows a raw pointer to a reader that this method owns until it returns.
    const GroundTileSetup setup{.cells = {kCellsPerSide, kCellsPerSide},
                                .tileIndex = {tileX, tileZ},
                                .rotation = rotation,
                                .groundType = groundType,
                                .skipParentCopy = noDefault,
                                .parent = nullptr,
                                .reader = nullptr,
                                .sizeX = kTileSize,
                                .sizeZ = kTileSize,
                                .baseHeight = baseHeight,
                                .container = nullptr,
                                .table = this};
    bool fromSaveFile = false;
    std::unique_ptr<GroundTileReader> reader = OpenTileReader(tileX, tileZ, fromBackup, noDefault, fromSaveFile);
    slot = GroundTile::CreateTileObject();
    // The removal above took out any earlier entry, so the key stands in the list once. It is
    // added before `Init`, and the retry below keeps it, since the slot is filled again at once.
    activeTileKeys.push_back(key);
    GroundCovers::SetTileLaid({tileX, tileZ}, true);
    GroundTileSetup first = setup;
    first.reader = reader.get();
    // The retry needs data that came from the saved file and leave to use the default. If the
    // built-in file itself was the source, a second try would only read the same file again, so
    // the tile stays as `Init` left it.
    if (!slot->Init(first) && fromSaveFile && !noDefault) {
        // A cut or damaged saved tile is given up for the built-in ground, not for a flat one.
        Log::Error("The saved ground of tile {}, {} is damaged; the tile starts from its built-in ground", tileX,
                   tileZ);
        slot->Destroy(true);
        slot = GroundTile::CreateTileObject();
        const std::filesystem::path path = DefaultTilePath(tileX, tileZ);
        // This may be null when the built-in file is missing or cannot be read; the tile then
        // starts without a reader.
        std::unique_ptr<GroundTileReader> fallback = OpenReader(path);
        GroundTileSetup second = setup;
        second.reader = fallback.get();
        slot->Init(second);
    }
    return *slot;
}

// An index without a slot throws, while an empty slot is a quiet no-op, which lets `CreateTile`
// call this without checking. Saving has to come before `Destroy`, while the layers still hold
// their data.
void GroundTileTable::RemoveTile(std::int32_t tileX, std::int32_t tileZ, bool save) {
    std::unique_ptr<GroundTile>& slot = Slot(tileX, tileZ);
    if (!slot) {
        return;
    }
    if (save) {
        slot->Save(false);
    }
    slot->Destroy(true);
    slot.reset();
    const std::uint16_t key = MakeTileKey(tileX, tileZ);
    std::erase(activeTileKeys, key);
    // `Update` follows these keys into the table without a null check, so a key must leave this
    // list whenever its slot is emptied.
    std::erase(workTileKeys, key);
    GroundCovers::SetTileLaid({tileX, tileZ}, false);
}

void GroundTileTable::RemoveAllTiles() {
    // The walk goes over a copy of the keys, so it stays valid even if tearing down a tile alters
    // the list.
    for (const std::uint16_t key : std::vector<std::uint16_t>(activeTileKeys)) {
        if (std::unique_ptr<GroundTile>& slot = table[key]; slot) {
            slot->Destroy(true);
            slot.reset();
        }
    }
    activeTileKeys.clear();
    workTileKeys.clear();
    // Layers parked by `Retire` are freed here too, since after a clearing no further `Update` may
    // come to do it.
    retired.clear();
    GroundCovers::ClearLaidTiles();
}

bool GroundTileTable::SaveTileByKey(std::uint16_t key, bool backup) {
    if (key >= kTableLength) {
        throw std::out_of_range(fmt::format("Tile key {} has no slot", key));
    }
    // An empty slot counts as not saved and gives false.
    return table[key] ? table[key]->Save(backup) : false;
}

bool GroundTileTable::SaveAllTiles() {
    bool saved = true;
    for (const std::uint16_t key : activeTileKeys) {
        // The save stands to the left of `&&` so that it runs for each tile even after one has
        // failed; the other way round, the first failure would skip the rest.
        saved = SaveTileByKey(key, false) && saved;
    }
    return saved;
}

// Any standard exception from the check or the unpacking is logged and turned into null, so
// callers have one form of failure to handle and a bad file cannot stop a tile from being created.
std::unique_ptr<GroundTileReader> GroundTileTable::OpenReader(const std::filesystem::path& path) {
    try {
        if (FileStore::FileExists(path)) {
            return GroundTileReader::Open(path);
        }
    } catch (const std::exception& error) {
        Log::Error("The ground file {} could not be read: {}", path.string(), error.what());
    }
    return nullptr;
}

std::filesystem::path GroundTileTable::DefaultTilePath(std::int32_t tileX, std::int32_t tileZ) const {
    const std::filesystem::path folder = defaultFolder.empty() ? FileStore::StreamingAssetsPath() : defaultFolder;
    // The resource name brings its own `ground/` folder, so a `defaultFolder` names the parent:
    // tile (3, -2) is read from `<defaultFolder>/ground/tile_3_-2.tile`.
    return folder / GetTileResourceName(tileX, tileZ);
}

std::unique_ptr<GroundTileReader> GroundTileTable::OpenTileReader(std::int32_t tileX, std::int32_t tileZ,
                                                                  bool fromBackup, bool noDefault, bool& fromSaveFile) {
    fromSaveFile = false;
    std::filesystem::path savePath = GetTileSavePath(tileX, tileZ);
    if (fromBackup) {
        // `+=` appends to the file name without a separator, giving `tile_3_-2.tile.backup` beside
        // the saved file; `/=` would look inside a folder instead.
        savePath += kBackupSuffix;
    }
    if (!savePath.empty() && FileStore::FileExists(savePath)) {
        if (std::unique_ptr<GroundTileReader> reader = OpenReader(savePath)) {
            // Set only once the saved file has opened. `CreateTile` relies on it to tell whether a
            // failed `Init` can still fall back to the built-in ground.
            fromSaveFile = true;
            return reader;
        }
        // A saved file that cannot even be unpacked was logged; the built-in ground stands in for it.
    }
    // Tested after the saved file, so `noDefault` bars only the built-in ground; a saved tile is
    // still loaded.
    if (noDefault) {
        return nullptr;
    }
    const std::filesystem::path defaultPath = DefaultTilePath(tileX, tileZ);
    if (!FileStore::FileExists(defaultPath)) {
        Log::Error("Tile {}, {} has no built-in ground at {}; it starts flat", tileX, tileZ, defaultPath.string());
        return nullptr;
    }
    return OpenReader(defaultPath);
}

std::filesystem::path GroundTileTable::GetTileSavePath(std::int32_t tileX, std::int32_t tileZ) const {
    const std::filesystem::path folder = saveFolder.empty() ? SaveSlotManager::GetCurrentSlotFolderPath() : saveFolder;
    // Without a folder the joined path would be a bare file name, taken relative to the working
    // directory. The empty path tells callers that there is nowhere to save.
    if (folder.empty()) {
        return {};
    }
    return folder / TileFileName(tileX, tileZ);
}

std::string GroundTileTable::GetTileResourceName(std::int32_t tileX, std::int32_t tileZ) {
    return fmt::format("{}{}", kDefaultDataFolder, TileFileName(tileX, tileZ));
}

bool GroundTileTable::DeleteTileFile(std::int32_t tileX, std::int32_t tileZ) const {
    const std::filesystem::path path = GetTileSavePath(tileX, tileZ);
    return !path.empty() && DeleteFileIfExists(path);
}

bool GroundTileTable::DeleteTileBackup(std::int32_t tileX, std::int32_t tileZ) const {
    std::filesystem::path path = GetTileSavePath(tileX, tileZ);
    if (path.empty()) {
        return false;
    }
    path += kBackupSuffix;
    return DeleteFileIfExists(path);
}

bool GroundTileTable::DeleteFileIfExists(const std::filesystem::path& path) {
    std::error_code error;
    // The overload with an error code does not throw for a file system error. A file that was not
    // there and one that could not be removed both give false.
    return std::filesystem::remove(path, error);
}

// The table keeps a bare pointer and owns nothing, so a stack has to be unregistered before it is
// freed, or the next point query would follow a dangling pointer. A second registration is
// refused, which keeps each stack in the list once.
bool GroundTileTable::RegisterAttachedTile(GroundTile& root) {
    if (std::find(attachedTiles.begin(), attachedTiles.end(), &root) != attachedTiles.end()) {
        return false;
    }
    attachedTiles.push_back(&root);
    return true;
}

bool GroundTileTable::UnregisterAttachedTile(GroundTile& root) {
    return std::erase(attachedTiles, &root) > 0;
}

// ---- Deferred work ------------------------------------------------------------------------------------------------

void GroundTileTable::Update(float frameSeconds, bool paused) {
    // The order matters: the queued updates run first, then the measurements, and retired layers
    // are freed last, so a layer taken out of its stack during the run stays alive until nothing
    // in the frame can still reach it.
    queue.Run(frameSeconds, paused);
    // The work areas' measurements go on a slice a frame, as a routine on the manager would, paused or not. The list
    // holds only loaded stacks with areas. A step tells no one, so nothing lays or clears an area meanwhile; the walk
    // is by index all the same, so that a list taken afresh under it is read within its bounds.
    for (std::size_t i = 0; i < workTileKeys.size(); ++i) {
        table[workTileKeys[i]]->StepWorkMeasures();
    }
    ReleaseRetired();
}

void GroundTileTable::WorkAreasChanged() {
    // Rare (a mission lays or clears its areas), so the list is taken afresh in the order of the loaded tiles.
    workTileKeys.clear();
    for (const std::uint16_t key : activeTileKeys) {
        // Only the root is asked, since `StepWorkMeasures` is called on the root as well. Load
        // beds are not in `activeTileKeys` and so never enter this list.
        if (const GroundTile* root = table[key].get(); root != nullptr && !root->Data().workAreas.empty()) {
            workTileKeys.push_back(key);
        }
    }
}

void GroundTileTable::ReleaseRetired() {
    retired.clear();
}

} // namespace sitework
