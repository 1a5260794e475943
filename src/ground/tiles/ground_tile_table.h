/// The ground of the world: a fixed table of tile slots addressed by a 16-bit key, the load-bed stacks that ride on
/// machines, the files of the tiles, the world-position queries and edits that tools, wheels and colliders use, and
/// the per-frame run of the layers' deferred updates. It needs no scene; `GroundTileManager` holds the scene's one.
#pragma once

#include "engine_api/math/vector3.h"
#include "foundation/containers/int_point.h"
#include "foundation/core/xor_shift_random.h"
#include "ground/tiles/ground_cell_coord.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_type_properties.h"
#include "ground/tiles/ground_update_queue.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

class GroundTileTable {
public:
    static constexpr float kTileSize = 25.0f;
    static constexpr std::int32_t kCellsPerSide = 128;
    static constexpr float kCellSize = kTileSize / kCellsPerSide;
    /// 255 x 255 slots, not 256 x 256: the keys from 65025 up have none.
    static constexpr std::int32_t kTableLength = 65025;
    /// Heights of a point that no tile covers.
    static constexpr float kNoGroundHeight = std::numeric_limits<float>::lowest();
    static constexpr float kNoCellHeight = -1.0f;
    /// The tile files: `<slot>/tile_<x>_<z>.tile`, and the defaults `ground/tile_<x>_<z>.tile` among the streaming
    /// assets.
    static constexpr std::string_view kFilePrefix = "tile_";
    static constexpr std::string_view kFileSeparator = "_";
    static constexpr std::string_view kFileExtension = ".tile";
    static constexpr std::string_view kBackupSuffix = ".backup";
    static constexpr std::string_view kDefaultDataFolder = "ground/";
    /// The middle, in a site's own frame, of the square (ix, iz) of `across` by `along` whole tiles that a site lays
    /// about its middle: where the game lays a job site's ground, and where the baker leaves the plots' pads open.
    static Vector3 SiteSquareMiddle(std::int32_t across, std::int32_t along, std::int32_t ix, std::int32_t iz) {
        constexpr float kHalf = kTileSize * 0.5f;
        return {(1.0f - static_cast<float>(across)) * kHalf + kTileSize * static_cast<float>(ix), 0.0f,
                (1.0f - static_cast<float>(along)) * kHalf + kTileSize * static_cast<float>(iz)};
    }

    GroundTileTable();
    ~GroundTileTable();
    GroundTileTable(const GroundTileTable&) = delete;
    GroundTileTable& operator=(const GroundTileTable&) = delete;

    // ---- Keys and lookups ---------------------------------------------------------------------------------------

    static std::uint16_t MakeTileKey(std::int32_t tileX, std::int32_t tileZ);
    /// Tiles -127 to 126 along x and -127 to 128 along z, and (127, -127), have a slot; farther ones, whose keys
    /// wrap onto those of others, have none.
    static bool HasSlot(std::int32_t tileX, std::int32_t tileZ);
    static IntPoint WorldToTileIndex(float x, float z);
    /// The top layer of the tile at the index, or none (also for an index without a slot).
    GroundTile* GetTileByIndex(std::int32_t tileX, std::int32_t tileZ) const;
    /// The same, but throws `std::out_of_range` for a key without a slot.
    GroundTile* GetTopTileByIndex(std::int32_t tileX, std::int32_t tileZ) const;
    /// The root layer of the tile at the index, or none.
    GroundTile* GetRootByIndex(std::int32_t tileX, std::int32_t tileZ) const;
    GroundTile* FindTile(const Vector3& point) const;
    static float GetCellSize() { return kCellSize; }
    GroundTile* FindAttachedTopTile(const Vector3& point) const;
    GroundTile* FindTileAt(const Vector3& point) const;
    const std::vector<std::uint16_t>& ActiveTileKeys() const { return activeTileKeys; }
    const std::vector<GroundTile*>& AttachedTiles() const { return attachedTiles; }

    // ---- World-position queries and edits ----------------------------------------------------------------------

    /// The height of the surface that the ground's collider lays (`GroundTileSampling::GetInterpolatedHeightAt`), or
    /// `kNoGroundHeight`.
    float GetGroundHeight(const Vector3& point) const;
    /// The average of the four cells around the point, or `kNoGroundHeight`.
    float GetHeightAt(const Vector3& point) const;
    /// The height of the cell under the point, or `kNoCellHeight`.
    float GetCellHeightAt(const Vector3& point) const;
    GroundCellCoord GetCellAt(const Vector3& point) const;
    /// The cell of the load bed under the point, the point taken into the bed's frame.
    GroundCellCoord GetAttachedCellAt(const Vector3& point) const;
    GroundCellInfo GetCellInfoAt(const Vector3& point) const;
    std::uint16_t GetCellFlagsAt(const Vector3& point) const;
    bool SetCellFlagsAt(std::uint16_t flags, bool countMarks, const Vector3& point);
    bool ClearCellFlagsAt(std::uint16_t flags, bool countMarks, const Vector3& point);
    float AddHeightAt(std::int32_t material, bool ignoreFloor, const Vector3& point, float delta);
    float AddOwnHeightAt(bool ignoreFloor, const Vector3& point, float delta);
    float SetHeightAt(std::int32_t material, bool ignoreFloor, const Vector3& point, float target);
    bool SmoothAt(bool ignoreFloor, const Vector3& point, float factor);

    // ---- Tiles, files and load beds ----------------------------------------------------------------------------

    /// A new world tile from its saved file, else its built-in default (unless `noDefault`), else flat at
    /// `baseHeight`. A damaged saved file is logged and the default taken instead. A tile at the index is replaced
    /// without saving.
    GroundTile& CreateTile(std::int32_t tileX, std::int32_t tileZ, std::int32_t rotation, bool noDefault,
                           std::uint8_t groundType, bool fromBackup, float baseHeight);
    void RemoveTile(std::int32_t tileX, std::int32_t tileZ, bool save);
    void RemoveAllTiles();
    bool SaveTileByKey(std::uint16_t key, bool backup);
    /// Saves every world tile; false when one could not be written.
    bool SaveAllTiles();
    /// The tile's unpacked data: its saved file (or backup), else its default unless `noDefault`; none if neither.
    std::unique_ptr<GroundTileReader> OpenTileReader(std::int32_t tileX, std::int32_t tileZ, bool fromBackup,
                                                     bool noDefault, bool& fromSaveFile);
    std::filesystem::path GetTileSavePath(std::int32_t tileX, std::int32_t tileZ) const;
    static std::string GetTileResourceName(std::int32_t tileX, std::int32_t tileZ);
    bool DeleteTileFile(std::int32_t tileX, std::int32_t tileZ) const;
    bool DeleteTileBackup(std::int32_t tileX, std::int32_t tileZ) const;
    static bool DeleteFileIfExists(const std::filesystem::path& path);
    bool RegisterAttachedTile(GroundTile& root);
    bool UnregisterAttachedTile(GroundTile& root);
    /// A stack gained or lost a work area: the frame's measurements step only the world stacks that hold some.
    void WorkAreasChanged();

    // ---- Deferred work ------------------------------------------------------------------------------------------

    void QueueUpdate(GroundTile& layer) { queue.Queue(layer); }
    void CancelUpdate(GroundTile& layer) { queue.Cancel(layer); }
    /// The frame's run: the layers queued in the last frame, then the freeing of layers taken out of their stacks.
    void Update(float frameSeconds, bool paused);
    const GroundUpdateQueue& Queue() const { return queue; }

    // ---- Settings and shared state -----------------------------------------------------------------------------

    std::vector<GroundTypeProperties> groundTypes;
    bool slidingEnabled = true;
    /// Where saved tiles go; empty takes the current save slot's folder.
    std::filesystem::path saveFolder;
    /// Where built-in defaults are read; empty takes the streaming assets.
    std::filesystem::path defaultFolder;
    /// Makes the views of new layers; none leaves them undrawn.
    IGroundViewFactory* viewFactory = nullptr;
    /// Where material slides and spills. A fixed start, which the scene's manager reseeds from the engine's sequence.
    XorShiftRandom random{1};
    /// A layer's `Retire` parks it here until the frame's updates are over.
    std::vector<std::unique_ptr<GroundTile>> retired;

private:
    std::unique_ptr<GroundTile>& Slot(std::int32_t tileX, std::int32_t tileZ);
    std::filesystem::path DefaultTilePath(std::int32_t tileX, std::int32_t tileZ) const;
    /// None, with the error logged, when the file is missing, unreadable or damaged.
    static std::unique_ptr<GroundTileReader> OpenReader(const std::filesystem::path& path);
    void ReleaseRetired();

    std::vector<std::unique_ptr<GroundTile>> table;
    std::vector<std::uint16_t> activeTileKeys;
    /// The world stacks among `activeTileKeys` that hold work areas, in the same order.
    std::vector<std::uint16_t> workTileKeys;
    std::vector<GroundTile*> attachedTiles;
    GroundUpdateQueue queue;
};

} // namespace sitework
