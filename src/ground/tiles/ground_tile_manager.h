/// The scene's owner of the deformable ground: it holds the one `GroundTileTable`, runs its deferred layer updates
/// every frame (not while the game is paused) and hands the world-position queries to it. Other code reaches the
/// ground through `GroundTileManager::Table()`, which is empty of tiles when the scene has no manager.
#pragma once

#include "engine_api/objects/subscription.h"
#include "foundation/core/manager.h"
#include "ground/tiles/ground_tile_table.h"

namespace sitework {

class GroundTileManager final : public Manager<GroundTileManager> {
public:
    /// The scene's table; a table without tiles when no manager is awake.
    static GroundTileTable& Table();

    static void DescribeFields(FieldTable<GroundTileManager>& fields);

    /// Per-frame run of the queued layer updates.
    void OnFrame();

protected:
    void Awake() override;
    void OnDestroy() override;
    Routine OnInitialize() override;
    Routine OnPrepare() override;
    Routine Deactivate() override;

private:
    std::unique_ptr<GroundTileTable> table;
    /// Once the save document is on the disk, every world tile writes its file.
    Subscription saveWritten;
};

} // namespace sitework
