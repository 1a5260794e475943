/*
 * Opens the place pages (depot, workshop, filling station) through UIManager::OpenLocationPage and
 * checks their status line, action button and site card against the profile and the fleet. A
 * service test runs in a fixed order: the page offers the site for sale, the purchase is confirmed
 * in the dialog, the refreshed page offers its service, and that too is confirmed and paid.
 * Profile, fleet list and popups are shared by these steps, so the expected balance is 400000 less
 * each price so far. The suite runs once for each of two screen sizes, and some tests save a
 * picture.
 */
#include "career/finance/economy_manager.h"
#include "career/finance/money_rounding.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "career/sites/site_record.h"
#include "data/localization/value_text_formatter.h"
#include "data/save/save_document.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "hud/interface/ui_manager.h"
#include "locations/core/location.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/parts/fill_container.h"
#include "screens/career/site_card.h"
#include "screens/locations/location_page.h"
#include "screens/locations/location_view.h"
#include "screens/screen_picture_test.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"

namespace sitework {
namespace {

/// The game's place view over a company of the first slot that drives its own flatbed, worn to 40 %, out in the
/// world, with the excavator waiting at the depot; drawn off screen at the smallest and at the largest screen.
class PlacePagesTest : public test::ScreenPictureTest {
protected:
    // The base class has already set the screen size, selected the save slot and spawned the
    // popups when this body runs; the search for "Popups" below depends on that.
    PlacePagesTest() : ScreenPictureTest("places") {
        fleet = Spawn(R"(name: Fleet
FleetManager:
  records:
    - {id: 1, machineType: 1, modelName: Flatbed, price: 120000}
    - {id: 2, machineType: 2, modelName: Excavator, price: 180000}
)")
                    .GetComponent<FleetManager>();
        truck = Spawn("name: Truck\nprefab: machines/flatbed_truck").GetComponent<Machine>();
        GameObject& canvas = SpawnCanvas("[{name: View, prefab: ui/screens/locations/location_view}]");
        view = Find(canvas, "View").GetComponent<LocationView>();
        popups = &Find(*GameObject::Find("Popups"), "Dialog View");
        RunFrames(2);
        TakeWarnings();
        // A null state sets the truck up without a save; the filling station test later hands a
        // saved state to a second truck.
        truck->Setup(nullptr);
        MachineRecord& flatbed = *fleet->GetFleetList().FindRecord(1);
        flatbed.state = MachineRecord::kInUse;
        flatbed.machine = truck;
        flatbed.SetCondition(0.4f);
        // The record has to be listed in the world and its machine named as current: the workshop
        // and the station offer their service for the machine driven.
        fleet->GetFleetList().inWorld.push_back(Ref<MachineRecord>(flatbed));
        fleet->GetFleetList().current = truck;
        MachineRecord& excavator = *fleet->GetFleetList().FindRecord(2);
        excavator.state = MachineRecord::kAtDepot;
        fleet->GetFleetList().AddToDepot(excavator);
        // AddMoney takes a difference, so this brings the balance to 400000 whatever the new
        // company starts with.
        Profile().AddMoney(400000 - Profile().GetMoney());
    }

    // The site number travels in indicatorValue; together with the kind it picks the site whose
    // card the page shows, as workshop 2 does below.
    static Location Place(std::string name, LocationKind kind, std::int32_t site) {
        Location place;
        place.name = std::move(name);
        place.kind = kind;
        place.indicatorValue = site;
        return place;
    }

    GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }
    Ref<LocationPage> Page() { return view->GetCurrentPage().As<LocationPage>(); }
    std::string Status() { return Page()->statusText->GetText(); }
    bool ActionShown() { return view->actionButton->GetGameObject().IsActiveSelf(); }
    // Answers the open dialog with yes: two frames for it to appear, then half a second for it to
    // close and the page to refresh. It returns void because GoogleTest's ASSERT macros need that.
    void Confirm() {
        RunFrames(2);
        ASSERT_TRUE(popups->IsActiveInHierarchy());
        PopupManager::Instance()->dialogView->OnConfirmClicked();
        RunSeconds(0.5);
    }

    Ref<FleetManager> fleet;
    Ref<Machine> truck;
    Ref<LocationView> view;
    // Points at the dialog inside the popups, whose active state tells whether a question is being
    // asked.
    GameObject* popups = nullptr;
};

TEST_P(PlacePagesTest, TheDepotCountsItsMachinesAndLeadsToTheShowroom) {
    EXPECT_TRUE(UIManager::HasLocationPage(static_cast<std::int32_t>(LocationKind::Depot)));
    EXPECT_FALSE(UIManager::HasLocationPage(static_cast<std::int32_t>(LocationKind::JobSite)));
    const Location depot = Place("TownDepot", LocationKind::Depot, 0);
    UIManager::OpenLocationPage(depot);
    ASSERT_TRUE(view->IsOpen());
    EXPECT_EQ(view->GetCurrentPage()->windowId, 20);
    EXPECT_EQ(view->nameText->GetText(), "Town depot");
    EXPECT_EQ(Status(), "Machines at the depot: 1");
    EXPECT_FALSE(ActionShown()) << "no showroom in this scene to lead to";
    Picture("depot");
    view->Close(true);

    // The list is emptied directly and the page opened anew, so the status has to be worked out
    // again on opening.
    fleet->GetFleetList().atDepot.clear();
    UIManager::OpenLocationPage(depot);
    EXPECT_NE(Status().find("No machine waits here"), std::string::npos);
}

TEST_P(PlacePagesTest, ThePictureBehindKeepsItsShapeAndSpansTheScreensWidthFromItsFoot) {
    // Stretched over a screen of another shape, the depot's site stood a third taller on a 4:3 screen than drawn.
    UIManager::OpenLocationPage(Place("TownDepot", LocationKind::Depot, 0));
    RunFrames(2);
    // Corners run from the lower left (0) by the upper left (1) to the upper right (2), so 2 less
    // 0 gives width and height.
    const auto corners = RectTransform::Of(*view->picture).WorldCorners();
    const auto width = static_cast<float>(GetParam().first);
    EXPECT_NEAR(corners[2].x - corners[0].x, width, 0.01f);
    // The height follows from the width alone: 640 on the 1136 screen, but about 1154 on the 2048
    // one, which leaves part of its 1536 uncovered instead of stretching the picture.
    EXPECT_NEAR(corners[2].y - corners[0].y, width * 640 / 1136, 0.01f);
    EXPECT_NEAR(corners[0].y, 0.0f, 0.01f);
}

TEST_P(PlacePagesTest, TheWorkshopIsBoughtOnItsPageAndThenRepairsTheMachineDriven) {
    // The workshop is site 2, and a site 2 can be locked behind expansion stage 2, as the locked
    // station's test shows, so the stage is raised before the page opens.
    Profile().SetEvoStage(2);
    const Location workshop = Place("CompanyWorkshop", LocationKind::Workshop, 2);
    UIManager::OpenLocationPage(workshop);
    ASSERT_TRUE(view->IsOpen());
    EXPECT_EQ(view->GetCurrentPage()->windowId, 21);
    SiteRecord* site = Page()->GetSite();
    ASSERT_TRUE(site);
    EXPECT_EQ(site, Profile().GetData().FindSite(SiteKind::Workshop, 2));
    EXPECT_EQ(Status(), "Buy the place to use its service.");
    EXPECT_FALSE(ActionShown());
    Picture("workshop_for_sale");

    const std::int32_t price = site->GetPrice();
    Page()->siteCard->ConfirmBuy();
    Confirm();
    EXPECT_TRUE(Profile().GetData().IsWorkshopOwned(2));
    EXPECT_EQ(Profile().GetMoney(), 400000 - price);
    // Read while the flatbed's condition is still 0.4; after the repair the cost would no longer
    // be the one charged.
    const std::int32_t repair = RoundMoney(EconomyManager::Get().GetRepairCost(1).value);
    // Wear is the rest of the condition: 1 - 0.4 gives 60 %.
    EXPECT_NE(Status().find("60% worn"), std::string::npos) << Status();
    EXPECT_NE(Status().find(ValueTextFormatter::FormatNumber(repair, MoneyColor::None, true, true)), std::string::npos);
    ASSERT_TRUE(ActionShown()) << "the page refreshed after the purchase";
    EXPECT_EQ(view->actionButton->label->GetText(), "Repair");
    Picture("workshop_owned");

    Tap(view->actionButton->GetGameObject());
    Confirm();
    EXPECT_EQ(fleet->GetFleetList().FindRecord(1)->GetCondition(), 1.0f);
    EXPECT_EQ(Profile().GetMoney(), 400000 - price - repair);
    EXPECT_FALSE(ActionShown()) << "nothing left to repair";
    EXPECT_NE(Status().find("needs no repair"), std::string::npos);
}

TEST_P(PlacePagesTest, TheFillingStationIsBoughtOnItsPageAndThenFillsTheTankOfTheMachineDriven) {
    const Location station = Place("CompanyGasStation", LocationKind::FuelStation, 1);
    UIManager::OpenLocationPage(station);
    ASSERT_TRUE(view->IsOpen());
    EXPECT_EQ(Status(), "Buy the place to use its service.");
    Page()->siteCard->ConfirmBuy();
    Confirm();
    const std::int32_t price = Profile().GetData().FindSite(SiteKind::GasStation, 1)->GetPrice();
    EXPECT_TRUE(Profile().GetData().IsGasStationOwned(1));

    // The flatbed comes with its tank half full; filling it costs what the missing half of the fuel is worth.
    FillContainer& tank = *truck->GetGameObject().GetComponentInChildren<FillContainer>();
    EXPECT_EQ(tank.GetFillLevel(), 0.5f);
    EXPECT_EQ(Status(), "The tank of the FT3 Carrow flatbed truck is 50% full.");
    ASSERT_TRUE(ActionShown());
    EXPECT_EQ(view->actionButton->label->GetText(), "Refuel");
    Picture("gas_station_owned");
    // The expected charge is worked out before the tap, while the tank is half full: half its
    // capacity, valued as fuel and rounded as money is.
    const std::int32_t fuel =
        RoundMoney(EconomyManager::GetMaterialValue(FillContainer::kTankMaterial, 0.5f * tank.GetCapacity()));
    ASSERT_GT(fuel, 0);
    Tap(view->actionButton->GetGameObject());
    Confirm();
    EXPECT_EQ(tank.GetFillLevel(), 1.0f);
    EXPECT_EQ(Profile().GetMoney(), 400000 - price - fuel);
    EXPECT_FALSE(ActionShown()) << "a full tank needs nothing";
    EXPECT_EQ(Status(), "The tank of the FT3 Carrow flatbed truck is full.");

    // The company's save keeps the station, and the truck's the full tank.
    BinaryWriter writer;
    // The profile goes through the serializer in memory, without a save file, and is read back at
    // the current version.
    writer.WriteObject(Profile());
    const Bytes bytes = writer.TakeBytes();
    BinaryReader reader(bytes, SaveDocument::kVersion);
    EXPECT_TRUE(reader.ReadObject<GameState>().GetData().IsGasStationOwned(1));
    MachineRecord& flatbed = *fleet->GetFleetList().FindRecord(1);
    flatbed.CreateSaveRecord();
    // A copy of the record's state, which Setup gets by pointer.
    MachineSaveState saved = flatbed.saveRecord;
    // A new flatbed starts with its tank half full, so a level of 1 can only come from the saved
    // state.
    Machine& again = *Spawn("name: Again\nprefab: machines/flatbed_truck").GetComponent<Machine>();
    again.Setup(&saved);
    EXPECT_EQ(again.GetGameObject().GetComponentInChildren<FillContainer>()->GetFillLevel(), 1.0f);
}

// The stage is left as a new company has it, unlike in the workshop test; the card then shows its
// button disabled and the status names the plot to wait for.
TEST_P(PlacePagesTest, TheFillingStationOfAStageNotYetOpenIsLockedOnItsCard) {
    const Location station = Place("CompanyGasStation", LocationKind::FuelStation, 2);
    UIManager::OpenLocationPage(station);
    ASSERT_TRUE(view->IsOpen());
    EXPECT_EQ(view->GetCurrentPage()->windowId, 22);
    EXPECT_FALSE(Page()->siteCard->actionButton->IsEnabled()) << "site 2 opens with expansion stage 2";
    EXPECT_FALSE(ActionShown());
    EXPECT_NE(Status().find("Opens with the West plot"), std::string::npos)
        << "the stage named by its plot: " << Status();
    Picture("gas_station");
}

TEST_P(PlacePagesTest, TheLinesOfASitesCardStandClearOfEachOther) {
    // Squeezed to the place page, the card's running cost ran into its state beneath: "Owned" over the sum.
    UIManager::OpenLocationPage(Place("CompanyGasStation", LocationKind::FuelStation, 1));
    ASSERT_TRUE(view->IsOpen());
    RunFrames(2);
    const SiteCard& card = *Page()->siteCard;
    // Listed from top to bottom as they stand on the card; the loop compares each line with the
    // one before it, so a new line must go in at its place.
    const std::vector<const Text*> lines{card.titleText.Get(), card.descriptionText.Get(), card.priceText.Get(),
                                         card.stateText.Get(), card.valueText.Get()};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto above = RectTransform::Of(*lines[i - 1]).WorldCorners();
        const auto below = RectTransform::Of(*lines[i]).WorldCorners();
        // World y grows upwards: the lower line's top edge may touch the upper line's bottom edge
        // but not pass it.
        EXPECT_LE(below[1].y, above[0].y)
            << lines[i]->GetGameObject().Name() << " runs into " << lines[i - 1]->GetGameObject().Name();
    }
}

// A wide screen and a 4:3 one; each test runs on both, with the size in its name.
INSTANTIATE_TEST_SUITE_P(Screens, PlacePagesTest, testing::Values(std::pair{1136, 640}, std::pair{2048, 1536}),
                         test::ScreenSizeName);

} // namespace
} // namespace sitework
