// The scene's owner of the grid streamer: starts it when the game scene has loaded, feeds it the focus position in
// every frame and stops it again.
#include "world/streaming/grid_streaming_manager.h"

#include "audio/core/audio_manager.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "world/area_textures/area_textures.h"
#include "world/environment/environment_controller.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/grid_cell_services.h"
#include "world/streaming/world_detail_streamer.h"
#include "world/streaming/world_tile_asset.h"

#include <algorithm>
#include <utility>

namespace sitework {

/// Hands the grid's cell calls to the asset streamer and the world detail; the other receivers join as their
/// systems land.
class GridStreamingManager::CellRouter final : public GridCellServices {
public:
    explicit CellRouter(const GridStreamingManager& owner) : owner(owner) {}

    void EnterCell(IntPoint cell) override {
        if (const Ref<AssetStreamer> streamer = AssetStreamer::Instance()) {
            streamer->RequestCellMesh(cell);
        }
    }
    void LeaveCell(IntPoint cell) override {
        // A cell that leaves the loaded area but stays in the window keeps its far mesh: only its detail goes. So
        // does a cell that the map shows.
        if (const GridStreamer* grid = owner.GetGridStreamer(); grid && grid->IsInWindow(cell)) {
            return;
        }
        const std::vector<IntPoint>& shown = owner.GetWholeTownCells();
        if (std::find(shown.begin(), shown.end(), cell) != shown.end()) {
            return;
        }
        if (const Ref<AssetStreamer> streamer = AssetStreamer::Instance()) {
            streamer->ReleaseCellMesh(cell);
        }
    }
    void RequestCell(IntPoint cell) override { AssetStreamer::RequestCellContent(cell); }
    void FocusCell(IntPoint cell) override { AssetStreamer::RequestCellColliders(cell); }
    void ActivateTile(IntPoint cell) override {
        // A cell held by the map keeps what it has; activating it again adds nothing twice.
        std::erase(heldTiles, cell);
        if (const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance()) {
            detail->ActivateTile(cell);
        }
    }
    void DeactivateTile(IntPoint cell) override {
        if (owner.IsWholeTownShown()) {
            if (std::find(heldTiles.begin(), heldTiles.end(), cell) == heldTiles.end()) {
                heldTiles.push_back(cell);
            }
            return;
        }
        ReleaseTile(cell);
    }
    /// The detail of the cells that the loaded area left while the map was up and has not taken back since.
    void ReleaseHeldTiles() {
        for (const IntPoint cell : std::exchange(heldTiles, {})) {
            ReleaseTile(cell);
        }
    }
    void ForgetHeldTiles() { heldTiles.clear(); }
    void LeaveTileNear(IntPoint cell) override {
        if (const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance()) {
            detail->ReleaseCellColliders(cell);
        }
    }
    void LoadCellProps(IntPoint cell) override {
        if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
            environment->Props().SpawnCell(cell, environment->IsNight());
        }
    }
    /// The day and night sounds that the focus cell's content names, when it names any.
    void ApplyCellAmbience(int x, int y) override {
        const Ref<AudioManager> audio = AudioManager::Instance();
        const std::string path = AssetStreamer::ContentPath({x, y});
        if (!audio || !Resources::FindFile(path + ".cell")) {
            return;
        }
        const std::shared_ptr<WorldTileAsset> cell = Resources::Load<WorldTileAsset>(path);
        if (cell && cell->GetAmbience()) {
            audio->SetAmbienceClips(cell->GetAmbience()->day, cell->GetAmbience()->night);
        }
    }
    /// The cell's placed sounds, from its content loaded in the background.
    void LoadCellSounds(IntPoint cell) override {
        const Ref<AudioManager> audio = AudioManager::Instance();
        const std::string path = AssetStreamer::ContentPath(cell);
        if (!audio || !Resources::FindFile(path + ".cell")) {
            return;
        }
        const AssetRequest<WorldTileAsset> request = Resources::LoadAsync<WorldTileAsset>(path);
        audio->OnCellLoaded(cell, {request, [request] {
                                       const std::shared_ptr<WorldTileAsset> content = request.Result();
                                       return content && content->HasSoundEmitters()
                                                  ? *content->GetSoundEmitters()
                                                  : std::vector<AmbientEmitterSettings>{};
                                   }});
    }
    void UnloadCellSounds(IntPoint cell) override {
        if (const Ref<AudioManager> audio = AudioManager::Instance()) {
            audio->OnCellUnloaded(cell);
        }
    }
    void RequestCellArea(IntPoint cell) override { AreaTextures::Request(cell); }
    void ReleaseCellArea(IntPoint cell) override { AreaTextures::Release(cell); }
    void UnloadCellProps(IntPoint cell) override {
        if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
            environment->Props().DespawnCell(cell);
        }
    }

private:
    static void ReleaseTile(IntPoint cell) {
        if (const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance()) {
            detail->ReleaseCellContent(cell);
        }
    }

    const GridStreamingManager& owner;
    std::vector<IntPoint> heldTiles;
};

GridStreamingManager::GridStreamingManager() : router(std::make_unique<CellRouter>(*this)) {}

GridStreamingManager::~GridStreamingManager() = default;

void GridStreamingManager::DescribeFields(FieldTable<GridStreamingManager>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("gridFocus", &GridStreamingManager::gridFocus);
}

void GridStreamingManager::StartStreaming() {
    if (gridStreamer) {
        return;
    }
    gridStreamer = std::make_unique<GridStreamer>(kLoadSize, kMargin, kCellSize, router.get());
    AddUpdate({this, &GridStreamingManager::UpdateFocus});
}

void GridStreamingManager::UpdateFocus() {
    if (!gridStreamer || !gridFocus) {
        return;
    }
    if (const Ref<WorldDetailStreamer> detail = WorldDetailStreamer::Instance(); detail && detail->IsPaused()) {
        return;
    }
    const Vector3 position = gridFocus->Position();
    gridStreamer->SetForward(gridFocus->Forward());
    gridStreamer->Update(Vector3(position.x, 0, position.z));
}

std::uint8_t GridStreamingManager::CellDistance(IntPoint cell) const {
    return gridStreamer ? gridStreamer->CellDistance(cell) : kFarRing;
}

void GridStreamingManager::AddWindowListener(const GridStreamer::Listener& action) {
    if (gridStreamer) {
        gridStreamer->AddListener(action);
    }
}

void GridStreamingManager::RemoveWindowListener(const GridStreamer::Listener& action) {
    if (gridStreamer) {
        gridStreamer->RemoveListener(action);
    }
}

void GridStreamingManager::SetWholeTownShown(bool shown) {
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    if (!streamer || !gridStreamer) {
        wholeTownCells.clear();
        wholeTownShown = false;
        router->ForgetHeldTiles();
        return;
    }
    wholeTownShown = shown;
    if (shown) {
        // The window follows the camera, which the map moves about: every cell is held, also those of the window
        // now, so that none lets its far mesh go while the map is up. Those of the window have theirs already.
        for (const IntPoint cell : streamer->GetContentCells()) {
            if (std::find(wholeTownCells.begin(), wholeTownCells.end(), cell) != wholeTownCells.end()) {
                continue;
            }
            wholeTownCells.push_back(cell);
            if (!gridStreamer->IsInWindow(cell)) {
                streamer->RequestCellMesh(cell);
            }
        }
        return;
    }
    // The camera is back at the machine: the window takes its cells back first, so that those about the machine
    // that the map's camera had left keep their detail, and only what lies beyond the window lets it go.
    UpdateFocus();
    router->ReleaseHeldTiles();
    const std::vector<IntPoint> cells = std::move(wholeTownCells);
    wholeTownCells.clear();
    for (const IntPoint cell : cells) {
        if (!gridStreamer->IsInWindow(cell)) {
            streamer->ReleaseCellMesh(cell);
        }
    }
}

Routine GridStreamingManager::StopRoutine() {
    wholeTownCells.clear();
    wholeTownShown = false;
    router->ForgetHeldTiles();
    if (gridStreamer) {
        RemoveUpdate({this, &GridStreamingManager::UpdateFocus});
        gridStreamer->ClearListeners();
        gridStreamer.reset();
    }
    co_await WaitOneFrame();
}

Routine GridStreamingManager::IdleRoutine() {
    co_await WaitOneFrame();
}

SITEWORK_COMPONENT(GridStreamingManager);

} // namespace sitework
