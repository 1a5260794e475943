/*
 * Checks what a cargo piece lists in its context menu and what the actions behind that menu do to
 * the load bed, the yard store, the money and the missions. The tests make pieces through the
 * shared manager, call the piece or the bed directly, and read the outcome from the instance, the
 * bed's cells or the menu list itself. Play state and player position are global to a test, so the
 * test class sets them up before any piece is made. Apart from the height in the deck test, places
 * on the bed are checked by cell, given as column, layer and row counted from the front.
 */
#include "cargo/hook/crane_hook.h"
#include "cargo_fixture.h"
#include "data/localization/localization.h"
#include "engine_api/objects/game_object.h"
#include "foundation/events/event_channel_registry.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/parts/fill_container.h"
#include "machines/tools/material_dump.h"
#include "texts/cargo.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>

namespace sitework::test {
namespace {

using State = CargoComponent::PhysicsState;

/// The player stands at the origin of a game in play, so that pieces near it are live with physics.
class CargoPieceMenuTest : public CargoTest {
protected:
    // Both settings have to be in place before the first piece is created, because the tests use a
    // piece's component straight after making it, and a piece has one only while it is live.
    CargoPieceMenuTest() {
        manager->referenceTransform = GameObject::Create("Player").GetTransform();
        GameFlags::Set(static_cast<std::int32_t>(GameFlag::InGame));
    }

    // CreateInstance hands back only the id, so the instance is looked up again by it. The result
    // is dereferenced unchecked, so the name has to be a cargo type the manager knows. The
    // material is a share of a full tank from 0 to 1, not an amount.
    CargoInstance& Piece(std::string_view name, const Vector3& at, float material = 0) {
        return *manager->FindPiece(
            manager->CreateInstance(std::string(name), {}, {}, {}, at, Quaternion::Identity(), material));
    }

    /// The listed entries by their button slot, each with its enabled flag.
    static std::map<std::int32_t, bool> Listed(CargoComponent& piece) {
        // A map would silently keep the first of two entries with the same slot, so the result of
        // emplace is checked. Indexing the returned map yields false for a slot that is not listed
        // as well as for a disabled one; a test that cares about the difference compares the whole
        // map or uses contains().
        std::map<std::int32_t, bool> listed;
        for (const ContextMenuEntry& entry : piece.GetContextEntries()) {
            EXPECT_TRUE(listed.emplace(entry.slot, entry.enabled).second) << "one entry to a slot: " << entry.slot;
        }
        return listed;
    }
};

// Slots: 0 right it up, 1 load onto the truck, 2 straps or the outlet, 3 store, 4 what is this, 6 hook, 7 scrap.
TEST_F(CargoPieceMenuTest, TheMenuOffersWhatThePieceCanDoWhereItIs) {
    // The whole map is compared, so this also proves that slot 2 is absent: the pallet is neither
    // on a bed nor on a hook.
    CargoInstance& pallet = Piece("BrickPallet", {0, 1, 0});
    CargoComponent& piece = *pallet.component;
    EXPECT_EQ(Listed(piece),
              (std::map<std::int32_t, bool>{{0, false}, {1, false}, {3, true}, {4, true}, {6, false}, {7, true}}))
        << "upright, loose, with no truck in hand and no hook near";

    // On its side, and marked for a mission.
    piece.GetTransform().SetRotation(Quaternion::Euler(0, 30, 90));
    // The flag is written straight into the record. The entries are worked out at each call, so
    // the list has to be taken again after the change.
    pallet.record.missionBound = true;
    std::map<std::int32_t, bool> listed = Listed(piece);
    EXPECT_TRUE(listed[0]) << "a tipped piece can be righted";
    EXPECT_FALSE(listed[3]) << "a mission piece cannot be stored";
    EXPECT_FALSE(listed[7]) << "nor scrapped";

    // A crane hook that targets the piece takes it with the hook entry.
    GameObject& crane = GameObject::Create("Hook");
    CraneHook& hook = crane.AddComponent<CraneHook>();
    // The candidate is set by hand, which spares the test from moving a crane over the piece. It
    // is held as the receiver interface, and FindHook has to get back from there to the very same
    // CraneHook.
    piece.receiverCandidate = Ref<ICargoReceiver>(static_cast<ICargoReceiver*>(&hook));
    EXPECT_EQ(piece.FindHook().Get(), &hook);
    EXPECT_TRUE(Listed(piece)[6]);
}

TEST_F(CargoPieceMenuTest, AHookedPieceWithAnOutletOffersItInPlaceOfTheStraps) {
    CargoHolder& bed = SpawnBed(1, 1, 1);
    ASSERT_TRUE(bed.AddCargo(*manager->FindDefinition("OilBarrel")));
    CargoComponent& loaded = *bed.GetLoadedPieces()[0];
    EXPECT_TRUE(Listed(loaded).contains(2)) << "a piece on a load bed offers its straps";
    for (const ContextMenuEntry& entry : loaded.GetContextEntries()) {
        if (entry.slot == 2) {
            EXPECT_EQ(entry.iconId, IconId::Straps) << "the straps' own picture, not the parking zone's";
        }
    }

    // The tap is hung under the drum before Init runs, as the part is expected to be known right
    // after it. It is also inactive by then, so a search that visits only active children would
    // fail here.
    CargoComponent& drum = *Piece("OilBarrel", {3, 1, 0}).component;
    GameObject& tap = GameObject::Create("Tap");
    tap.GetTransform().SetParent(drum.GetTransform(), false);
    tap.AddComponent<MaterialDump>();
    tap.SetActive(false);
    drum.Init();
    ASSERT_TRUE(drum.HasAttachmentPart()) << "found on a child that is switched off";
    EXPECT_FALSE(Listed(drum).contains(2)) << "only while it hangs on a hook";
    drum.instance->SetHooked(true);
    EXPECT_TRUE(Listed(drum)[2]);
}

// Distances from the given centre decide: 5 m and 24 m are within the 25 m, 30 m is not. The
// hooked pallet is only 5 m off, so nothing but its hook keeps it out.
TEST_F(CargoPieceMenuTest, LoadingAllNearPiecesStrapsOffOnceAndTakesEveryLoosePieceWithinReach) {
    CargoHolder& bed = SpawnBed(2, 1, 2);
    ASSERT_TRUE(bed.AddCargo(*manager->FindDefinition("BrickPallet")));
    // Strapped down before the call, with two loose pieces to come. Were the straps toggled once
    // for each piece, they would go off and on again and the bed would end up active, which the
    // check for an inactive bed would catch.
    bed.ToggleActive();
    ASSERT_TRUE(bed.IsActive());
    CargoInstance& near = Piece("OilBarrel", {5, 1, 0});
    CargoInstance& edge = Piece("SackPallet", {0, 1, 24});
    CargoInstance& far = Piece("OilBarrel", {30, 1, 0});
    CargoInstance& hooked = Piece("BlockPallet", {0, 1, -5});
    hooked.SetHooked(true);
    // The far drum has a live body like the near ones, so distance alone explains why it is left
    // out.
    ASSERT_EQ(far.component->GetPhysicsState(), State::Dynamic);

    CargoComponent::LoadAllNear(bed, Vector3::Zero());
    EXPECT_FALSE(bed.IsActive()) << "the straps came off, and were not put back on by a second toggle";
    EXPECT_TRUE(near.IsLoaded());
    EXPECT_TRUE(edge.IsLoaded());
    EXPECT_FALSE(far.IsLoaded()) << "beyond 25 m";
    EXPECT_FALSE(hooked.IsLoaded()) << "a piece on a hook stays there";
    EXPECT_EQ(bed.GetLoadedPieces().size(), 3u);
}

TEST_F(CargoPieceMenuTest, LoadingAllSetsEachPieceAtAPlaceOfItsOwnOnTheDeckBeforeASecondLayer) {
    // The flatbed's deck is two columns of four rows, two layers high; the pallets lie behind its left rear corner,
    // where the cell on top of the first one loaded is nearer to the last than any free place on the deck.
    CargoHolder& bed = SpawnTruck();
    const Vector3 truck = bed.GetMachine().GetPosition();
    // All three pallets lie about 6 to 7.5 m from the truck, well within reach, so the test turns
    // on the choice of cell alone.
    CargoInstance& first = Piece("BrickPallet", truck + Vector3(0.6f, 0, -6));
    CargoInstance& second = Piece("BrickPallet", truck + Vector3(0.6f, 0, -7.5f));
    CargoInstance& third = Piece("BrickPallet", truck + Vector3(-1.5f, 0, -6.5f));
    CargoComponent::LoadAllNear(bed, truck);
    ASSERT_EQ(bed.GetLoadedPieces().size(), 3u);
    EXPECT_EQ(bed.GetCell({0, 0, 0}).cargo, first.component) << "the front row first";
    EXPECT_EQ(bed.GetCell({1, 0, 0}).cargo, second.component);
    EXPECT_EQ(bed.GetCell({0, 0, 1}).cargo, third.component) << "on the deck, not on top of another pallet";
    // The whole upper layer is scanned, so a pallet put on top of another is caught in whichever
    // column or row it landed.
    for (int z = 0; z < bed.sizeZ; ++z) {
        for (int x = 0; x < bed.sizeX; ++x) {
            EXPECT_FALSE(bed.GetCell({x, 1, z}).occupied) << x << ", " << z;
        }
    }
    // The first pallet serves as the measure of the deck's height. That works because the third is
    // of the same type, so equal heights mean an equal footing.
    const float deck = first.component->GetTransform().Position().y;
    EXPECT_FLOAT_EQ(third.component->GetTransform().Position().y, deck) << "it stands on the deck";
}

TEST_F(CargoPieceMenuTest, APieceIsLoadedOntoTheTruckInHandOnlyFromWithinItsReach) {
    const Ref<FleetManager> fleet = Spawn("FleetManager: {}").GetComponent<FleetManager>();
    CargoHolder& bed = SpawnTruck();
    // The load entry depends on the machine in hand, so this has to come before the menus are
    // read; with none in hand slot 1 is listed but disabled.
    fleet->SetCurrentMachine(bed.GetMachineRef());
    const Vector3 truck = bed.GetMachine().GetPosition();
    CargoInstance& beside = Piece("SackPallet", truck + Vector3(0, 0, 24));
    CargoInstance& across = Piece("OilBarrel", truck + Vector3(60, 0, 0));
    EXPECT_TRUE(Listed(*beside.component)[1]);
    EXPECT_FALSE(Listed(*across.component)[1]) << "the truck is out of its reach";

    // Called directly, past the disabled entry, to show that the action checks the reach itself
    // and does not rely on the menu.
    across.component->LoadIntoCurrentMachine();
    EXPECT_FALSE(across.IsLoaded()) << "a piece well beyond the truck stays where it is";
    EXPECT_EQ(across.component->GetTransform().Position(), truck + Vector3(60, 0, 0));
    beside.component->LoadIntoCurrentMachine();
    EXPECT_TRUE(beside.IsLoaded());
    EXPECT_EQ(bed.GetLoadedPieces().size(), 1u);
}

TEST_F(CargoPieceMenuTest, APieceGoesToTheNearestPlaceWhereItWholeFitsOrThePlayerIsToldThereIsNone) {
    // Two columns of three cells, the bed at the origin; the load entry asks the bed first, then loads.
    CargoHolder& bed = SpawnBed(2, 1, 3);
    // The answer comes from IsLoaded, not from CanAccept, so true means that the piece really
    // ended up on the bed.
    const auto load = [&bed](CargoInstance& piece) {
        if (bed.CanAccept(*piece.component)) {
            bed.PlacePiece(*piece.component);
        }
        return piece.IsLoaded();
    };
    // An empty queue gives an empty string, so comparing with the expected text also works when no
    // toast was shown.
    const auto lastToast = [] {
        const std::vector<ToastData>& toasts = PopupManager::Instance()->toastView->Queue();
        return toasts.empty() ? std::string() : toasts.back().text;
    };
    // Rows are 1.3 m deep and run backwards from the front edge: row 0 is centred at z = -0.65 and
    // row 1 at -0.65 - 1.3 = -1.95, where the pallet is aimed. The left column is centred at x =
    // -0.6.
    const Vector3 leftFront{-0.6f, 0, -0.65f};
    CargoInstance& pallet = Piece("BrickPallet", {-0.6f, 0, -1.95f});
    ASSERT_TRUE(load(pallet));
    EXPECT_EQ(bed.GetCell({0, 0, 1}).cargo, pallet.component) << "where it was aimed";

    // Aimed at the left front cell, whose neighbour behind is taken: the bundle lies in the right column.
    CargoInstance& first = Piece("PipeBundle", leftFront);
    ASSERT_TRUE(load(first));
    EXPECT_EQ(bed.GetCell({1, 0, 0}).cargo, first.component);
    EXPECT_EQ(bed.GetCell({1, 0, 1}).cargo, first.component);
    EXPECT_NE(lastToast(), Localization::GetText(text::kCargoNoRoomOnDeck));

    // Two single cells are left, apart: the second bundle stays where it lies, and the player is told why.
    CargoInstance& second = Piece("PipeBundle", leftFront);
    // Taken so far are {0,0,1} by the pallet and {1,0,0} with {1,0,1} by the first bundle. In the
    // left column {0,0,0} and {0,0,2} are free but parted by the pallet, and in the right one only
    // {1,0,2} is left, so no two cells in a row along the bed remain.
    EXPECT_FALSE(load(second));
    EXPECT_EQ(second.component->GetTransform().Position(), leftFront);
    EXPECT_EQ(lastToast(), Localization::GetText(text::kCargoNoRoomOnDeck));
    EXPECT_EQ(bed.GetLoadedPieces().size(), 2u);
}

TEST_F(CargoPieceMenuTest, ATankKeepsItsLevelAndIsPaidForWhenStored) {
    CargoInstance& tank = Piece("TankPallet", {2, 1, 0}, 0.6f);
    ASSERT_TRUE(tank.component->HasMaterial());
    EXPECT_FLOAT_EQ(tank.component->GetMaterialAmount(), 0.6f) << "the saved level is poured back in";
    tank.component->SetMaterialAmount(1.7f);
    EXPECT_FLOAT_EQ(tank.component->GetMaterialAmount(), 1.0f) << "never above full";
    EXPECT_FLOAT_EQ(tank.component->Snapshot(true).materialAmount, 1.0f);
    EXPECT_FLOAT_EQ(Piece("BrickPallet", {4, 1, 0}).component->GetMaterialAmount(), 0.0f);

    tank.component->SetMaterialAmount(0.5f);
    // The level is a share, so it is multiplied by the capacity to get units; a half-full tank
    // with room for 2 units would hold 1 and bring in 500. Content and money are both read before
    // StoreAction, which takes the piece out of the yard. A content of zero would make the payment
    // check prove nothing.
    const float content = 0.5f * tank.component->GetMaterialContainer()->GetCapacity();
    ASSERT_GT(content, 0.0f);
    const std::int32_t before = Profile().GetMoney();
    tank.component->StoreAction();
    EXPECT_EQ(Profile().GetMoney(), before + static_cast<std::int32_t>(std::lround(content * 500))) << "500 a unit";
    EXPECT_EQ(manager->CountCargo("TankPallet", true), 1);
}

TEST_F(CargoPieceMenuTest, ATanksTapLetsOutItsOwnTankIntoTheFillerBelow) {
    CargoInstance& tank = Piece("TankPallet", {2, 1, 0}, 1.0f);
    ASSERT_TRUE(tank.component->HasAttachmentPart()) << "the pallet tank has its tap";
    GameObject& filler = GameObject::Create("Filler");
    FillContainer& fuel = filler.AddComponent<FillContainer>();
    fuel.baseCapacity = 0.08f;
    fuel.Setup();
    // Not yet part of any machine: the tap still knows the tank it drains, and never the store of a crane it joins.
    const double taken = tank.component->GetAttachmentPart()->DeliverToTank(fuel);
    // Without this check a tap that delivers nothing would satisfy both comparisons below.
    ASSERT_GT(taken, 0.0);
    EXPECT_NEAR(fuel.GetAmount(), taken, 1e-5);
    // The filler counts in units and the tank's level is a share, so the amount taken is divided
    // by the tank's capacity before it is subtracted from the full level of 1.
    EXPECT_NEAR(tank.component->GetMaterialAmount(),
                1.0f - static_cast<float>(taken) / tank.component->GetMaterialContainer()->GetCapacity(), 1e-5);
}

struct ActionListener : Trackable {
    std::vector<GameplayActionArgs> heard;
    void Hear(const GameplayActionArgs& args) { heard.push_back(args); }
};

TEST_F(CargoPieceMenuTest, UsingAnEntryTellsTheMissionsWhichPieceItWas) {
    CargoComponent& piece = *Piece("SackPallet", {1, 1, 0}).component;
    ActionListener listener;
    // The channel is static and outlives the test, while the listener is local. It is taken off
    // again before the first ASSERT, since a failing ASSERT returns at once and would leave the
    // channel pointing to a dead object.
    EventChannelRegistry::GameplayAction += {&listener, &ActionListener::Hear};
    piece.OnContextActionUsed(8);
    EventChannelRegistry::GameplayAction -= {&listener, &ActionListener::Hear};
    const std::vector<GameplayActionArgs>& heard = listener.heard;
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].label, "SackPallet");
    EXPECT_EQ(heard[0].code, 8);
    EXPECT_EQ(heard[0].kind, 99);
    EXPECT_EQ(heard[0].value, 0);
}

TEST_F(CargoPieceMenuTest, PiecesAreFoundByPlaceAndByMissionStep) {
    const CargoInstance& a = Piece("OilBarrel", {1, 1, 0});
    Piece("OilBarrel", {40, 1, 0});
    const std::string marked =
        manager->CreateInstance("OilBarrel", {}, "step-2", "quarry", {2, 1, 0}, Quaternion::Identity(), 0);
    manager->CreateInstance("OilBarrel", {}, "step-3", "quarry", {3, 1, 0}, Quaternion::Identity(), 0);
    // Drums at 1, 2 and 3 m are found and the one at 40 m is not. Being bound to a mission step
    // does not keep a piece out of this search.
    const std::vector<Ref<CargoInstance>> near = manager->FindPiecesNear(Vector3::Zero(), 10);
    ASSERT_EQ(near.size(), 3u);
    EXPECT_EQ(near[0].Get(), &a) << "in the order they were made";
    // Both the step and the place have to match: the piece of step-3 in the same quarry is left
    // out, and step-2 with another place finds nothing.
    EXPECT_THAT(manager->GetPieceIdsForStep("step-2", "quarry"), testing::ElementsAre(marked));
    EXPECT_TRUE(manager->GetPieceIdsForStep("step-2", "harbour").empty());
}

} // namespace
} // namespace sitework::test
