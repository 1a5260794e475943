/*
 * Exercises the transitions that decide who may move a machine or one of its parts: freezing and
 * releasing physics, saving and restoring poses, coupling, parking and being carried. Small
 * machines are spawned from YAML, with a test hitch and a test carrier link standing where real
 * coupling parts would. The tests then call the transitions directly, in the order the game state
 * would pass through them, and check flags, activity and state, on both machines where two are
 * involved.
 */
#include "data/localization/localization.h"
#include "engine_api/physics/rigidbody.h"
#include "machines/core/carrier_handle.h"
#include "machines/core/coupling_machine.h"
#include "machines/core/i_carrier_attachment.h"
#include "machines/core/i_coupling_point.h"
#include "machines/machine_fixture.h"
#include "texts/machines.h"
#include "vehicle/core/vehicle_controller.h"

namespace sitework::test {
namespace {

/// A hitch that names its machine, and lets go when told.
class TestHitch final : public Behaviour, public ICouplingPoint {
public:
    int decoupled = 0;

    // Found by searching up through the parents, so a hitch has to hang below the machine it
    // speaks for.
    Ref<Machine> OwnerMachine() const override { return GetComponentInParent<Machine>(); }
    Transform& PointTransform() const override { return GetTransform(); }
    float Inset() const override { return 0; }
    // Succeeds whatever flag is passed, so a test cannot be held up by a hitch that refuses to let
    // go.
    bool Decouple(bool) override {
        ++decoupled;
        return true;
    }
    void OnImplementSupportsDeployed() override {}

    // Describes no fields, which is why the YAML below creates the hitch with an empty map.
    static void DescribeFields(FieldTable<TestHitch>&) {}
};
SITEWORK_COMPONENT(TestHitch);

/// Follows whatever carrier it is linked to.
class TestCarrierLink final : public MachineComponent, public ICarrierAttachment {
public:
    // Null while the part is linked to no carrier.
    Ref<CarrierHandle> handle;

    void LinkTo(Ref<CarrierHandle> carrier) override { handle = carrier; }
    void Unlink() override { handle = nullptr; }
    Ref<CarrierHandle> LinkedHandle() const override { return handle; }

    // Takes over the base class's fields, so that YAML can set stateMask on this part too.
    static void DescribeFields(FieldTable<TestCarrierLink>& fields) { fields.Inherit<MachineComponent>(); }
};
SITEWORK_MACHINE_PART(TestCarrierLink);

// State masks are sets of bits: Base has 4, Boom 6 (4 + 2), Hook 8 and Cab 2. Boom and Hook both
// hang under Base with bodies of their own, but only Boom shares a bit with it, and Cab has no
// body. The tests below rest on these masks and on the nesting.
constexpr std::string_view kNestedBodies = R"(name: Crane
InertiaTunedMachine: {machineKind: 1, mainPart: Base, record: {id: 3}}
children:
  - name: Base
    Rigidbody: {mass: 10}
    BoxCollider: {size: 2}
    MachineComponent: {stateMask: 4, order: 1}
    children:
      - name: Boom
        position: [0, 2, 0]
        Rigidbody: {mass: 1}
        BoxCollider: {size: 1}
        MachineComponent: {stateMask: 6, order: 2}
      - name: Hook
        position: [0, -2, 0]
        Rigidbody: {mass: 1}
        BoxCollider: {size: 1}
        MachineComponent: {stateMask: 8, order: 3}
  - name: Cab
    MachineComponent: {stateMask: 2}
)";

// A body nested under another gives up its pose when both work in a common state: 4 & 6 is 4, so
// Boom yields to Base, while 4 & 8 is 0, so Hook keeps its own.
TEST_F(MachineTest, OfNestedBodiesWorkingInACommonStateOnlyTheOuterOwnsItsPose) {
    Machine& crane = SpawnMachine(kNestedBodies);
    // Emptying the log here lets the count of one further down stand for ClaimPhysics() alone.
    TakeWarnings(); // no bounds collider
    EXPECT_TRUE(PartOf<MachineComponent>(crane, "Base").OwnsPhysicsPose());
    EXPECT_FALSE(PartOf<MachineComponent>(crane, "Base/Boom").OwnsPhysicsPose()); // masks 4 and 6 meet
    EXPECT_TRUE(PartOf<MachineComponent>(crane, "Base/Hook").OwnsPhysicsPose());  // 4 and 8 do not
    EXPECT_FALSE(PartOf<MachineComponent>(crane, "Cab").OwnsPhysicsPose());       // it has no body

    MachineComponent& cab = PartOf<MachineComponent>(crane, "Cab");
    cab.ClaimPhysics(); // without a body: a warning and nothing else
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_FALSE(cab.ManagesOwnPhysics());
}

// The first argument of SetPhysicsFrozen() is the wanted state and the second forces it. The crane
// has not been activated, so a plain release leaves the hook kinematic and only the forced one
// frees it.
TEST_F(MachineTest, APartOfAnIdleMachineIsReleasedOnlyByForceAndAlwaysAtRest) {
    Machine& crane = SpawnMachine(kNestedBodies);
    TakeWarnings();
    MachineComponent& hook = PartOf<MachineComponent>(crane, "Base/Hook");
    Rigidbody& body = *hook.GetPartBody();
    ASSERT_TRUE(body.IsKinematic()); // frozen at set-up

    hook.SetPhysicsFrozen(false, false);
    EXPECT_TRUE(body.IsKinematic());
    hook.SetPhysicsFrozen(false, true);
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_EQ(body.interpolation, RigidbodyInterpolation::Interpolate);

    // Gives the body a speed so that the next call has something to clear; freezing must leave it
    // at zero, or the part could move off with its old speed when released.
    body.SetVelocity({0, 0, 3});
    hook.SetPhysicsFrozen(true, false);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(body.Velocity(), Vector3::Zero());
}

// SavePose(false) and RestorePose(false) use the teleport slot, RestorePose(true) the rest pose.
// The slot first receives (1, -2, 0); if restoring the rest pose did not overwrite it, the last
// restore would bring that back instead of (0, -2, 0).
TEST_F(MachineTest, RestoringTheRestPoseAlsoResetsTheTeleportSlot) {
    Machine& crane = SpawnMachine(kNestedBodies);
    TakeWarnings();
    MachineComponent& hook = PartOf<MachineComponent>(crane, "Base/Hook");
    hook.GetTransform().SetLocalPosition({1, -2, 0});
    hook.SavePose(false);
    hook.RestorePose(true);
    EXPECT_EQ(hook.GetTransform().LocalPosition(), Vector3(0, -2, 0));
    hook.GetTransform().SetLocalPosition({1, -2, 0});
    hook.RestorePose(false); // slot 2 now holds the rest pose as well
    EXPECT_EQ(hook.GetTransform().LocalPosition(), Vector3(0, -2, 0));
}

TEST_F(MachineTest, CouplingSetsTheFlagsAndAnImplementAsksItsHost) {
    // The six leading spaces place the hitch among the children of the truck's Body, where the
    // path "Body/Test Hitch" finds it.
    Machine& truck = SpawnMachine(std::string(kTestTruck) + "      - {name: Test Hitch, TestHitch: {}}\n");
    Machine& trailer = SpawnMachine(R"(name: Trailer
CouplingMachine: {machineKind: 4, mainPart: Frame, record: {id: 20}}
children:
  - name: Frame
    Rigidbody: {mass: 4}
    BoxCollider: {size: 2}
    MachineComponent: {stateMask: 2}
    children:
      - {name: Drawbar, TestHitch: {}}
)");
    TakeWarnings();
    EXPECT_FALSE(trailer.IsDriveBlocked()); // nothing to ask

    const Ref<ICouplingPoint> hitch = PartOf<TestHitch>(truck, "Body/Test Hitch");
    const Ref<ICouplingPoint> drawbar = PartOf<TestHitch>(trailer, "Frame/Drawbar");
    // Each side is told about the other separately: the truck receives the trailer's drawbar, the
    // trailer the truck's hitch. Both calls are needed for the pair of flags checked next.
    truck.OnImplementAttached(drawbar, true);
    trailer.OnAttachedToHost(hitch, true);
    EXPECT_EQ(truck.GetCouplingFlags(), Machine::kHasImplement);
    EXPECT_EQ(trailer.GetCouplingFlags(), Machine::kOnHost);
    EXPECT_TRUE(trailer.IsActive());
    EXPECT_EQ(truck.GetImplement().Get(), &trailer);

    trailer.SetDriveBlocked(true); // goes to the host's vehicle
    EXPECT_TRUE(PartOf<VehicleController>(truck, "Body").GetStopRequest());
    EXPECT_TRUE(trailer.IsDriveBlocked());

    trailer.Couplings().SetImplementCoupling(drawbar); // it hangs on a host and carries one too
    // Clearing the implement must take away only what setting it added, so the trailer still
    // counts as hanging on its host.
    trailer.Couplings().SetImplementCoupling(nullptr);
    EXPECT_EQ(trailer.GetCouplingFlags(), Machine::kOnHost);

    trailer.OnAttachedToHost(hitch, false);
    EXPECT_EQ(trailer.GetCouplingFlags(), Machine::kFree);
    EXPECT_FALSE(trailer.IsActive());

    // The truck itself has received no detach call, so this also covers a machine that is set down
    // after having had an implement.
    truck.SetCarried(true);
    truck.SetCarried(false);
    EXPECT_EQ(truck.GetCouplingFlags(), Machine::kFree); // exactly 1, whatever was set before
}

// Parking forces the idle state but has to remember the working state, since Unpark() returns to
// it. While parked, the machine's record counts as carried and its placement refuses to move it.
TEST_F(MachineTest, AParkedMachineStaysIdleAndCannotBeMovedUntilItLeavesItsBay) {
    Machine& truck = SpawnMachine(kTestTruck);
    GameObject& bay = GameObject::Create("Bay");
    truck.Activate();
    truck.GetBody()->SetKinematic(true);
    truck.SetState(Machine::kWorking);
    truck.Park(bay.GetTransform());
    EXPECT_TRUE(truck.IsParked());
    EXPECT_EQ(truck.GetState(), Machine::kIdle);
    EXPECT_TRUE(truck.GetRecord()->IsCarried());
    EXPECT_FALSE(truck.Placement().CanMove());
    EXPECT_EQ(hud->toasts.back(), Localization::GetText(text::kMachineParked));

    truck.Unpark(); // back to the working state it was in
    EXPECT_FALSE(truck.IsParked());
    EXPECT_EQ(truck.GetState(), Machine::kWorking);
    EXPECT_FALSE(truck.GetRecord()->IsCarried());
}

// Deactivating the carrier has to undo everything LoadOnto() did, on both sides: the loader
// becomes idle, inactive and free, the carrier no longer counts as carrying, and the loader's link
// part holds no handle to it.
TEST_F(MachineTest, LeavingACarrierSetsDownTheMachineItCarries) {
    Machine& carrier = SpawnMachine(kTestTruck);
    Machine& loader = SpawnMachine(R"(name: Loader
prefab: machines/flatbed_truck
InertiaTunedMachine: {record: {id: 2}}
overrides:
  Body: {children: [{name: Link, TestCarrierLink: {stateMask: 2}}]}
)");
    carrier.Activate();
    loader.LoadOnto(*carrier.GetCarrierHandle());
    EXPECT_EQ(loader.GetCouplingFlags(), Machine::kCarried);
    EXPECT_TRUE(loader.IsActive());
    EXPECT_TRUE(carrier.Couplings().CarriesMachine());

    carrier.Deactivate();
    EXPECT_FALSE(loader.IsActive());
    EXPECT_EQ(loader.GetCouplingFlags(), Machine::kFree);
    EXPECT_EQ(loader.GetState(), Machine::kIdle);
    EXPECT_FALSE(carrier.Couplings().CarriesMachine());
    EXPECT_FALSE(PartOf<TestCarrierLink>(loader, "Body/Link").handle);
}

} // namespace
} // namespace sitework::test
