/*
 * Runs the ground manager inside a scene and checks what it adds to the table: updates with the
 * frames, a stop while the game is paused, and saving along with the game. The tests reach the
 * table through the static `GroundTileManager::Table()`, which must also answer once the manager
 * is destroyed.
 */
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "foundation/io/file_store.h"
#include "ground/tiles/ground_tile_manager.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class GroundTileManagerTest : public test::EngineTest {
protected:
    // `PrepareAll` is a coroutine, so it needs the frames run after it is started to make
    // progress.
    GroundTileManagerTest() {
        Spawn("name: Ground\nGroundTileManager: {}\n");
        RunFrames(3);
        manager = GroundTileManager::Instance();
        manager->StartCoroutine(manager->PrepareAll());
        RunFrames(3);
    }

    Ref<GroundTileManager> manager;
};

TEST_F(GroundTileManagerTest, TheScenesTableRunsItsUpdatesEveryFrameButNotWhilePaused) {
    ASSERT_TRUE(manager);
    GroundTileTable& table = GroundTileManager::Table();
    GroundTile& tile = table.CreateTile(0, 0, 0, true, 1, false, 32.0f);
    EXPECT_FLOAT_EQ(table.GetGroundHeight({3, 0, 3}), 32.0f);
    RunFrames(1);
    tile.AddHeight(5, 5, 1, false, 1.0f);
    GameFlags::SetPaused(true);
    RunFrames(2);
    // The flag serves as the probe: `AddHeight` sets it and the table's update clears it, so it
    // stays set for as long as no update runs.
    EXPECT_NE(tile.DirtyFlags() & kDirtyHeights, 0);
    GameFlags::SetPaused(false);
    RunFrames(2);
    EXPECT_EQ(tile.DirtyFlags() & kDirtyHeights, 0);
}

TEST_F(GroundTileManagerTest, TheGroundIsSavedWithTheGame) {
    test::TemporaryDirectory folder;
    FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
    SaveSlotManager::SelectSlot(1);
    GroundTileTable& table = GroundTileManager::Table();
    table.CreateTile(0, 0, 0, true, 1, false, 32.0f);
    const Vector3 point{5.5f, 0, 5.5f};
    table.AddHeightAt(1, false, point, 1.0f);
    RunFrames(2);
    // Taken after the frames, because updates may still move loose material.
    const float heaped = table.GetGroundHeight(point);
    ASSERT_GT(heaped, 32.0f);
    const std::filesystem::path file = table.GetTileSavePath(0, 0);
    ASSERT_FALSE(std::filesystem::exists(file));

    SaveFileStore::SaveGame();
    ASSERT_TRUE(std::filesystem::exists(file)) << "the dug tile is kept beside the save";
    table.RemoveAllTiles();
    // The tile is asked for at 0 m, so a height above 32 m can only come from the file.
    table.CreateTile(0, 0, 0, true, 1, false, 0.0f);
    EXPECT_FLOAT_EQ(table.GetGroundHeight(point), heaped) << "and read back from there";
}

TEST_F(GroundTileManagerTest, WithoutAManagerTheGroundIsEmpty) {
    Destroy(Ref<Object>(manager.Get()));
    // The frame lets the destruction take effect before the table is asked.
    RunFrames(1);
    EXPECT_EQ(GroundTileManager::Table().GetGroundHeight({3, 0, 3}), GroundTileTable::kNoGroundHeight);
}

} // namespace
} // namespace sitework
