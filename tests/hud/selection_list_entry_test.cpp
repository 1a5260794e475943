/*
 * Checks the entries that the pick lists build for places and machines: their captions, icons,
 * highlighting and prices, and what happens when they are tapped. TravelEntryTest installs small
 * fakes in the global MachineServices and runs an entry's tap action, then looks at the
 * achievement progress, the truck's position or the fee asked for. FleetEntryTest spawns machines
 * under a real FleetManager and reads entries made from their records, or the question that
 * ShowUseDialog opens in the popup view. Global services and economy settings are put back
 * afterwards, since they outlive a single test.
 */
#include "career/achievements/achievement_manager.h"
#include "career/finance/economy_manager.h"
#include "career/finance/economy_records.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "hud/pick_lists/selection_list_entry.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/i_machine_economy.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_locations.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/core/machine_services.h"
#include "machines/fleet/fleet_manager.h"
#include "support/engine_test.h"
#include "support/no_free_spot_locations.h"
#include "texts/machines.h"
#include "ui/icons/icon_id.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

#include <cmath>
#include <memory>
#include <utility>

namespace sitework {
namespace {

/// The fleet and the places as the truck's move asks them: the truck in the player's hands, and one free spot or
/// none.
class TestServices final : public Behaviour, public IMachineFleet, public test::NoFreeSpotLocations {
public:
    Ref<Machine> truck;
    // Empty means that no place is free, which is how each test starts; a test assigns a pose to
    // let the move go through.
    std::optional<PoseValue> spot;

    // IMachineFleet.
    Ref<MachineRecord> GetMachineRecord(int) override { return {}; }
    Ref<Machine> ControlledMachine() override { return truck; }
    int GetCurrentMachineTypeId() override { return 1; }
    Ref<Transform> GetMachineRoot() override { return {}; }
    Ref<ManagerBase> GetUpdateHost() override { return {}; }
    bool IsPresetMachine(int) override { return false; }
    void UseMachine(int) override {}

    // IMachineLocations.
    std::optional<PoseValue> FindFreeMachinePose(const Ref<Location>&, Machine&, int, bool) override { return spot; }
    // Reads through the reference at once, so it needs a location that exists.
    std::string LocationName(const Ref<Location>& location) override { return location->name; }
};

/// The economy as a move asks it: which machine's fee was asked for.
class AskedEconomy final : public Behaviour, public IMachineEconomy {
public:
    // Zero stands for "no fee asked", so a test can tell a free move from a priced one. It keeps
    // only the latest id.
    int askedFor = 0;

    float GetTransportFee(int machineId, float) override {
        askedFor = machineId;
        // The fee is zero whatever the machine, so the tests judge a move by whether and for whom
        // the fee was asked, not by an amount.
        return 0.0f;
    }
    void ChargeTransportFee(int) override {}
    float GetRepairRatePerMinute() override { return 0.0f; }
    float GetDrivingWearPerMinute() override { return 0.0f; }
    float GetInUseWearPerMinute() override { return 0.0f; }
};

// Sets up one truck, the fakes that answer for it and a depot to travel to. Texts and a save slot
// are loaded first, then the fleet and locations services are pointed at the one TestServices
// object, which plays both roles. The economy is left out; a test that needs it installs its own
// and must clear it again.
class TravelEntryTest : public test::EngineTest {
protected:
    TravelEntryTest() {
        LocalizationManager::LoadTexts(true);
        SaveSlotManager::SelectSlot(1);
        services = &GameObject::Create("Services").AddComponent<TestServices>();
        services->truck = Instantiate(Resources::LoadPrefab("machines/flatbed_truck"))->GetComponent<Machine>();
        services->truck->Setup(nullptr);
        MachineServices::Get().fleet = Ref<IMachineFleet>(services.Get());
        MachineServices::Get().locations = Ref<IMachineLocations>(services.Get());
        AchievementManager::Get().Initialise({Achievement(AchievementId::Map, 0, {{10.0f}})});
        yard.kind = LocationKind::Depot;
        yard.name = "Depot";
    }

    // The services are global, so references to this test's objects must not stay behind for the
    // next one.
    ~TravelEntryTest() override {
        MachineServices::Get().fleet = {};
        MachineServices::Get().locations = {};
    }

    Ref<TestServices> services;
    // Entries are built from its address, so it is a member and lasts as long as the test that
    // taps them.
    Location yard;
};

TEST_F(TravelEntryTest, OnlyAMoveThatWasMadeCountsTowardTheTravelAchievement) {
    const SelectionListEntry entry = SelectionListEntry::FromLocation(&yard);
    EXPECT_EQ(entry.iconId, IconId::PlaceDepot);
    EXPECT_TRUE(entry.enabled);

    entry.tapAction(); // no free spot: the machine stays
    EXPECT_FLOAT_EQ(AchievementManager::Get().GetProgress(AchievementId::Map), 0);
    TakeWarnings();

    // The same entry is tapped again, which shows that the free spot is looked up at the tap and
    // not when the entry is built. Progress goes from 0 to 1, and the truck lands at x = 20, give
    // or take half a unit.
    services->spot = PoseValue{{20, 0, 30}, Quaternion::Identity()};
    entry.tapAction();
    EXPECT_FLOAT_EQ(AchievementManager::Get().GetProgress(AchievementId::Map), 1);
    EXPECT_NEAR(services->truck->GetPosition().x, 20, 0.5f);
}

TEST_F(TravelEntryTest, TheMoveIsPricedForTheMachineThatMovesNotForItsKind) {
    const Ref<AskedEconomy> economy = GameObject::Create("Economy").AddComponent<AskedEconomy>();
    MachineServices::Get().economy = Ref<IMachineEconomy>(economy.Get());
    // A fee asked for by kind would now arrive as 9, while the check below wants the record's id.
    services->truck->GetRecord()->machineType = 9;
    services->spot = PoseValue{{20, 0, 30}, Quaternion::Identity()};
    SelectionListEntry::FromLocation(&yard).tapAction();
    EXPECT_EQ(economy->askedFor, services->truck->GetRecord()->id);
    // The fixture's destructor clears the fleet and the locations but not the economy, so it is
    // cleared here.
    MachineServices::Get().economy = {};
}

TEST_F(TravelEntryTest, AStagesOwnYardIsReachedFreeAsTheMapsFlagReachesIt) {
    // The list charged $500 for the company yard, where the map's flag moved the machine there for nothing.
    const Ref<AskedEconomy> economy = GameObject::Create("Economy").AddComponent<AskedEconomy>();
    MachineServices::Get().economy = Ref<IMachineEconomy>(economy.Get());
    services->spot = PoseValue{{20, 0, 30}, Quaternion::Identity()};
    for (const auto& [kind, paid] : {std::pair{LocationKind::StageYard, false}, std::pair{LocationKind::Depot, true},
                                     std::pair{LocationKind::Supplier, true}}) {
        // Without this the id from the depot's round would remain, and the supplier's round would
        // pass even if no fee were asked.
        economy->askedFor = 0;
        yard.kind = kind;
        SelectionListEntry::FromLocation(&yard).tapAction();
        EXPECT_EQ(economy->askedFor != 0, paid) << static_cast<int>(kind);
    }
    MachineServices::Get().economy = {};
}

TEST_F(TravelEntryTest, EachPlaceIsListedByItsOwnNameNotByItsKind) {
    // Every stage's plot is a stage yard: under the kind's label alone each area's tab read "Company site".
    const std::pair<const char*, const char*> cases[] = {
        {"CompanyYard", "Company yard"},    {"WestPlot", "West plot"},       {"SouthPlot", "South plot"},
        {"FarSouthPlot", "Far south plot"}, {"NoSuchPlace", "Company site"},
    };
    // The first four names have captions of their own. The last is unknown and shows the fallback:
    // the label of the kind, which is the same for every stage yard.
    for (const auto& [name, caption] : cases) {
        Location place;
        place.kind = LocationKind::StageYard;
        place.name = name;
        EXPECT_EQ(SelectionListEntry::FromLocation(&place).caption, caption) << name;
    }
}

// Provides three machines whose ids and types are chosen to tell the two apart: the truck is id 1
// of type 1, the digger id 2 and the other model id 27, both of type 9. The digger is the current
// machine, so code that compared types instead of ids would also pick out the other model.
class FleetEntryTest : public test::UITest {
protected:
    FleetEntryTest() {
        LocalizationManager::LoadTexts(true);
        SaveSlotManager::SelectSlot(1);
        fleet = Spawn("name: World\nFleetManager: {}").GetComponent<FleetManager>();
        truck = Spawn("name: Truck\nInertiaTunedMachine: {record: {id: 1, machineType: 1}}").GetComponent<Machine>();
        digger = Spawn("name: Digger\nInertiaTunedMachine: {record: {id: 2, machineType: 9}}").GetComponent<Machine>();
        // Another model of the digger's kind, as the hauler is a tipper beside the tipper truck.
        sameKind =
            Spawn("name: Other\nInertiaTunedMachine: {record: {id: 27, machineType: 9}}").GetComponent<Machine>();
        truck->Setup(nullptr);
        digger->Setup(nullptr);
        sameKind->Setup(nullptr);
        // Bare machines, without kind, parts or colliders: enough for the list.
        TakeWarnings();
        TakeErrors();
        fleet->GetFleetList().current = digger;
    }

    Ref<FleetManager> fleet;
    Ref<Machine> truck;
    Ref<Machine> digger;
    Ref<Machine> sameKind;
};

TEST_F(FleetEntryTest, TheMachineInHandIsDimmedAndSaysWhy) {
    // The empty callback is enough, because the test reads the entry's fields and never taps it.
    const SelectionListEntry inHand = SelectionListEntry::FromMachine([] {}, *digger->GetRecord());
    EXPECT_TRUE(inHand.highlighted);
    EXPECT_FALSE(inHand.enabled);
    EXPECT_NE(inHand.detail.find("at its controls"), std::string::npos) << inHand.detail;

    // Only the one in hand: neither a machine of another kind nor another model of the same kind.
    for (const Ref<Machine>& machine : {truck, sameKind}) {
        const SelectionListEntry other = SelectionListEntry::FromMachine([] {}, *machine->GetRecord());
        EXPECT_FALSE(other.highlighted) << machine->GetRecord()->id;
        EXPECT_TRUE(other.enabled) << machine->GetRecord()->id;
        EXPECT_EQ(other.detail.find("controls"), std::string::npos) << other.detail;
    }
}

/// The economy's view of the fleet: one rented machine with a price.
class RentedFleet final : public IEconomyFleet {
public:
    // Id 27 is leased at a price of 100000; any other id gets a record with nothing but its id
    // filled in.
    EconomyMachineRecord GetMachineRecord(std::int32_t typeId) const override {
        EconomyMachineRecord record;
        record.typeId = typeId;
        if (typeId == 27) {
            record.price = 100000;
            record.state = MachineOwnership::Leased;
        }
        return record;
    }
    std::vector<EconomyMachineRecord> GetMachineRecords() const override { return {GetMachineRecord(27)}; }
    std::vector<EconomyMachineRecord> GetOwnedRecords() const override { return {GetMachineRecord(27)}; }
    std::vector<EconomyMachineRecord> GetDepotRecords() const override { return {}; }
};

TEST_F(FleetEntryTest, ARentedMachinesReturnIsPricedFromItsOwnTime) {
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    RunFrames();
    EconomyManager& economy = EconomyManager::Get();
    economy.SetFleet(std::make_shared<RentedFleet>());
    // The held times below are fractions of the elapsed time. If that were zero, both would be
    // zero and their prices could not differ.
    economy.SetProgress(0.5f);
    // Two models of one kind, held for different times: the return prices the one asked about.
    MachineRecord rented;
    rented.id = 27;
    rented.machineType = 9;
    rented.state = MachineRecord::kRented;
    rented.modelName = "Hauler";
    fleet->records.push_back(rented);
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    // The statistics are kept under a number that may be a machine's id or its type. The machine's
    // id, 27, gets three quarters of the elapsed time and its type, 9, one quarter, so looking up
    // the wrong one gives another price.
    profile.GetMachineTypeStats(27).timeOwned = economy.GetElapsed() * 0.75f;
    profile.GetMachineTypeStats(9).timeOwned = economy.GetElapsed() * 0.25f;
    // Builds the amount as the dialog is expected to print it: the leasing fee for the time held,
    // rounded to a whole number and formatted as red money. Under the default rounding mode
    // nearbyint takes halves to the even neighbour, so 2.5 becomes 2.
    const auto priced = [&](float held) {
        const float cost = std::nearbyint(economy.GetLeasingFeeForTime(27, held));
        return ValueTextFormatter::FormatNumber(static_cast<int>(cost), MoneyColor::Red, false, true);
    };
    const std::string own = priced(profile.GetMachineTypeStats(27).timeOwned);
    // Stops the test if both times give the same text, since finding it in the dialog would then
    // prove nothing.
    ASSERT_NE(own, priced(profile.GetMachineTypeStats(9).timeOwned)) << "the fixture's times must price apart";

    SelectionListEntry::ShowUseDialog(27, {});
    RunFrames(2);
    const DialogView& view = *PopupManager::Instance()->dialogView;
    ASSERT_TRUE(view.IsOpen());
    EXPECT_NE(view.Current().text.find(own), std::string::npos) << view.Current().text;
    // Named as the player knows it, and asked as the machine's own menu asks.
    EXPECT_NE(view.Current().text.find("DH18 Dunmere hauler"), std::string::npos) << view.Current().text;
    EXPECT_EQ(view.Current().text.find("Machine "), std::string::npos) << view.Current().text;
    EXPECT_EQ(view.Current().title, LocalizationManager::GetText(text::kMachineReturnTitle));
    // The economy is a shared instance, so its fleet and progress are put back for later tests.
    economy.SetFleet(nullptr);
    economy.SetProgress(0.0f);
}

TEST_F(FleetEntryTest, AMachineInUseIsSentToTheDepotWithTheQuestionOfItsCard) {
    // The list's own question said the machine left the yard, wherever it stood.
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    RunFrames();
    MachineRecord inUse;
    inUse.id = 27;
    // The state decides the question: the same call with a rented record asks about a return and
    // quotes a price, while this one asks about the depot with its text unchanged.
    inUse.state = MachineRecord::kInUse;
    fleet->records.push_back(inUse);

    SelectionListEntry::ShowUseDialog(27, {});
    RunFrames(2);
    const DialogView& view = *PopupManager::Instance()->dialogView;
    ASSERT_TRUE(view.IsOpen());
    EXPECT_EQ(view.Current().title, LocalizationManager::GetText(text::kMachineToDepotTitle));
    EXPECT_EQ(view.Current().text, LocalizationManager::GetText(text::kMachineToDepotText));
}

TEST(SelectionListEntry, IconsOfUnknownMachinesAndPlacesFallBack) {
    // 0 and 45 lie just outside the lowest and highest types tried here and share the fallback
    // icon 443; in the second loop the kinds -1 and 11 do the same with 73. The first element is
    // written as std::pair so that the list's type can be deduced; the plain braces after it then
    // convert to it.
    for (const auto& [type, icon] : {std::pair{1, 408}, {9, 437}, {44, 440}, {0, 443}, {45, 443}}) {
        EXPECT_EQ(static_cast<int>(SelectionListEntry::MachineIconId(type)), icon) << type;
    }
    for (const auto& [kind, icon] : {std::pair{0, 71}, {10, 80}, {-1, 73}, {11, 73}}) {
        EXPECT_EQ(static_cast<int>(SelectionListEntry::LocationIconId(kind)), icon) << kind;
    }
}

} // namespace
} // namespace sitework
