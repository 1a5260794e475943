/*
 * Checks which entries a machine hands to the context menu, in which slots and order, and what
 * using an entry does. Tests spawn a machine from prefab text, mostly activate it and let two
 * frames pass, then find an entry by its localized label and run its action. The later tests use a
 * fixture that adds popups, the perk flag and a balance of 100000: there an action opens a dialog,
 * and money, ledger and fill levels are compared after the answer. The perk flag and the unit
 * system are global, so they are put back after use.
 */
#include "career/finance/economy_manager.h"
#include "career/finance/finance_ledger.h"
#include "career/finance/money_rounding.h"
#include "career/perks/perk_modifiers.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/trackable.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/raycast_hit.h"
#include "engine_api/resources/resources.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/interface_events.h"
#include "ground/containers/material_container.h"
#include "machines/actions/machine_context_actions.h"
#include "machines/actions/supply_offer.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/machine_fixture.h"
#include "machines/parts/fill_container.h"
#include "machines/parts/switch_group.h"
#include "machines/tools/ground_smoother.h"
#include "machines/tools/material_dump.h"
#include "texts/digging.h"
#include "texts/machines.h"
#include "ui/context_menu/context_menu.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace sitework::test {
namespace {

using ::testing::ElementsAre;

class MachineContextActionsTest : public MachineTest {
protected:
    // The result is dereferenced unchecked, so the machine's prefab must carry a
    // MachineContextActions on itself or below.
    static MachineContextActions& Actions(Machine& machine) {
        return *machine.GetGameObject().GetComponentInChildren<MachineContextActions>();
    }
    /// The entry handed out now with the text as its label, or none.
    static const ContextMenuEntry* Entry(MachineContextActions& actions, TextId label) {
        // The text is resolved at each lookup, so it matches labels built in the same language.
        // The first match wins.
        const std::string text = Localization::GetText(label);
        for (const ContextMenuEntry& entry : actions.GetContextEntries()) {
            if (entry.label == text) {
                return &entry;
            }
        }
        return nullptr;
    }
    /// The slots of what the menu offers now, in the order handed out.
    static std::vector<int> Slots(MachineContextActions& actions) {
        std::vector<int> slots;
        for (const ContextMenuEntry& entry : actions.GetContextEntries()) {
            slots.push_back(entry.slot);
        }
        return slots;
    }
};

TEST_F(MachineContextActionsTest, TheControlledTruckOffersRecoverCouplingLightsSendAwayAndItsIndicators) {
    // TestFleet looks records up by id in this catalogue, so the record goes in before the truck
    // is spawned; without it a look-up of id 1 yields an empty reference.
    fleet->catalogue.push_back({});
    fleet->catalogue.back().id = 1;
    fleet->catalogue.back().modelName = "Flatbed";
    Machine& truck = SpawnMachine("name: Truck\nprefab: machines/flatbed_truck\n");
    truck.GetRecord()->state = MachineRecord::kInUse;
    auto& actions = *truck.GetGameObject().GetComponentInChildren<MachineContextActions>();
    EXPECT_EQ(actions.GetContextCaption(), "FT3 Carrow flatbed truck") << "the model as the player reads it";
    EXPECT_FALSE(actions.GetContextColliders().empty()) << "a touch on the truck finds it";

    // Not in the player's hands: take it over, or send it to the depot.
    EXPECT_THAT(Slots(actions), ElementsAre(0, 1, 7));
    // The label is compared with a plain English word, so this line needs the English texts.
    EXPECT_NE(actions.GetContextEntries().front().label.find("Drive"), std::string::npos);

    truck.Activate();
    RunFrames(2);
    // Recover, couple at the hitch, lights, beacons, to the depot, and the indicators last; an empty bed has
    // nothing to strap down and no on-site service without its perk.
    EXPECT_THAT(Slots(actions), ElementsAre(4, 2, 6, 3, 1, 7));
    // The indexes below follow the order just checked, not the slot numbers: index 1 is slot 2,
    // the hitch, and index 4 is slot 1, the depot.
    const auto& entries = actions.GetContextEntries();
    EXPECT_TRUE(
        std::all_of(entries.begin(), entries.end(), [](const ContextMenuEntry& e) { return !e.label.empty(); }));
    EXPECT_TRUE(entries[1].enabled) << "a hitch at rest may couple";

    // A rented machine is sent back, not to the depot.
    const std::string toDepot = entries[4].label;
    // The label is held as a string copy, because the next call may refill the list that `entries`
    // refers to. Only the record's state changes here; the entry must keep its index and take
    // another text.
    truck.GetRecord()->state = MachineRecord::kRented;
    EXPECT_NE(actions.GetContextEntries()[4].label, toDepot);
}

TEST_F(MachineContextActionsTest, ARayFromAboveFindsTheTruckForTheMenu) {
    Machine& truck = SpawnMachine("name: Truck\nprefab: machines/flatbed_truck\n");
    // The physics steps come before the ray, so that the freshly spawned colliders are in place to
    // be hit.
    RunFixedSteps(2);
    std::array<RaycastHit, 8> hits;
    // The ray starts 20 above the body and is 80 long, so it reaches 60 below the body's position.
    const Vector3 top = truck.GetBodyTransform().Position() + Vector3{0, 20, 0};
    const auto found = Physics::RaycastNonAlloc(Ray{top, Vector3::Down()}, hits, 80.0f, {LayerMask::All()});
    ASSERT_FALSE(found.empty());
    // The colliders are passed on in the order in which the ray call returned them, with no
    // sorting by distance. The buffer has room for eight hits.
    std::vector<Ref<Collider>> colliders;
    for (const RaycastHit& hit : found) {
        colliders.push_back(hit.collider);
    }
    EXPECT_TRUE(ContextMenu::PickProvider(colliders)) << found.size() << " hits";
}

TEST_F(MachineContextActionsTest, ALowLoaderOffersNoDriveAndNoLightsOfItsOwn) {
    Machine& trailer = SpawnMachine("name: Trailer\nprefab: machines/low_loader\n");
    trailer.GetRecord()->state = MachineRecord::kInUse;
    // The trailer is not activated, just as the truck at the start of the first test, which did
    // offer slot 0 in that situation.
    auto& actions = *trailer.GetGameObject().GetComponentInChildren<MachineContextActions>();
    const auto& entries = actions.GetContextEntries();
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [](const ContextMenuEntry& e) { return e.slot == 0; }))
        << "nobody drives a trailer";
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [](const ContextMenuEntry& e) { return e.slot == 6; }));
}

TEST_F(MachineContextActionsTest, ToolsOutletsAndOwnActionsOfferTheirEntriesInTheirSlots) {
    // One machine, the state to put it in, and the entry expected there. The yaml also serves as
    // the trace text, so a failure shows which machine it belongs to.
    struct Case {
        const char* yaml;
        int state;
        TextId label;
        int slot;
        int icon;
    };
    // The flatbed gets a toggle part added to its Body by override, and the expected icon 188 is
    // the iconId given in that text.
    const Case cases[] = {
        {"name: Roller\nprefab: machines/road_roller\n", Machine::kDriving, text::kMachineToolToggle, 2, 144},
        {"name: Tipper\nprefab: machines/tipper_truck\n", Machine::kWorking, text::kMachineDump, 2, 145},
        {R"(name: Truck
prefab: machines/flatbed_truck
overrides:
  Body:
    children:
      - {name: Ramps, PartToggleAction: {stateMask: 6, id: 40, labelTextId: 174, iconId: 188}}
)",
         Machine::kDriving, text::kSupportsDeployed, 3, 188},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaml);
        Machine& machine = SpawnMachine(c.yaml);
        machine.Activate();
        RunFrames(2);
        // The state is set once activation has had its frames, so that it is the last change
        // before the entries are read.
        machine.SetState(c.state);
        RunFrames(2);
        MachineContextActions& actions = Actions(machine);
        const ContextMenuEntry* entry = Entry(actions, c.label);
        // A missing entry ends the whole test, so the cases after it do not run.
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->slot, c.slot);
        EXPECT_EQ(static_cast<int>(entry->iconId), c.icon);
        EXPECT_TRUE(entry->enabled);
        // Machines of earlier cases stay spawned, so each is let go before the next one is
        // activated.
        machine.Deactivate();
        RunFrames(2);
        EXPECT_FALSE(Entry(actions, c.label)) << "only the machine in hand offers its tools";
    }
}

// Keeps copies of the arguments, so that they can be compared after the event is over.
struct ActionListener : Trackable {
    std::vector<GameplayActionArgs> heard;
    void Hear(const GameplayActionArgs& args) { heard.push_back(args); }
};

/// The mixer's Chute entry, guided by a job: its use is told to the missions with the guide's mask as the code and
/// the machine's fleet id as the kind, which is what an action goal compares.
TEST_F(MachineContextActionsTest, AGuidedEntrysUseTellsTheMissionsTheMaskAndTheMachine) {
    Machine& mixer = SpawnMachine("name: Mixer\nprefab: machines/concrete_mixer\n");
    mixer.Activate();
    RunFrames(2);
    mixer.SetState(Machine::kWorking);
    RunFrames(2);
    MachineContextActions& actions = Actions(mixer);
    const ContextMenuEntry* chute = Entry(actions, TextId{4010});
    ASSERT_TRUE(chute);
    EXPECT_EQ(chute->slot, 3) << "the own action's slot, bit 8 of a guide's mask";
    ActionListener listener;
    EventChannelRegistry::GameplayAction += {&listener, &ActionListener::Hear};
    // The 8 is 1 << 3, the bit for the slot 3 checked above.
    actions.OnContextActionUsed(kContextMachine | 8);
    // Unsubscribed before the assertion below: a failed ASSERT leaves the function at once, and
    // the channel would keep a pointer to a listener that no longer exists.
    EventChannelRegistry::GameplayAction -= {&listener, &ActionListener::Hear};
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].code, kContextMachine | 8);
    EXPECT_EQ(listener.heard[0].kind, 11);
}

TEST_F(MachineContextActionsTest, TheRollersEntrySwitchesItsSmootherAndTheTippersOutletWaitsForWorkMode) {
    Machine& roller = SpawnMachine("name: Roller\nprefab: machines/road_roller\n");
    roller.Activate();
    RunFrames(2);
    auto& smoother = *roller.GetGameObject().GetComponentInChildren<GroundSmoother>();
    // The test does not care whether the smoother starts on or off, only that the action flips it.
    const bool before = smoother.IsActive();
    Entry(Actions(roller), text::kMachineToolToggle)->action();
    EXPECT_NE(smoother.IsActive(), before);
    roller.Deactivate();

    Machine& tipper = SpawnMachine("name: Tipper\nprefab: machines/tipper_truck\n");
    tipper.Activate();
    RunFrames(2);
    // The tipper was activated but not set to kWorking, the state in which the table above finds
    // this same entry in slot 2.
    EXPECT_FALSE(Entry(Actions(tipper), text::kMachineDump)) << "the outlet pours only at work";
}

TEST_F(MachineContextActionsTest, AnOutletWithTwoPlacesOffersToSwitchBetweenThem) {
    // The machine is built without a prefab. Its MaterialDump names the SwitchGroup on its own
    // object with `.` and its two places by relative path; having both places is what calls for
    // the switch entry.
    Machine& spreader = SpawnMachine(R"(name: Spreader
InertiaTunedMachine: {machineKind: 8, mainPart: Body, boundsCollider: Body/Bounds, allowedStates: 6}
MachineContextActions: {stateMask: 7}
children:
  - name: Body
    Rigidbody: {mass: 40, isKinematic: true}
    MachineComponent: {stateMask: 6, id: 1, order: 0}
    children:
      - {name: Bounds, layer: 17, BoxCollider: {size: [1, 1, 1], isTrigger: true}}
      - {name: Store, FillContainer: {stateMask: 6, id: 2, baseCapacity: 10, fillLevel: 1}}
      - {name: Left}
      - {name: Right}
      - name: Outlet
        SwitchGroup: {objects: [../Left], activeInState1: [true]}
        MaterialDump: {stateMask: 6, id: 3, switchGroup: ., outlet0: ../Left, outlet1: ../Right}
)");
    spreader.Activate();
    RunFrames(2);
    auto& group = *spreader.GetGameObject().GetComponentInChildren<SwitchGroup>(); // the outlet sits at a place
    const ContextMenuEntry* entry = Entry(Actions(spreader), text::kSwitchOutlet);
    ASSERT_TRUE(entry);
    // Switching sits in slot 3, apart from pouring, which the tipper offers in slot 2.
    EXPECT_EQ(entry->slot, 3);
    const bool before = group.state;
    entry->action();
    EXPECT_NE(group.state, before);
}

/// The perk that lets the menu refill, refuel and sell on site, over a game's popups and a company with money.
class OnSiteServiceTest : public MachineContextActionsTest {
protected:
    OnSiteServiceTest() {
        // The popups are spawned and given a frame before any test reaches for
        // PopupManager::Instance().
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        RunFrames();
        PerkModifiers::Get().SetActionMenuFlag(true);
        SetMoney(100000);
    }
    // The modifiers are shared by the whole process, so the flag set here would otherwise carry
    // over into the next test.
    ~OnSiteServiceTest() override { PerkModifiers::Reset(); }

    static GameState& Profile() { return SaveSlotManager::GetCurrentGameState(); }
    // Reaches the wanted balance by adding the difference: from 30000 to 100000 it adds 70000, and
    // a lower target adds a negative amount.
    static void SetMoney(std::int32_t money) { Profile().AddMoney(money - Profile().GetMoney()); }
    // Sums the signed amounts of one category over the whole ledger: costs count negative, sales
    // positive, and without a matching entry the result is 0.
    static std::int32_t Booked(LedgerCategory category) {
        std::int32_t total = 0;
        for (const LedgerEntry& entry : Profile().GetData().GetLedger().GetEntries()) {
            total += entry.GetCategory() == category ? entry.GetAmount() : 0;
        }
        return total;
    }
    /// The dialog that the entry opened, shown; none when it opened nothing.
    const DialogData* Use(MachineContextActions& actions, TextId label) {
        const ContextMenuEntry* entry = Entry(actions, label);
        // ASSERT_TRUE needs a function that returns void, so the failure is recorded here and the
        // null pointer is returned by hand.
        EXPECT_TRUE(entry);
        if (!entry) {
            return nullptr;
        }
        entry->action();
        RunFrames(2);
        const DialogView& view = *PopupManager::Instance()->dialogView;
        // The pointer leads to the view's current dialog, so its text must be read before another
        // dialog is opened.
        return view.IsOpen() ? &view.Current() : nullptr;
    }
    /// Yes, and the dialog's fade out, after which the answer runs.
    void Answer() {
        PopupManager::Instance()->dialogView->OnConfirmClicked();
        RunSeconds(0.5);
    }

    /// A flatbed whose own fuel tank holds that many cubic metres before perks.
    Machine& TruckWithTank(float level, float capacity = 100) {
        // Doubled braces come out of fmt as single ones. The arguments go in as capacity, then
        // level, the reverse of the parameter order.
        Machine& truck = SpawnMachine(fmt::format(R"(name: Truck
prefab: machines/flatbed_truck
overrides:
  Body/Fuel Tank: {{FillContainer: {{baseCapacity: {}, fillLevel: {}}}}}
)",
                                                  capacity, level));
        truck.Activate();
        RunFrames(2);
        return truck;
    }
};

TEST_F(OnSiteServiceTest, RefuelingPricesWhatIsMissingAndChargesOnlyOnYes) {
    Machine& truck = TruckWithTank(0.5f);
    auto& tank = *truck.GetGameObject().GetComponentInChildren<FillContainer>();
    // The tank's capacity already includes the perk factor. With the factor 0.8 that the next
    // test's numbers give (0.25 / 0.3125), a base of 100 holds 80, so 40 is missing, at a price of
    // 20000 and shown as 40000 L.
    const float missing = 0.5f * tank.GetCapacity();
    const std::int32_t price = RoundMoney(missing * 500.0f);
    const std::int32_t units = GameOptions::GetUnitSystem();
    // Unit system 0 is needed only while the dialog's text is built. It is restored before the
    // first ASSERT, so a failure cannot leave it changed for other tests.
    GameOptions::SetUnitSystem(0);
    const DialogData* dialog = Use(Actions(truck), text::kMachineRefill);
    GameOptions::SetUnitSystem(units);
    ASSERT_TRUE(dialog);
    EXPECT_NE(dialog->text.find(ValueTextFormatter::FormatNumber(price, MoneyColor::None, true, true)),
              std::string::npos)
        << dialog->text;
    EXPECT_NE(dialog->text.find(fmt::format("{:.0f} L of fuel", missing * 1000.0f)), std::string::npos)
        << "in litres: " << dialog->text;
    EXPECT_EQ(Profile().GetMoney(), 100000) << "nothing is paid before the answer";
    Answer();
    EXPECT_EQ(Profile().GetMoney(), 100000 - price);
    EXPECT_EQ(Booked(LedgerCategory::Supplies), -price);
    EXPECT_FLOAT_EQ(tank.GetFillLevel(), 1.0f);

    // A full tank asks nothing; a company short of the price is told so and keeps its money.
    EXPECT_FALSE(Use(Actions(truck), text::kMachineRefill));
    // At 0.96 the tank counts as full enough and no dialog opens. Use still expects the entry
    // itself to be in the menu.
    tank.SetFillLevel(0.96f);
    EXPECT_FALSE(Use(Actions(truck), text::kMachineRefill));
    tank.SetFillLevel(0.5f);
    // The level is back at one half, so the price worked out above applies again, and the company
    // is short of it by one.
    SetMoney(price - 1);
    dialog = Use(Actions(truck), text::kMachineRefill);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->kind, DialogKind::OneButton);
    EXPECT_EQ(Profile().GetMoney(), price - 1);
}

TEST_F(OnSiteServiceTest, AFuelPriceOnAHalfIsRoundedToEvenAndChargedAsShown) {
    // Half of a tank of 0.3125 m³, 0.25 after the capacity factor, at 500 a cubic metre: 62.5, which is 62 as every
    // payment rounds.
    Machine& truck = TruckWithTank(0.5f, 0.3125f);
    const DialogData* dialog = Use(Actions(truck), text::kMachineRefill);
    ASSERT_TRUE(dialog);
    // Rounding a half upward would give 63 here, so this value tells the two ways of rounding
    // apart.
    EXPECT_NE(dialog->text.find(ValueTextFormatter::FormatNumber(62, MoneyColor::None, true, true)), std::string::npos)
        << dialog->text;
    Answer();
    EXPECT_EQ(Profile().GetMoney(), 100000 - 62);
    EXPECT_EQ(Booked(LedgerCategory::Supplies), -62);
}

TEST_F(OnSiteServiceTest, ALoadIsSoldFromTheMenuOnlyOutOfASingleBed) {
    Machine& tipper = SpawnMachine("name: Tipper\nprefab: machines/tipper_truck\n");
    tipper.Activate();
    RunFrames(2);
    auto& bed = *tipper.GetGameObject().GetComponentInChildren<MaterialContainer>();
    // With the perk an empty bed keeps its entry, greyed out.
    EXPECT_FALSE(Entry(Actions(tipper), text::kMachineSellLoad)->enabled) << "an empty bed has nothing to sell";
    bed.SetFillRatio(0.5f);
    // A MaterialContainer's capacity does not include the perk factor, unlike the fuel tank's, so
    // it is multiplied in here.
    const float amount = 0.5f * bed.GetCapacity() * PerkModifiers::Get().GetCapacityFactor();
    // Valued before the sale, because the answer empties the bed.
    const std::int32_t value = RoundMoney(EconomyManager::Get().GetMaterialSalePrice(bed.GetLoadState(), amount).value);
    // With a value of 0 the balance check below would hold even if nothing had been sold.
    ASSERT_GT(value, 0);
    ASSERT_TRUE(Entry(Actions(tipper), text::kMachineSellLoad)->enabled);
    const std::int32_t units = GameOptions::GetUnitSystem();
    GameOptions::SetUnitSystem(0);
    const DialogData* dialog = Use(Actions(tipper), text::kMachineSellLoad);
    // Formatted while the metric setting still holds, so that it matches the dialog's text.
    const std::string metric = SupplyOffer::AmountText(amount, bed.GetLoadState());
    GameOptions::SetUnitSystem(units);
    ASSERT_TRUE(dialog);
    EXPECT_THAT(dialog->text, ::testing::StartsWith("Sell " + metric + " of "));
    EXPECT_THAT(dialog->text, ::testing::HasSubstr(" m³ of ")) << "the load by its volume";
    Answer();
    EXPECT_EQ(Profile().GetMoney(), 100000 + value);
    EXPECT_EQ(Booked(LedgerCategory::MaterialSale), value);
    EXPECT_FLOAT_EQ(bed.GetFillRatio(), 0.0f);

    // No frame runs between the change of flag and the lookup, so the entries must follow the flag
    // when they are asked for.
    PerkModifiers::Get().SetActionMenuFlag(false);
    EXPECT_FALSE(Entry(Actions(tipper), text::kMachineSellLoad)) << "without the perk the menu sells nothing";
}

TEST_F(OnSiteServiceTest, AMachineWhoseBedsFillAsOneIsRefilledInsteadOfSellingItsLoad) {
    // The added group lists just the one bed, and that is enough for the machine to count as one
    // whose beds fill together.
    Machine& tipper = SpawnMachine(R"(name: Tipper
prefab: machines/tipper_truck
overrides:
  Body:
    children:
      - {name: Beds, MaterialContainerGroup: {stateMask: 7, id: 42, containers: ["../Tipping Body"]}}
)");
    tipper.Activate();
    RunFrames(2);
    auto& bed = *tipper.GetGameObject().GetComponentInChildren<MaterialContainer>();
    bed.SetFillRatio(0.5f);
    EXPECT_FALSE(Entry(Actions(tipper), text::kMachineSellLoad));
    // Half the bed is missing, priced at 1500 per cubic metre. A bed of 10 with a factor of 0.8
    // would lack 4 and cost 6000.
    const float missing = 0.5f * PerkModifiers::Get().GetCapacityFactor() * bed.GetCapacity();
    const std::int32_t price = RoundMoney(missing * 1500.0f);
    ASSERT_TRUE(Use(Actions(tipper), text::kMachineRefill));
    Answer();
    EXPECT_EQ(Profile().GetMoney(), 100000 - price);
    EXPECT_NEAR(bed.GetFillRatio(), 1.0f, 1e-3f);
    EXPECT_FALSE(Entry(Actions(tipper), text::kMachineRefill)->enabled) << "full beds need no refill";
}

} // namespace
} // namespace sitework::test
