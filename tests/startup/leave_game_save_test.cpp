#include "career/save/save_slot_manager.h"
#include "engine_api/canvas/text.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "foundation/io/whole_file.h"
#include "ground/tiles/ground_tile_manager.h"
#include "startup/site_game_test.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sitework {
namespace {

/// The site with a plot of diggable ground in the yard, as the game has, and the popups that tell the player.
class LeaveGameSaveTest : public test::SiteGameTest {
protected:
    LeaveGameSaveTest()
        : SiteGameTest(R"(  - name: Ground
    GroundTileManager: {priority: 2}
    GroundPlot: {priority: 4, tiles: [{x: 2, z: 2}], groundType: 1, baseHeight: 0}
)") {
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        RunFrames(1);
    }

    static std::filesystem::path SlotFile(std::string_view name) {
        return SaveSlotManager::GetSlotFolderPath(1) / name;
    }

    static DialogView& Dialog() { return *PopupManager::Instance()->dialogView; }

    /// Digs a cell of the plot's tile.
    static void Dig() { GroundTileManager::Table().AddHeightAt(1, false, {62.0f, 0.0f, 62.0f}, -0.5f); }
};

TEST_F(LeaveGameSaveTest, ASaveThatFailsOnLeavingKeepsTheSlotsGroundAndIsToldOverTheMenu) {
    PlayUntilInGame();
    Dig();
    Leave();
    RunSeconds(2.0);
    const std::filesystem::path tile = SlotFile("tile_2_2.tile");
    ASSERT_TRUE(std::filesystem::is_regular_file(tile)) << "the dug tile is saved with the game";
    ASSERT_FALSE(Dialog().IsOpen()) << "a save that worked tells nothing";

    PlayUntilInGame();
    const Bytes savedTile = ReadFile(tile);
    const Bytes savedGame = ReadFile(SlotFile("career1.sav"));
    Dig();
    // The next save of the game cannot be put beside its place.
    std::filesystem::create_directory(SlotFile("career1.sav.next"));
    Leave();
    RunSeconds(2.0);
    EXPECT_FALSE(TakeErrors().empty()) << "the failed save is logged";
    EXPECT_EQ(ReadFile(SlotFile("career1.sav")), savedGame);
    EXPECT_EQ(ReadFile(tile), savedTile) << "the ground dug since the last save does not outrun it";
    ASSERT_TRUE(Dialog().IsOpen()) << "the player reads on the menu that the company was not saved";
    EXPECT_NE(Dialog().bodyText->GetText().find("could not be saved"), std::string::npos);
}

} // namespace
} // namespace sitework
