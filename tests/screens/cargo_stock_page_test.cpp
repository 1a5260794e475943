/*
 * Runs the stock page inside the real career menu and checks what it lists, sells, sends out and
 * fetches back. Tests put cargo into the store or the world first and then call OpenPage, which
 * shows the page through the panel and keeps it for Row and the checks. Orders act on the amount
 * picked in a tile's row, and their effect is read back from the cargo manager, the profile and
 * the tile's texts. Questions and reports appear in one shared dialog, which the tests answer by
 * tapping its Confirm button.
 */
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "cargo/manager/cargo_manager.h"
#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "foundation/io/file_store.h"
#include "hud/interface/ui_manager.h"
#include "screens/career/career_window_id.h"
#include "screens/career/game_page_panel.h"
#include "screens/cargo/cargo_order_tile.h"
#include "screens/cargo/cargo_stock_page.h"
#include "support/temporary_directory.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

/// The game's career menu with the game's cargo types and a company on the first slot; no job runs and the player
/// stands at no place.
class CargoStockPageTest : public test::UITest {
protected:
    // The folders are set before the slot is selected, so that player data stays in the temporary
    // directory. The menu is placed under the canvas page and gets one frame before the panel
    // instance is read. The popups are kept because the tests search them for the dialog.
    CargoStockPageTest() {
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        popups = Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        cargo = Instantiate(Resources::LoadPrefab("cargo/cargo_manager"))->GetComponent<CargoManager>();
        GameObject& canvas = SpawnCanvas("[{name: Page, RectTransform: {}}]");
        Instantiate(Resources::LoadPrefab("ui/career/career_menu"),
                    Ref<Transform>(&Find(canvas, "Page").GetTransform()));
        RunFrames();
        panel = GamePagePanel::Instance();
    }

    // Home is opened first, so the cargo page has a window to go back to. The page ends up in a
    // member instead of a return value because gtest's ASSERT macros work only in functions
    // returning void. Fill the store before calling this if the list should have rows.
    void OpenPage() {
        UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::Home), 0);
        ASSERT_TRUE(panel->ShowPage(ToWindowId(CareerWindowId::CargoStock)));
        page = panel->GetCurrentPage().As<CargoStockPage>();
        ASSERT_TRUE(page);
        RunFrames(2);
    }

    // Needs OpenPage first, as the page is not set before. An unknown name throws, which ends the
    // test with a failure.
    CargoOrderTile& Row(std::string_view name) {
        for (const Ref<CargoOrderTile>& row : page->GetRows()) {
            if (row->GetRow()->cargo->name == name) {
                return *row;
            }
        }
        throw std::runtime_error("no such row");
    }

    // Looks the dialog up on each call and tells only whether it is open, not which message it
    // shows; a question and a report both count.
    bool MessageShown() { return Find(*popups, "Dialog View").GetComponent<DialogView>()->IsOpen(); }
    GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }

    test::TemporaryDirectory folder;
    Ref<GameObject> popups;
    Ref<CargoManager> cargo;
    Ref<GamePagePanel> panel;
    Ref<CargoStockPage> page;
};

TEST_F(CargoStockPageTest, WithoutAJobEveryKindTheCompanyHasIsListedAndTheModeCannotChange) {
    cargo->Trade().AddToStore("BrickPallet", 3);
    cargo->Trade().AddToStore("SteelBeam", 1);
    OpenPage();
    ASSERT_EQ(page->GetRows().size(), 2u);
    EXPECT_EQ(page->GetRows()[0]->GetRow()->cargo->name, "BrickPallet") << "in the order of the types";
    for (const Ref<CargoOrderTile>& row : page->GetRows()) {
        EXPECT_EQ(row->GetRow()->requiredCount, 0);
        EXPECT_EQ(row->GetRow()->rowMode, CargoRow::kFromStock);
        EXPECT_FALSE(row->stockButton->GetGameObject().IsActiveSelf()) << "pieces of the store are not stored again";
    }
    EXPECT_EQ(Row("BrickPallet").countsText->GetText(), "In store: 3   Out in the world: 0");
    EXPECT_EQ(panel->titleText->GetText(), "Your cargo");
    EXPECT_EQ(panel->subtitleText->GetText(), "");
    EXPECT_FALSE(MessageShown());

    // The mode button looks disabled, and pressed it still lists everything.
    page->StepMode();
    EXPECT_EQ(page->mode, CargoListWindow::kAllCargo);
    EXPECT_EQ(page->GetRows().size(), 2u);
}

TEST_F(CargoStockPageTest, SellingTakesPiecesFromTheStoreForTheirSaleValue) {
    cargo->Trade().AddToStore("BrickPallet", 3);
    OpenPage();
    CargoOrderTile& bricks = Row("BrickPallet");
    // Five taps against a store of 3 give 1, 2, 3, 3, 3. The minus tap then leaves 2 to sell, so 3
    // - 2 = 1 stays in the store and the picked amount drops from 2 to 1.
    for (int i = 0; i < 5; ++i) {
        Tap(bricks.plusButton->GetGameObject());
        RunFrames();
    }
    EXPECT_EQ(bricks.GetRow()->amount, 3) << "no more than the store holds can be picked";
    Tap(bricks.minusButton->GetGameObject());
    RunFrames();
    const std::int32_t before = Profile().GetMoney();
    Tap(bricks.sellButton->GetGameObject());
    RunFrames(2);
    EXPECT_EQ(cargo->CountCargo("BrickPallet", true), 1);
    // Only a gain is required, so the test does not depend on the sale price.
    EXPECT_GT(Profile().GetMoney(), before);
    EXPECT_EQ(bricks.GetRow()->stockCount, 1);
    EXPECT_EQ(bricks.GetRow()->amount, 1) << "the amount shrinks to what is left";
}

TEST_F(CargoStockPageTest, WithoutMoneyNoOrderIsTakenButTheCostsStillShow) {
    cargo->Trade().AddToStore("BrickPallet", 2);
    // Leaves a balance of exactly 0, at which even selling is switched off.
    Profile().AddMoney(-Profile().GetMoney());
    OpenPage();
    CargoOrderTile& bricks = Row("BrickPallet");
    bricks.ChangeAmount(2);
    for (const Ref<AnimatedButton>& button : {bricks.hereButton, bricks.sellButton}) {
        EXPECT_FALSE(button->IsEnabled()) << button->GetGameObject().Name();
    }
    EXPECT_NE(std::string(bricks.sellButton->label->GetText()).find('$'), std::string::npos);
    // One unit of money is enough to enable selling again. The tile does not notice the new
    // balance by itself here: adding 0 keeps the amount and refreshes the buttons at once, without
    // a frame in between.
    Profile().AddMoney(1);
    bricks.ChangeAmount(0);
    EXPECT_TRUE(bricks.sellButton->IsEnabled());
}

TEST_F(CargoStockPageTest, OrdersWithNowhereToGoMoveNothing) {
    cargo->Trade().AddToStore("SackPallet", 2);
    OpenPage();
    CargoOrderTile& sacks = Row("SackPallet");
    sacks.ChangeAmount(2);
    const std::int32_t money = Profile().GetMoney();
    // The four orders are called on the page itself, so each must find out that it has no target,
    // whatever state its button is in. Each returns the number of pieces moved.
    EXPECT_EQ(page->LoadOntoMachine(*sacks.GetRow()), 0) << "no machine with a load bed at the place";
    EXPECT_EQ(page->PlaceAtLocation(*sacks.GetRow()), 0) << "no place is current";
    EXPECT_EQ(page->DeliverToMission(*sacks.GetRow()), 0) << "no job runs";
    EXPECT_EQ(page->ReturnToStock(*sacks.GetRow()), 0) << "no piece lies out in the world";
    EXPECT_EQ(cargo->CountCargo("SackPallet", true), 2);
    EXPECT_EQ(Profile().GetMoney(), money);
}

// Back to store fetches the loose pieces of the company's own, and tells what stayed out: a running job's pieces stay
// at its site.
TEST_F(CargoStockPageTest, BackToStoreFetchesTheCompanysOwnPiecesAndSaysThatTheJobsStayOut) {
    // The first pallet names no job and is the company's own; the next two carry the names of a
    // job and its objective. That makes 3 out in the world, of which only 1 may be fetched.
    cargo->CreateInstance("BrickPallet", {}, {}, {}, {10, 0, 10}, {}, 0);
    cargo->CreateInstance("BrickPallet", {}, "Deliver", "Blocks", {12, 0, 10}, {}, 0);
    cargo->CreateInstance("BrickPallet", {}, "Deliver", "Blocks", {14, 0, 10}, {}, 0);
    OpenPage();
    CargoOrderTile& bricks = Row("BrickPallet");
    EXPECT_EQ(bricks.countsText->GetText(), "In store: 0   Out in the world: 3");
    ASSERT_TRUE(bricks.stockAllButton->IsEnabled());
    Tap(bricks.stockAllButton->GetGameObject());
    RunSeconds(1);
    ASSERT_TRUE(MessageShown()) << "the question";
    Tap(Find(*popups, "Dialog View/Panel/Frame/Buttons/Confirm"));
    RunSeconds(1);
    // One piece came back, so the store goes from 0 to 1 and the world from 3 to 2.
    EXPECT_EQ(cargo->CountCargo("BrickPallet", true), 1);
    EXPECT_EQ(bricks.countsText->GetText(), "In store: 1   Out in the world: 2");
    ASSERT_TRUE(MessageShown()) << "what stayed out is told";
    // The report uses the same dialog as the question, so this reference also serves for the
    // second round below.
    const Ref<DialogView> dialog = Find(*popups, "Dialog View").GetComponent<DialogView>();
    EXPECT_THAT(std::string(dialog->bodyText->GetText()), testing::StartsWith("2 of the pieces stay out"));
    Tap(Find(*popups, "Dialog View/Panel/Frame/Buttons/Confirm"));
    RunSeconds(1);
    EXPECT_FALSE(MessageShown());

    // Once only the job's pieces are out, asking again fetches none and says so again.
    Tap(bricks.stockAllButton->GetGameObject());
    RunSeconds(1);
    Tap(Find(*popups, "Dialog View/Panel/Frame/Buttons/Confirm"));
    RunSeconds(1);
    EXPECT_EQ(cargo->CountCargo("BrickPallet", true), 1);
    ASSERT_TRUE(MessageShown());
    EXPECT_THAT(std::string(dialog->bodyText->GetText()), testing::StartsWith("2 of the pieces stay out"));
}

TEST_F(CargoStockPageTest, WithNoCargoAtAllTheEmptyListSaysSoAndGoesBack) {
    OpenPage();
    EXPECT_TRUE(page->GetRows().empty());
    ASSERT_TRUE(MessageShown());
    // The page stays current while the message is open; going back waits for Confirm.
    EXPECT_EQ(panel->GetCurrentPage()->windowId, ToWindowId(CareerWindowId::CargoStock));
    RunSeconds(1);
    Tap(Find(*popups, "Dialog View/Panel/Frame/Buttons/Confirm"));
    RunSeconds(1);
    EXPECT_EQ(panel->GetCurrentPage()->windowId, ToWindowId(CareerWindowId::Home));

    // A page without a window to go back to stays open, and empty.
    page->SetBackWindow(nullptr);
    ASSERT_TRUE(panel->ShowPage(ToWindowId(CareerWindowId::CargoStock)));
    RunSeconds(1);
    ASSERT_TRUE(MessageShown());
    Tap(Find(*popups, "Dialog View/Panel/Frame/Buttons/Confirm"));
    RunSeconds(1);
    EXPECT_EQ(panel->GetCurrentPage()->windowId, ToWindowId(CareerWindowId::CargoStock));
}

// Nothing is checked; three types in the store and one picked amount give the picture something to
// show.
TEST_F(CargoStockPageTest, PictureOfThePage) {
    cargo->Trade().AddToStore("BrickPallet", 4);
    cargo->Trade().AddToStore("PipeBundle", 2);
    cargo->Trade().AddToStore("OilBarrel", 6);
    OpenPage();
    Row("BrickPallet").ChangeAmount(2);
    RunSeconds(0.5);
    engine::SaveScreenshot(engine::build_info::BakedContentDirectory().parent_path() / "pictures/ui/cargo_stock.png");
}

} // namespace
} // namespace sitework
