/// The scene's owner of the grid streamer: starts it when the game scene has loaded, feeds it the focus position in
/// every frame and stops it again. It routes the grid's cell calls to the asset streamer.
#pragma once

#include "foundation/core/manager.h"
#include "world/streaming/grid_streamer.h"
#include "world/streaming/world_cell.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class Transform;

class GridStreamingManager final : public Manager<GridStreamingManager> {
public:
    /// The window: five cells across loaded, two more on each side announced, cells of 150 units.
    static constexpr std::int32_t kLoadSize = 5;
    static constexpr std::int32_t kMargin = 2;
    static constexpr float kCellSize = kWorldCellSize;
    /// What a cell's distance reads while nothing streams: beyond every kind's reach.
    static constexpr std::uint8_t kFarRing = 255;

    Ref<Transform> gridFocus;

    GridStreamingManager();
    ~GridStreamingManager() override;
    static void DescribeFields(FieldTable<GridStreamingManager>& fields);

    void StartStreaming();
    bool IsStreaming() const { return gridStreamer != nullptr; }
    void UpdateFocus();
    std::uint8_t CellDistance(IntPoint cell) const;
    void AddWindowListener(const GridStreamer::Listener& action);
    void RemoveWindowListener(const GridStreamer::Listener& action);
    Routine StopRoutine();
    Routine IdleRoutine();
    const GridStreamer* GetGridStreamer() const { return gridStreamer.get(); }
    /// While the map is up it shows the whole town: every cell beyond the window gets its far mesh too, no cell lets
    /// its far mesh go as the window moves, and those beyond the window let theirs go when the map closes. Nor does a
    /// cell that the loaded area leaves let its detail go until then: the map's camera swings about the town as it
    /// rises and pans, and a cell left for a moment drew its bare ground until its houses had loaded again. The
    /// close takes the window back to the focus first, so that the cells about it keep their detail.
    void SetWholeTownShown(bool shown);
    bool IsWholeTownShown() const { return wholeTownShown; }
    /// The cells whose far meshes the map holds.
    const std::vector<IntPoint>& GetWholeTownCells() const { return wholeTownCells; }

    /// Leaving the game stops streaming.
    Routine Deactivate() override { return StopRoutine(); }

private:
    class CellRouter;

    std::unique_ptr<CellRouter> router;
    std::unique_ptr<GridStreamer> gridStreamer;
    std::vector<IntPoint> wholeTownCells;
    bool wholeTownShown = false;
};

} // namespace sitework
