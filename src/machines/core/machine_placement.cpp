// Moves a machine to a spot and its implement with it, finds free spots, charges long moves and recovers stuck
// machines.
#include "machines/core/machine_placement.h"

#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/physics/box_collider.h"
#include "foundation/math/flat_vector.h"
#include "foundation/physics/box_probe_queries.h"
#include "machines/core/carrier_handle.h"
#include "machines/core/i_carrier_attachment.h"
#include "machines/core/i_coupling_point.h"
#include "machines/core/i_machine_camera.h"
#include "machines/core/i_machine_company.h"
#include "machines/core/i_machine_economy.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/i_machine_locations.h"
#include "machines/core/i_machine_zone.h"
#include "machines/core/i_mesh_combiner.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "texts/machines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sitework {

namespace {
// The probe of the placement check.
constexpr int kPlacementQuery = 2;

// The size and centre of the bounds box of a machine that has no bounds collider.
constexpr Vector3 kDefaultBoundsSize{2.5f, 3.0f, 6.0f};
// With the default size, this centre puts the box's floor at the pivot's height (1.5 - 3.0 / 2 =
// 0) and its ends 3 m ahead of and behind the pivot.
constexpr Vector3 kDefaultBoundsCentre{0.0f, 1.5f, 0.0f};

// Flag sets of the placements.
constexpr int kFreeSpotFlags = Machine::kDecouple | Machine::kReset | Machine::kPartsOnly | Machine::kFromRear;
// Without kDecouple the implement is brought along, and without kFromRear the middle of the
// footprint is what lands on the spot.
constexpr int kRecoveryFlags = Machine::kReset | Machine::kPartsOnly;
// As above, but the rear face is put on the spot and the machine stands ahead of it.
constexpr int kLocationRecoveryFlags = Machine::kReset | Machine::kPartsOnly | Machine::kFromRear;
// The target is already the implement's pivot, so no footprint offset may be added. The reset
// always applies to the implement, even when the machine that pulls it moves without one and keeps
// its state.
constexpr int kImplementFollowFlags = Machine::kReset | Machine::kPartsOnly | Machine::kExactPosition;
/// A carried machine set down near its carrier keeps its state and its parts' poses.
constexpr int kFollowerFlags = 0;

// The loading screen of a long move.
constexpr int kLoadingStyle = 1;
constexpr int kLoadingFlags = 10;

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// Fees are rounded this way.
float RoundHalfToEven(float value) {
    return std::nearbyint(value);
}
} // namespace

// Both results are in the machine's own space. Without an implement they are the collider's box or
// the default one; with an implement the two boxes are joined end to end along z, the implement
// behind.
void MachinePlacement::GetLocalBounds(bool withCoupling, bool rearDistance, Vector3& size, Vector3& centre) const {
    const Ref<BoxCollider>& boundsCollider = machine.boundsCollider;
    size = boundsCollider ? boundsCollider->Size() : kDefaultBoundsSize;
    centre = boundsCollider ? boundsCollider->Center() : kDefaultBoundsCentre;
    const Ref<Machine> implement = withCoupling && machine.HasImplement() ? machine.GetImplement() : Ref<Machine>();
    if (!implement) {
        if (rearDistance) {
            // The rear face lies at centre.z - size.z / 2, so its distance behind the pivot is the
            // negative of that: a box 6 m long centred at z = 1 gives 3 - 1 = 2.
            centre.z = size.z / 2 - centre.z;
        }
        return;
    }
    Vector3 implementSize;
    Vector3 implementCentre;
    // The implement is asked for its own box alone, so an implement coupled to it in turn is not
    // counted in the length.
    implement->GetLocalBounds(false, false, implementSize, implementCentre);
    const Ref<ICouplingPoint> implementPoint = implement->GetHostCoupling();
    const Ref<ICouplingPoint> ownPoint = machine.GetImplementCoupling();
    const float implementInset = implementPoint ? implementPoint->Inset() : 0.0f;
    const float ownInset = ownPoint ? ownPoint->Inset() : 0.0f;
    // The insets are where the two boxes overlap at the coupling, so they come off the sum: a 6 m
    // machine and a 4 m implement with insets of 0.5 each make 9 m.
    const float length = implementSize.z + size.z - implementInset - ownInset;
    const float front = centre.z + size.z / 2;
    const Vector3 ownCentre = centre;
    size = {std::max(size.x, implementSize.x), std::max(size.y, implementSize.y), length};
    // The front face stays where the machine has it and the added length goes to the rear. With
    // front = 3 and length = 9 the box runs from 3 to -6: its centre is at 3 - 4.5 = -1.5, and the
    // rear distance is 9 - 3 = 6.
    centre = {0.0f, ownCentre.y / 2, rearDistance ? length - front : front - length / 2};
}

// The box keeps plain addresses of the two transforms, so it must be used while both machines
// exist. The flag is added to those the caller has set, not put in their place.
void MachinePlacement::PrepareSpotProbe(ProbeBox& box, bool withCoupling) const {
    box.flags |= BoxProbeQueries::kMachineInHandFlag;
    box.ignored = &machine.GetTransform();
    const Ref<Machine> implement = withCoupling && machine.HasImplement() ? machine.GetImplement() : Ref<Machine>();
    box.ignoredImplement = implement ? &implement->GetTransform() : nullptr;
}

// The height is left at zero, so a placement shifts the machine along its own ground plane only
// and the target's height is kept. An implement still coupled when this is called counts in the
// centre.
Vector3 MachinePlacement::FootprintCentre() const {
    Vector3 size;
    Vector3 centre;
    GetLocalBounds(true, false, size, centre);
    return {centre.x, 0.0f, centre.z};
}

// Here z is a distance and not a position, which is why Teleport adds this offset where it
// subtracts the footprint centre.
Vector3 MachinePlacement::RearOffset() const {
    Vector3 size;
    Vector3 centre;
    GetLocalBounds(true, true, size, centre);
    return {centre.x, 0.0f, centre.z};
}

// All moves in this class end here. The order matters: parts are told first, couplings are let go
// of, state and poses are settled, the body is moved while frozen, the implement follows, and only
// then are the parts told that the move is done and the machine released.
void MachinePlacement::Teleport(int flags, int reason, Vector3 target, Quaternion rotation) {
    MachinePartRegistry& parts = machine.Parts();
    parts.NotifyTeleporting(flags, reason);
    if (flags & Machine::kDecouple) {
        LetGo(reason);
    }
    if (flags & Machine::kReset) {
        // An inactive machine does not change state now; the default is stored as its previous
        // state instead.
        if (machine.IsActive()) {
            machine.SetState(machine.GetDefaultState());
        } else {
            machine.States().SetPrevious(machine.GetDefaultState());
        }
    } else {
        // Without a reset the parts' poses go into the slot here, before the body moves, and are
        // read back from the same slot (false) after it.
        parts.SavePoses(false);
    }
    machine.SetFrozen(true);
    Transform& bodyPose = machine.GetBodyTransform();
    if (flags & Machine::kExactPosition) {
        bodyPose.SetPosition(target);
    } else if (flags & Machine::kFromRear) {
        // The pivot goes ahead of the target by the rear distance, so that the rear face lands on
        // it: with a distance of 6 the pivot stands 6 m further along the new heading.
        bodyPose.SetPosition(target + rotation * RearOffset());
    } else {
        // The offset is turned by the new rotation, not the present one, because the body is
        // turned only afterwards. A footprint centre at z = -1.5 puts the pivot 1.5 m ahead of the
        // target.
        bodyPose.SetPosition(target - rotation * FootprintCentre());
    }
    bodyPose.SetRotation(rotation);
    if (flags & Machine::kReset) {
        parts.RestorePoses(true, reason);
    } else {
        parts.RestorePosesFromSlot(false);
    }
    if (flags & Machine::kResetPlacement) {
        parts.ResetPlacement();
    }
    // This has to wait until the body has its new position and rotation, since the implement is
    // placed from the coupling. After a decoupling move there is nothing to bring.
    if (!(flags & Machine::kDecouple)) {
        BringImplement(reason, rotation);
    }
    parts.NotifyTeleported(flags, reason);
    machine.SetFrozen(false);
    if (parts.HasMeshCombiner()) {
        parts.MeshCombiner()->RecalculateBounds();
    }
    // The record is used without a check, so a machine needs one before it is teleported while the
    // locations service is present.
    if (const Ref<IMachineLocations> locations = MachineServices::Get().locations) {
        locations->ApplyStagesToMachine(*machine.GetRecord());
    }
}

// The branches are tried in order and one at most runs: a machine with an implement lets go of
// that and does not reach the host or parking branches.
void MachinePlacement::LetGo(int reason) {
    const Ref<ICouplingPoint> implementCoupling = machine.GetImplementCoupling();
    if (machine.HasImplement() && implementCoupling) {
        if (reason == Machine::kFreeSpot) {
            if (const Ref<Machine> implement = machine.GetImplement()) {
                // The implement teleports with kDecouple and the same reason. If it has no
                // implement of its own, its LetGo comes to the host branch below, and that is
                // where the two are parted.
                implement->PlaceAtFreeSpot();
            }
        } else {
            implementCoupling->Decouple(true);
        }
    } else if (machine.IsAttachedToHost() && machine.GetHostCoupling()) {
        if (const Ref<Machine> host = machine.GetHost(); host && host->GetImplementCoupling()) {
            host->GetImplementCoupling()->Decouple(true);
        }
    } else if (machine.IsParked()) {
        // A zone releases its machine itself and the link is then cleared; a machine parked
        // without a zone is simply unparked.
        if (machine.HasLinkedZone() && machine.GetLinkedZone()) {
            machine.GetLinkedZone()->Release(machine);
            machine.SetLinkedZone(nullptr);
        } else {
            machine.Unpark();
        }
    }
}

void MachinePlacement::BringImplement(int reason, const Quaternion& rotation) {
    // The implement's own point, which stayed where the implement stands, and this machine's point, which came along
    // with its body: the implement is put where the two meet again.
    const Ref<ICouplingPoint> implementPoint = machine.GetImplementCoupling();
    if (!machine.HasImplement() || !implementPoint) {
        return;
    }
    if (const Ref<Machine> implement = machine.GetImplement(); implement && implement->GetHostCoupling()) {
        const Transform& hostPoint = implement->GetHostCoupling()->PointTransform();
        const Vector3 pointOnImplement =
            implement->GetBodyTransform().InverseTransformPoint(implementPoint->PointTransform().Position());
        // In the frame of hostPoint the pivot lies opposite to the point's place on the implement,
        // so the two points coincide once the implement is turned the same way: a point at (0,
        // 0.5, 2) puts the pivot at (0, -0.5, -2).
        const Vector3 pivot = hostPoint.TransformPoint(-pointOnImplement);
        // These flags do not decouple, so the implement's own Teleport brings whatever is coupled
        // behind it, and a chain follows link by link.
        implement->Teleport(kImplementFollowFlags, reason, pivot, rotation);
    }
}

bool MachinePlacement::MoveNear(int flags, const Vector3& near) {
    // A decoupling move skips the parking check because LetGo takes the machine out of its parking
    // place.
    if (!(flags & Machine::kDecouple) && !CanMove()) {
        return false;
    }
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    const std::optional<PoseValue> spot =
        locations ? locations->FindMachineSpawnPose(machine, (flags & Machine::kDecouple) ? 0 : 1, near) : std::nullopt;
    // A missing locations service counts as no free spot: the player gets the notice and nothing
    // is moved.
    if (!spot) {
        machine.ShowToast(Localization::GetText(text::kNoFreeSpot), 1, IMachineHud::kSoundStyle, 2.0f);
        return false;
    }
    Teleport(flags, Machine::kMove, spot->position, spot->rotation);
    return true;
}

bool MachinePlacement::PlaceAt(bool searchNear, int flags, const Vector3& at, const Quaternion& rotation) {
    if (!(flags & Machine::kDecouple) && !CanMove()) {
        return false;
    }
    Vector3 size;
    Vector3 centre;
    // The implement is measured and ignored by the probe only when it comes along; after a
    // decoupling it is an obstacle like any other.
    GetLocalBounds(!(flags & Machine::kDecouple), false, size, centre);
    ProbeBox box{kPlacementQuery, 0, at, rotation, size, centre};
    PrepareSpotProbe(box, !(flags & Machine::kDecouple));
    std::optional<PoseValue> spot;
    if (!BoxProbeQueries::IsBlockedStanding(box)) {
        // The exact pose is preferred. A search round it is made only when it is blocked and the
        // caller allows another place.
        spot = PoseValue{at, rotation};
    } else if (searchNear) {
        if (const Ref<IMachineLocations> locations = MachineServices::Get().locations) {
            spot = locations->FindMachineSpawnPose(machine, (flags & Machine::kDecouple) ? 0 : 1, at);
        }
    }
    if (!spot) {
        machine.ShowToast(Localization::GetText(text::kNoFreeSpot), 1, IMachineHud::kSoundStyle, 2.0f);
        return false;
    }
    Teleport(flags, Machine::kMove, spot->position, spot->rotation);
    return true;
}

// Each refusal comes before the charge and the teleport, so a false result leaves both the money
// and the machine as they were.
bool MachinePlacement::TryPlace(const Ref<Location>& location, int mode, bool chargeFee, int flags, bool immediate) {
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    if (!location || !locations || (!(flags & Machine::kDecouple) && !CanMove())) {
        return false;
    }
    const std::optional<PoseValue> spot =
        locations->FindFreeMachinePose(location, machine, mode, (flags & Machine::kDecouple) == 0);
    if (!spot) {
        machine.ShowToast(Localization::GetText(text::kNoFreeSpot), 1, IMachineHud::kSoundStyle, 2.0f);
        return false;
    }
    // Distance and fee are those of the machine in the player's hands, when there is one, even if
    // another machine is being placed. The distance is taken now because the teleport would change
    // it.
    const Ref<Machine> controlled = IMachineFleet::GetCurrentMachine();
    const Machine& mover = controlled ? *controlled : machine;
    const float distance = FlatVector::DistanceXZ(mover.GetPosition(), spot->position);
    if (chargeFee) {
        const Ref<IMachineHud> hud = MachineServices::Get().hud;
        const Ref<MachineRecord> moverRecord = mover.GetRecord();
        if (mover.GetControlKind() == Machine::kStationaryMachine || moverRecord->state == MachineRecord::kAtSite) {
            if (hud) {
                hud->ShowMessage(Localization::GetText(text::kTransportRefusedTitle),
                                 Localization::GetText(text::kTransportRefused));
            }
            return false;
        }
        const Ref<IMachineEconomy> economy = MachineServices::Get().economy;
        const int fee =
            economy ? static_cast<int>(RoundHalfToEven(economy->GetTransportFee(moverRecord->id, distance))) : 0;
        // Refusal takes both a lack of money and a location that wants payment. Without an economy
        // service the fee is 0.
        if (MachineServices::Company().GetMoney() < fee && locations->RequiresPayment(location)) {
            if (hud) {
                hud->ShowMessage(Localization::GetText(text::kTransportFeeTitle),
                                 Localization::Format(text::kTransportFeeMissing, fee));
            }
            return false;
        }
        if (economy) {
            economy->ChargeTransportFee(fee);
        }
    }
    // A spot inside the location marks where the rear face goes; for one outside it the caller's
    // flags decide.
    if (locations->ContainsPoint(location, spot->position)) {
        flags |= Machine::kFromRear;
    }
    const Ref<IMachineHud> hud = MachineServices::Get().hud;
    const bool farMove = distance >= Machine::kShortMove;
    // A short move, an open window slot, an immediate request or a missing HUD moves the machine
    // at once; other moves go behind the loading screen.
    if (!farMove || GameFlags::IsWindowSlotAOpen() || immediate || !hud) {
        Teleport(flags, Machine::kMove, spot->position, spot->rotation);
        BringCarriedMachine(farMove);
        TurnCameraBehind();
    } else {
        // The move is handed to the HUD as a routine, so true means that it was accepted. A caller
        // should not count on the new position as soon as this returns.
        hud->RunBehindLoadingScreen(TeleportBehindLoadingScreen(flags, *spot), kLoadingStyle, kLoadingFlags);
    }
    return true;
}

void MachinePlacement::BringCarriedMachine(bool farMove) {
    // A machine that follows this one drives after it on a short move; from farther, with the carrier behind it, it
    // would back the whole way at its reverse pace (the 220 m from the yard's gate to the west plot took the roller
    // over two minutes) and steer straight at the carrier through whatever lies between, so it is set down near.
    const Ref<Machine> carried = farMove ? machine.Couplings().CarriedMachine() : Ref<Machine>();
    if (carried) {
        // This must follow the carrier's own teleport, as it searches round the carrier's new
        // position. If the carried machine is parked or finds no spot, it stays where it is and
        // the carrier's move still stands.
        carried->MoveNear(kFollowerFlags, machine.GetPosition());
    }
}

// The spot is taken by value because the caller's copy ends before the routine may have finished.
// The routine also uses this object, which has to outlive it.
Routine MachinePlacement::TeleportBehindLoadingScreen(int flags, PoseValue spot) {
    Teleport(flags, Machine::kMove, spot.position, spot.rotation);
    BringCarriedMachine(true);
    if (const Ref<IMachineCamera> camera = MachineServices::Get().camera) {
        // The camera first catches up with the machine's new place and is then turned; the steps
        // follow the teleport because both depend on where the machine now stands.
        camera->CompleteFollowStep();
    }
    TurnCameraBehind();
    co_await NextFrame();
}

void MachinePlacement::TurnCameraBehind() {
    // A spot faces its own way, toward the road out: the player looks along it, not at it from the side.
    const Ref<IMachineCamera> camera = MachineServices::Get().camera;
    // Moving a machine that the player does not control, such as a carried one, must leave the
    // view alone.
    if (camera && IMachineFleet::GetCurrentMachine().Get() == &machine) {
        camera->TurnBehindMachine();
    }
}

// There is no parking check, as the flags decouple. The reason kFreeSpot makes LetGo send a
// coupled implement to a free spot of its own.
bool MachinePlacement::PlaceAtFreeSpot() {
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    const std::optional<PoseValue> spot = locations ? locations->FindFreePoseAtDefault(machine) : std::nullopt;
    if (!spot) {
        machine.ShowToast(Localization::GetText(text::kNoFreeSpot), 1, IMachineHud::kSoundStyle, 2.0f);
        return false;
    }
    Teleport(kFreeSpotFlags, Machine::kFreeSpot, spot->position, spot->rotation);
    return true;
}

// Outside the driving state only part poses are restored and the body stays put. Otherwise the
// ways are tried from the nearest to the last resort: host, carrier, tagged location, spawn pose
// nearby, default free spot.
void MachinePlacement::Recover() {
    if (machine.GetState() != Machine::kDriving) {
        machine.Parts().RestorePoses(false, Machine::kRestoreEnabled);
        return;
    }
    if (machine.IsAttachedToHost()) {
        if (const Ref<Machine> host = machine.GetHost()) {
            // The host has to be the one that moves: its teleport brings this machine along by the
            // coupling, while moving this one alone would pull the pair apart.
            host->Recover();
            return;
        }
    }
    // Each of the two teleports by itself when it succeeds, so the second is tried only after the
    // first has returned false.
    if (RecoverOnCarrier() || RecoverAtTaggedLocation()) {
        return;
    }
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    const std::optional<PoseValue> spot =
        locations ? locations->FindMachineSpawnPose(machine, 1, machine.position) : std::nullopt;
    if (!spot) {
        // Unlike the other recoveries this one decouples, so an implement does not stay with the
        // machine.
        PlaceAtFreeSpot();
        return;
    }
    Teleport(kRecoveryFlags, Machine::kRecovery, spot->position, spot->rotation);
}

bool MachinePlacement::RecoverOnCarrier() {
    const Ref<ICarrierAttachment> attachment = machine.Parts().CarrierAttachment();
    if (!machine.IsCarried() || !attachment) {
        return false;
    }
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    const Ref<CarrierHandle> handle = attachment->LinkedHandle();
    if (!locations || !handle) {
        return false;
    }
    const PoseValue spot = handle->GetDropPose();
    // The drop pose is fixed by the carrier's handle, so it is only tested and no other is looked
    // for. When it is taken, false lets Recover go on to the next way.
    if (!locations->IsPoseFree(machine, spot, true)) {
        return false;
    }
    Teleport(kRecoveryFlags, Machine::kRecovery, spot.position, spot.rotation);
    return true;
}

bool MachinePlacement::RecoverAtTaggedLocation() {
    const Ref<MachineRecord> record = machine.GetRecord();
    if (!record->HasAnyTag()) {
        return false;
    }
    // The tags are copied, so a change to the record during the teleport cannot upset the loop.
    // They serve as location names and are tried in order until one yields a free pose.
    const std::vector<std::string> tags = record->tags;
    return std::any_of(tags.begin(), tags.end(), [this](const std::string& tag) { return RecoverAtLocation(tag); });
}

bool MachinePlacement::RecoverAtLocation(const std::string& name) {
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    const std::optional<PoseValue> spot =
        locations ? locations->FindFreePoseInLocation(machine, name, 0, 1) : std::nullopt;
    if (!spot) {
        return false;
    }
    // Parts are given kMove as the reason here, where the recoveries on a carrier and near the
    // machine give kRecovery.
    Teleport(kLocationRecoveryFlags, Machine::kMove, spot->position, spot->rotation);
    return true;
}

// A refusal shows a notice, so this is meant for an actual attempt to move and not for a silent
// query.
bool MachinePlacement::CanMove() {
    if (machine.IsParked()) {
        machine.ShowToast(Localization::GetText(text::kMachineParked), 0, IMachineHud::kSoundStyle, 2.0f);
        return false;
    }
    return true;
}

} // namespace sitework
