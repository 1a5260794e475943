/*
 * Moves cargo pieces between the world and what can hold them: a truck's forks and a slot rack
 * that is itself a piece. The tests call the trigger handlers, ToggleAttach and Place directly
 * instead of driving bodies together. For the forks, a trigger offers a candidate, ToggleAttach
 * takes it, and a later toggle releases it through the drop gate. The save tests write a record,
 * empty the cargo manager and rebuild from that record alone. The fixture lends its own input
 * mapper to the global MachineInput for as long as it lives.
 */
#include "camera_input/input/input_axis_mapper.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "cargo/receivers/cargo_attach_point.h"
#include "cargo/receivers/cargo_attach_point_record.h"
#include "cargo/receivers/cargo_attach_trigger.h"
#include "cargo/receivers/cargo_clearance_trigger.h"
#include "cargo/receivers/cargo_holder.h"
#include "cargo/receivers/cargo_slot_rack.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/resources/resources.h"
#include "machines/core/machine.h"
#include "machines/core/machine_input.h"
#include "machines/machine_fixture.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The test truck with a pair of forks in front: an attach point, its reach, and a gate that the forks drop
/// their load through; the game's cargo types, and one of a rack with three slots.
class CargoAttachTest : public MachineTest {
protected:
    // Appended to kTestTruck's text, so the indentation must continue the list of children under
    // Body, where the tests look the parts up. The ../ paths point at siblings, so renaming a node
    // here means changing the paths to it too.
    static constexpr std::string_view kForkTruck = R"(      - name: Forks
        position: [0, 2, 6]
        CargoAttachPoint: {stateMask: 6, id: 80, releaseCollider: ../Drop Gate}
      - name: Reach
        position: [0, 2, 6]
        SphereCollider: {radius: 1, isTrigger: true}
        CargoAttachTrigger: {stateMask: 6, attachPoint: ../Forks}
      - name: Drop Gate
        position: [0, 1, 6]
        BoxCollider: {size: [3, 3, 3], isTrigger: true}
        CargoClearanceTrigger: {stateMask: 6, blockingCollider: Bar}
        children:
          - {name: Bar, BoxCollider: {size: [2, 0.1, 0.1]}}
)";

    CargoAttachTest() : mapper([] { return false; }) {
        MachineInput::Get().axes = &mapper;
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        cargo = Instantiate(Resources::LoadPrefab("cargo/cargo_manager"))->GetComponent<CargoManager>();
        // The slots stand at y = 0.3, the top of the box (centre 0.15 plus half of 0.3), and 1.2
        // apart along its length of 3.6.
        WriteContent("cargo/test_rack.prefab.yaml", R"(name: test_rack
layer: 19
CargoComponent: {cargoName: TestRack, mass: 1, size: [1.2, 0.3, 3.6]}
BoxCollider: {size: [1.2, 0.3, 3.6], center: [0, 0.15, 0]}
children:
  - name: Rack
    CargoSlotRack: {slotPositions: [[0, 0.3, -1.2], [0, 0.3, 0], [0, 0.3, 1.2]], acceptedKinds: 1}
)");
        // The definition has to agree with the prefab written above: its name with cargoName, its
        // path with the file name without the extension, and its size with the component's.
        CargoDefinition rack;
        rack.name = "TestRack";
        rack.prefabPath = "cargo/test_rack";
        rack.size = {1.2f, 0.3f, 3.6f};
        cargo->definitions.push_back(rack);
        RunFrames(2);
    }
    // The global holds a bare pointer to this fixture's mapper, which would dangle once the
    // fixture is gone.
    ~CargoAttachTest() override { MachineInput::Get().axes = nullptr; }

    // The manager first creates an instance known by its id, then spawns the object for it. The
    // name must belong to a known definition, because neither lookup is checked.
    CargoComponent& Piece(std::string_view name, const Vector3& at) {
        const std::string id = cargo->CreateInstance(std::string(name), {}, {}, {}, at, Quaternion::Identity(), 0);
        return *cargo->SpawnObject(*cargo->FindPiece(id), true);
    }
    static Collider& ColliderOf(CargoComponent& piece) { return *piece.GetContextColliders().front(); }

    InputAxisMapper mapper;
    Ref<CargoManager> cargo;
};

// Follows one pallet through offer, attachment, a refused release and a real one; each step starts
// from the state the last one left.
TEST_F(CargoAttachTest, TheForksTakeOnlyTheOfferedPieceAndKeepThePlayerInWhileTheyHoldIt) {
    Machine& truck = SpawnMachine(std::string(kTestTruck) + std::string(kForkTruck));
    auto& forks = PartOf<CargoAttachPoint>(truck, "Body/Forks");
    auto& reach = PartOf<CargoAttachTrigger>(truck, "Body/Reach");
    CargoComponent& pallet = Piece("BrickPallet", {0, 0, 6});
    CargoComponent& other = Piece("SackPallet", {3, 0, 6});

    // A machine out of play is offered nothing.
    reach.HandleEnter(ColliderOf(pallet));
    EXPECT_FALSE(forks.GetCandidate());
    truck.Activate();
    reach.HandleEnter(ColliderOf(pallet));
    // The offer takes effect within the call: candidate, targeting and HUD button are all checked
    // before another frame runs.
    ASSERT_EQ(forks.GetCandidate(), Ref<CargoComponent>(pallet));
    EXPECT_TRUE(pallet.IsTargeted());
    EXPECT_TRUE(hud->attachShown);
    EXPECT_EQ(hud->attachKind, CargoAttachPoint::kAttachHudAction);
    EXPECT_FALSE(forks.SetCandidate(other)) << "one offer at a time";
    EXPECT_FALSE(forks.CanAccept(other));

    EXPECT_FALSE(hud->attachHolding);
    forks.ToggleAttach();
    ASSERT_TRUE(forks.IsAttached());
    // The HUD's holding state is read after a frame, unlike attachShown above.
    RunFrames(1);
    EXPECT_TRUE(hud->attachHolding) << "the button now sets the piece down";
    EXPECT_TRUE(pallet.IsAttached());
    EXPECT_EQ(pallet.GetTransform().Parent(), Ref<Transform>(forks.GetTransform()));
    // The piece's own offset sets where it sits on the forks, not the spot it was picked up from.
    EXPECT_EQ(pallet.GetTransform().LocalPosition(), pallet.attachOffsetPosition);
    EXPECT_FALSE(truck.CanBeLeft());
    EXPECT_EQ(truck.GetBlockReason(), "Set the load down before you leave");

    // An attached piece that an accepting bed is offered needs support right under the forks: in the air, no.
    CargoHolder& bed = *Spawn("name: Bed\nCargoHolder: {sizeX: 2, sizeY: 1, sizeZ: 2}").GetComponent<CargoHolder>();
    bed.BuildGrid();
    // Set by hand in place of a bed's trigger. With a receiver on offer, the toggle means setting
    // down into it, which can be refused and then leaves the piece attached.
    pallet.receiverCandidate = &bed;
    forks.ToggleAttach();
    EXPECT_TRUE(forks.IsAttached());
    // Without this reset the next toggle would again be a try at the bed and not a plain release.
    pallet.receiverCandidate = nullptr;

    // A plain release always lets go, and the gate's bar stays off until the piece has left the gate.
    auto& gate = PartOf<CargoClearanceTrigger>(truck, "Body/Drop Gate");
    Collider& bar = *truck.GetTransform().Find("Body/Drop Gate/Bar")->GetGameObject().GetComponent<Collider>();
    // The gate hears of the pallet before the release, so it has a piece inside to wait for when
    // its bar goes off.
    gate.OnTriggerEnter(ColliderOf(pallet));
    forks.ToggleAttach();
    EXPECT_FALSE(forks.IsAttached());
    EXPECT_FALSE(pallet.IsAttached());
    // The release drops the candidate as well, so the forks do not keep the old offer.
    EXPECT_FALSE(forks.GetCandidate());
    EXPECT_EQ(pallet.GetPhysicsState(), CargoComponent::PhysicsState::Dynamic);
    EXPECT_TRUE(truck.CanBeLeft());
    EXPECT_FALSE(bar.IsEnabled());
    gate.OnTriggerEnter(ColliderOf(other));
    gate.OnTriggerExit(ColliderOf(other));
    EXPECT_FALSE(bar.IsEnabled()) << "another piece leaving does not count";
    // The gate follows the released piece itself: its exit, and not the other pallet's, turns the
    // bar on and ends the tracking.
    gate.OnTriggerExit(ColliderOf(pallet));
    EXPECT_TRUE(bar.IsEnabled());
    EXPECT_FALSE(gate.IsTracking());
}

TEST_F(CargoAttachTest, AnAttachedPieceComesBackWithItsMissionAfterASave) {
    Machine& truck = SpawnMachine(std::string(kTestTruck) + std::string(kForkTruck));
    truck.Activate();
    auto& forks = PartOf<CargoAttachPoint>(truck, "Body/Forks");
    CargoComponent& pallet = Piece("BrickPallet", {0, 0, 6});
    // The mission is bound on the manager's record of the piece before the forks write their
    // state, so that the state can carry it to the tag lookup at the end.
    cargo->FindPiece(pallet.GetId())->record.BindToMission("Harbour", "step-3");
    ASSERT_TRUE(forks.SetCandidate(pallet));
    forks.ToggleAttach();
    // Copied, because ClearAll removes the pallet before the id is compared again.
    const std::string id = pallet.GetId();
    forks.WriteSaveState();
    const std::shared_ptr<GameStateRecord> saved = forks.saveState;
    // saveState is held as the base type; the cast gives null for any other record, which the
    // assertion tests before reading attached.
    const auto* record = dynamic_cast<const CargoAttachPointRecord*>(saved.get());
    ASSERT_TRUE(record && record->attached);
    EXPECT_EQ(record->cargoId, id);

    // With the manager emptied, the single piece counted at the end can only have come from the
    // saved state.
    cargo->ClearAll();
    Machine& again = SpawnMachine(std::string(kTestTruck) + std::string(kForkTruck));
    auto& restored = PartOf<CargoAttachPoint>(again, "Body/Forks");
    // The state must be in place before ReadSaveState, which rebuilds the load from it.
    restored.saveState = saved;
    restored.ReadSaveState();
    ASSERT_TRUE(restored.IsAttached());
    EXPECT_EQ(restored.GetAttachedLoad()->GetId(), id);
    EXPECT_EQ(cargo->PieceCount(), 1u);
    EXPECT_EQ(cargo->GetPiecesByTag("Harbour").size(), 1u);
}

TEST_F(CargoAttachTest, ARackFillsItsFirstFreeSlotAndKeepsItsPiecesThroughASave) {
    CargoComponent& rackPiece = Piece("TestRack", {0, 0, 0});
    const Ref<CargoSlotRack> rack = rackPiece.GetOwnRack();
    ASSERT_TRUE(rack);
    EXPECT_EQ(rackPiece.GetKind(), CargoRecord::kRackKind);
    EXPECT_EQ(rack->GetOwnerPiece(), Ref<CargoComponent>(rackPiece));
    std::vector<Ref<CargoComponent>> pieces;
    for (int i = 0; i < 3; ++i) {
        CargoComponent& piece = Piece("OilBarrel", {5.0f + static_cast<float>(i), 0, 5});
        ASSERT_TRUE(rack->CanAccept(piece));
        rack->Place(piece);
        pieces.emplace_back(piece);
    }
    // Lists each piece's slot in the order the pieces were placed, not the pieces in slot order.
    EXPECT_EQ(rack->GetPieceSlots(), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_FALSE(rack->HasFreeSlot());
    CargoComponent& fourth = Piece("OilBarrel", {9, 0, 5});
    EXPECT_FALSE(rack->CanAccept(fourth));

    rack->Remove(*pieces[0]);
    EXPECT_FALSE(pieces[0]->IsLoaded());
    EXPECT_EQ(pieces[0]->GetPhysicsState(), CargoComponent::PhysicsState::Dynamic);
    rack->Place(fourth);
    // Removing the first piece leaves {1, 2}; the fourth takes free slot 0 and joins the end of
    // the list, giving {1, 2, 0}.
    EXPECT_EQ(rack->GetPieceSlots(), (std::vector<std::int32_t>{1, 2, 0})) << "the freed slot is taken again";
    EXPECT_EQ(fourth.GetTransform().Parent(), Ref<Transform>(rack->GetTransform()));

    // Fastening the rack secures the pieces standing in it, the newly placed one included.
    rack->ToggleActive();
    EXPECT_TRUE(rack->IsActive());
    EXPECT_TRUE(fourth.IsSecured());
    EXPECT_FALSE(rack->CanAccept(*pieces[0])) << "a fastened rack takes nothing";
    rackPiece.SetSecured(true);
    rack->ToggleActive();
    EXPECT_TRUE(rack->IsActive()) << "a strapped-down rack piece cannot be unfastened";
    // Unstrapped before the snapshot, so the record describes a fastened rack that is not strapped
    // down itself.
    rackPiece.SetSecured(false);

    // The rack piece's record carries its pieces; restored, they stand in their rack again, once each.
    const CargoRecord record = rackPiece.Snapshot(false);
    ASSERT_EQ(record.children.size(), 3u);
    EXPECT_TRUE(record.bedActive);
    // Also clears the loose barrel taken out earlier, which is not among the record's children.
    cargo->ClearAll();
    cargo->RestoreInstance(record, cargo->GetCargoRoot(), false);
    const Ref<CargoInstance> back = cargo->FindPiece(record.id);
    ASSERT_TRUE(back && back->component);
    const Ref<CargoSlotRack> again = back->component->GetOwnRack();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetPieces().size(), 3u);
    EXPECT_TRUE(again->IsActive());
    // The rack and its three barrels make 4; a barrel restored twice would raise the count.
    EXPECT_EQ(cargo->PieceCount(), 4u);
    for (const Ref<CargoComponent>& piece : again->GetPieces()) {
        EXPECT_TRUE(piece->IsSecured());
        // Each piece must point back to the new rack, not merely be listed by it. The cast
        // compares both as the interface, whose address may differ from the rack's own.
        EXPECT_EQ(piece->receiver.Get(), static_cast<ICargoReceiver*>(again.Get()));
    }
}

} // namespace
} // namespace sitework::test
