// The scene's owner of the deformable ground: it holds the one `GroundTileTable`, runs its deferred layer updates every
// frame (not while the game is paused) and hands the world-position queries to it.
#include "ground/tiles/ground_tile_manager.h"

#include "career/save/save_file_store.h"
#include "data/config/game_flags.h"
#include "engine_api/math/random.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "ground/tiles/ground_tile.h"
#include "world/environment/machine_world_service.h"

namespace sitework {

namespace {

/// Stands in while no manager is awake, so that queries find no ground instead of failing.
EngineStatic<GroundTileTable> emptyTable;

/// What a lowered cell is made of does not matter: lowering takes material away.
constexpr std::int32_t kLoweredMaterial = 0;

} // namespace

GroundTileTable& GroundTileManager::Table() {
    const Ref<GroundTileManager> manager = Instance();
    if (manager && manager->table) {
        return *manager->table;
    }
    return *emptyTable;
}

void GroundTileManager::DescribeFields(FieldTable<GroundTileManager>& fields) {
    fields.Inherit<ManagerBase>();
}

void GroundTileManager::Awake() {
    Manager<GroundTileManager>::Awake();
    table = std::make_unique<GroundTileTable>();
    // The machines flatten the ground under them as they come into play; the delegates end with this manager.
    *MachineWorldService::ground = {
        .cellSize = {this, [] { return GroundTileTable::kCellSize; }},
        .lowerTo = {this, [this](const Vector3& point, float height) {
                        if (const GroundTile* const tile = table ? table->FindTile(point) : nullptr;
                            tile != nullptr && tile->GetHeightAt(point.x, point.z) > point.y) {
                            table->SetHeightAt(kLoweredMaterial, false, point, height);
                        }
                    }}};
    saveWritten = SaveFileStore::Events().written.Subscribe(
        {this, [this] {
             if (table && !table->SaveAllTiles()) {
                 Log::Error("The ground of a tile could not be saved with the game");
             }
         }});
}

void GroundTileManager::OnDestroy() {
    table.reset();
}

Routine GroundTileManager::OnInitialize() {
    // No tile outlives a scene. The settings that other managers gave the table (its views, its ground types) stay,
    // whichever of them was set up first.
    table->RemoveAllTiles();
    table->random.Reinitialise(static_cast<std::int32_t>(Random::NextBits() & 0x7FFFFFFF));
    co_return;
}

Routine GroundTileManager::OnPrepare() {
    AddUpdate({this, &GroundTileManager::OnFrame});
    table->slidingEnabled = true;
    // This frame is kept because the tip's dig balance was measured 1.3 % short when it was taken out. That balance
    // also moves when other frames of the load change, so what, if anything, it needs from this frame is not known.
    co_await WaitOneFrame();
}

Routine GroundTileManager::Deactivate() {
    RemoveUpdate({this, &GroundTileManager::OnFrame});
    co_await WaitOneFrame();
}

void GroundTileManager::OnFrame() {
    if (table) {
        table->Update(Time::UnscaledDeltaTime(), GameFlags::IsPaused());
    }
}

SITEWORK_COMPONENT(GroundTileManager);

} // namespace sitework
