/*
 * Drives the cargo shop through its real prefabs: picks amounts on order tiles, sends the orders
 * to the store, a truck, a place or a job, and compares pieces and money before and after.
 * ChangeAmount alters the amount in a tile's CargoRow, and the tile's buttons or the window's
 * order calls then act on that row. The window's order calls return how many pieces went through,
 * so a refused order gives 0 and leaves counts and money alone.
 */
#include "career/finance/economy_records.h"
#include "career/perks/perk_modifiers.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/receivers/cargo_holder.h"
#include "data/localization/localization.h"
#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "foundation/io/file_store.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "screens/cargo/cargo_list_window.h"
#include "screens/cargo/cargo_order_tile.h"
#include "support/temporary_directory.h"
#include "texts/cargo.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

/// The game's shop over a plain page, with the game's eight cargo types and a company on the first slot.
class CargoShopTest : public test::UITest {
protected:
    // The file folders are set before the slot is selected, so that the player data lands in the
    // temporary directory. The popups and the cargo manager exist before the shop opens and lists
    // the types. Opening with nullptr means that no place is current.
    CargoShopTest() {
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        cargo = Instantiate(Resources::LoadPrefab("cargo/cargo_manager"))->GetComponent<CargoManager>();
        GameObject& page = SpawnCanvas(R"(
  - name: Page
    RectTransform: {}
    Image: {color: $theme.color.backdrop}
  - name: Shop
    prefab: ui/cargo/cargo_shop
)");
        shop = Find(page, "Shop").GetComponent<CargoListWindow>();
        shop->Open(nullptr);
        RunFrames(2);
    }

    GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }
    // Throws when no tile shows the type, which fails the test instead of handing out a bad
    // reference. Look the tile up again after Rebuild, since rows are reused.
    CargoOrderTile& Row(std::string_view name) {
        for (const Ref<CargoOrderTile>& row : shop->GetRows()) {
            if (row->GetRow()->cargo->name == name) {
                return *row;
            }
        }
        throw std::runtime_error("no such row");
    }

    // Declared first and so destroyed last of these members: the directory outlives the references
    // below.
    test::TemporaryDirectory folder;
    Ref<CargoManager> cargo;
    Ref<CargoListWindow> shop;
};

TEST_F(CargoShopTest, ListsEveryTypeAndBuysThePickedAmountIntoTheStore) {
    ASSERT_EQ(shop->GetRows().size(), 8u);
    CargoOrderTile& sacks = Row("SackPallet");
    EXPECT_EQ(sacks.titleText->GetText(), "Pallet of cement sacks");
    sacks.ChangeAmount(-1);
    EXPECT_EQ(sacks.GetRow()->amount, 0) << "never below none";
    Tap(sacks.plusButton->GetGameObject());
    Tap(sacks.plusButton->GetGameObject());
    RunFrames(2);
    ASSERT_EQ(sacks.GetRow()->amount, 2);
    // Read after the picks and just before the tap, so the difference is the order alone: 2 x 750
    // = 1500.
    const std::int32_t before = Profile().GetMoney();
    Tap(sacks.stockButton->GetGameObject());
    RunFrames(2);
    EXPECT_EQ(cargo->CountCargo("SackPallet", true), 2);
    EXPECT_EQ(Profile().GetMoney(), before - 1500) << "two at 750, and the store charges no fee";
    EXPECT_EQ(sacks.GetRow()->totalCount, 2);
}

TEST_F(CargoShopTest, AnOrderThatCannotBePaidIsRefusedAndChargesNothing) {
    // Takes away the whole balance and adds 500, so exactly 500 is left whatever the company
    // started with.
    Profile().AddMoney(-Profile().GetMoney() + 500);
    CargoOrderTile& beam = Row("SteelBeam");
    beam.ChangeAmount(1);
    // Called directly rather than by a tap, so the order itself must refuse, not just a disabled
    // button.
    beam.OrderToStock();
    EXPECT_EQ(cargo->CountCargo("SteelBeam", true), 0);
    EXPECT_EQ(Profile().GetMoney(), 500);
}

TEST_F(CargoShopTest, WithoutATruckNothingGoesOntoOne) {
    CargoOrderTile& bricks = Row("BrickPallet");
    bricks.ChangeAmount(1);
    EXPECT_EQ(shop->LoadOntoMachine(*bricks.GetRow()), 0);
    EXPECT_EQ(cargo->PieceCount(), 0u);
}

TEST_F(CargoShopTest, AnOrderGoesStraightOntoTheTruckInHandOnlyWithItsPerk) {
    const Ref<FleetManager> fleet = Spawn(R"(name: Fleet
FleetManager:
  records:
    - {id: 1, machineType: 1, modelName: Flatbed, price: 120000}
)")
                                        .GetComponent<FleetManager>();
    const Ref<Machine> truck = Spawn("name: Truck\nprefab: machines/flatbed_truck").GetComponent<Machine>();
    RunFrames(2);
    TakeWarnings();
    truck->Setup(nullptr);
    fleet->GetFleetList().current = truck;
    // The modifiers are shared state, so perks set earlier are cleared before the button is
    // judged.
    PerkModifiers::Reset();
    CargoOrderTile& bricks = Row("BrickPallet");
    bricks.ChangeAmount(1);
    RunFrames(2);
    EXPECT_FALSE(bricks.vehicleButton->IsEnabled()) << "a truck with a bed, but not the perk";
    EXPECT_EQ(bricks.vehicleButton->label->GetText(), Localization::GetText(text::kCargoShopOntoTruck));

    PerkModifiers::Get().SetCareerButtonFlagA(true);
    // Adding 0 keeps the amount at 1 but makes the tile work out its buttons again, now with the
    // perk.
    bricks.ChangeAmount(0);
    RunFrames(2);
    EXPECT_TRUE(bricks.vehicleButton->IsEnabled());
    EXPECT_NE(bricks.vehicleButton->label->GetText(), Localization::GetText(text::kCargoShopOntoTruck))
        << "the order shows what it costs";
    // Keeps the perk from reaching later tests. The checks above are EXPECT, which carry on after
    // a failure, so this line is still reached.
    PerkModifiers::Reset();
}

TEST_F(CargoShopTest, AnOrderForAPlaceWithNoFreeSpotSaysSoAndChargesNothing) {
    Instantiate(Resources::LoadPrefab("world/town_locations"));
    RunFrames(2);
    const Ref<Location> supplier = LocationManager::Instance()->FindLocation("GravelSupplier");
    ASSERT_TRUE(supplier);
    // Asks for 100 pallets to use up the supplier's free spots. How many really fit does not
    // matter, because the counts to compare are read afterwards.
    cargo->Trade().SpawnCargo("BrickPallet", 100, CargoDestination::AtLocation, supplier->name, {}, {}, {}, {},
                              Quaternion::Identity(), false);
    shop->Open(supplier.Get());
    RunFrames(2);
    const std::size_t pieces = cargo->PieceCount();
    const std::int32_t money = Profile().GetMoney();
    CargoOrderTile& bricks = Row("BrickPallet");
    bricks.ChangeAmount(1);
    EXPECT_EQ(shop->PlaceAtLocation(*bricks.GetRow()), 0);
    EXPECT_EQ(PopupManager::Instance()->toastView->label->GetText(), Localization::GetText(text::kCargoShopNoRoomHere));
    EXPECT_EQ(cargo->PieceCount(), pieces);
    EXPECT_EQ(Profile().GetMoney(), money);
}

TEST_F(CargoShopTest, EveryRowOffersToSendItsOrderToTheJobOnlyWhileOneRuns) {
    for (const Ref<CargoOrderTile>& row : shop->GetRows()) {
        ASSERT_TRUE(row->siteButton) << row->GetRow()->cargo->name;
        EXPECT_EQ(row->siteButton->label->GetText(), Localization::GetText(text::kCargoStockToSite));
    }
    // With pieces picked but no job running, the order is shown switched off, and a tap buys nothing.
    CargoOrderTile& bricks = Row("BrickPallet");
    bricks.ChangeAmount(2);
    RunFrames(2);
    EXPECT_TRUE(bricks.siteButton->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(bricks.siteButton->IsEnabled());
    const std::int32_t money = Profile().GetMoney();
    Tap(bricks.siteButton->GetGameObject());
    RunFrames(2);
    EXPECT_EQ(cargo->PieceCount(), 0u);
    EXPECT_EQ(Profile().GetMoney(), money);
    EXPECT_EQ(bricks.GetRow()->amount, 2);
}

TEST_F(CargoShopTest, OnlyACheaperTypeKeepsTheDiscountMarkerOfAReusedRow) {
    // Changes the manager's own pricing through the returned pointer; the tiles show it after
    // Rebuild. A factor of 0.8 gives 1 - 0.8 = 0.2, shown as 20% off, while 1.25 is dearer and
    // earns no marker.
    cargo->GetPricing("BrickPallet")->priceFactor = 0.8f;
    shop->Rebuild();
    EXPECT_TRUE(Row("BrickPallet").discountMarker->GetGameObject().IsActiveSelf());
    EXPECT_EQ(Row("BrickPallet").discountPercentText->GetText(), "20% off");
    cargo->GetPricing("BrickPallet")->priceFactor = 1.25f;
    shop->Rebuild();
    // The marker was on after the first rebuild, so the second has to switch it off.
    EXPECT_FALSE(Row("BrickPallet").discountMarker->GetGameObject().IsActiveSelf());
}

TEST_F(CargoShopTest, PictureOfTheShop) {
    cargo->GetPricing("BlockPallet")->priceFactor = 0.8f;
    shop->Rebuild();
    Row("BrickPallet").ChangeAmount(4);
    Row("BlockPallet").ChangeAmount(2);
    RunSeconds(0.5);
    // Nothing is checked here; the picture is written for viewing, to a folder beside the baked
    // content.
    engine::SaveScreenshot(engine::build_info::BakedContentDirectory().parent_path() / "pictures/ui/cargo_shop.png");
}

} // namespace
} // namespace sitework
