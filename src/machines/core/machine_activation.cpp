// Brings a machine into play and out of it, parks it, loads it onto a carrier and runs its tag check and countdown.
#include "machines/core/machine_activation.h"

#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/core/manager_base.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/physics/physics_layer.h"
#include "machines/core/carrier_handle.h"
#include "machines/core/i_carrier_attachment.h"
#include "machines/core/i_machine_camera.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/i_machine_locations.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/i_machine_world.h"
#include "machines/core/i_mesh_combiner.h"
#include "machines/core/i_start_sequencer.h"
#include "machines/core/machine.h"
#include "machines/core/machine_component.h"
#include "machines/core/machine_services.h"
#include "texts/machines.h"
#include "ui/popups/popup_data.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sitework {

namespace {
// Layers of a machine's solid colliders: parked (out of play) and in play.
constexpr int kParkedLayer = PhysicsLayer::ParkedMachine;
// Activate moves colliders from kParkedLayer to this layer and Deactivate moves them back, so the
// two calls have to name the pair in opposite order.
constexpr int kActiveLayer = PhysicsLayer::ActiveMachine;

// The states that unparking returns to.
constexpr int kWorkingStatesMask = 14;

// Seconds.
constexpr float kTagCheckInterval = 15.0f;
// Length of the grace period that LocationCountdown gives a machine to get back to the location it
// left.
constexpr float kCountdownSeconds = 10.0f;
// Matches the 1.0f duration of the countdown toast, so a new number is due as the last one runs
// out.
constexpr float kCountdownStep = 1.0f;

// Ground levelling under a machine that comes into play: metres below the machine's origin.
constexpr float kFlattenDepth = -0.02f;
// Taken off on top of kFlattenDepth: under a level, unscaled machine with its origin at height
// 5.00 the sample point lies at 4.98 and the ground is lowered to 4.97.
constexpr float kFlattenMargin = 0.01f;

/// The implement coupled to the machine comes into play with it, and the coupling is told again.
void ActivateImplement(Machine& machine) {
    if (machine.HasImplement()) {
        if (const Ref<Machine> implement = machine.GetImplement()) {
            implement->Activate();
            // Raised after Activate, so that listeners hear of the coupling once the implement has
            // been told to come into play.
            EventChannelRegistry::MachineCoupled.Raise(&machine, MachineCoupledArgs(&machine, implement, true));
        }
    }
}

// Counterpart of ActivateImplement, but no event is raised here: the implement stays coupled and
// merely goes out of play.
void DeactivateImplement(Machine& machine) {
    if (machine.HasImplement()) {
        if (const Ref<Machine> implement = machine.GetImplement()) {
            implement->Deactivate();
        }
    }
}

/// Every place files the machine as in it or not, as it stands now.
void ApplyStages(Machine& machine) {
    if (const Ref<IMachineLocations> locations = MachineServices::Get().locations) {
        locations->ApplyStagesToMachine(*machine.GetRecord());
    }
}

} // namespace

// Also runs for a parked machine, which then becomes active but keeps its bodies at rest and its
// start sequence unplayed, and gets the parked camera view. Unpark makes up for this later: it
// wakes the bodies, sets the state and starts the sequence when it finds isActive set.
void MachineActivation::Activate() {
    MachinePartRegistry& parts = machine.Parts();
    // The meshes are split before the parts begin to move; ComeToRest starts combining them again.
    if (parts.HasMeshCombiner()) {
        parts.MeshCombiner()->Split();
    }
    if (!isParked) {
        parts.SetPhysicsActive(true, true);
    }
    // Comes after the physics is switched on, so that the freeze has the last word for a machine
    // standing on its support.
    if (machine.IsSupportDeployed()) {
        machine.SetFrozen(true);
    }
    SubscribeTicks();
    const Ref<IMachineCamera> camera = MachineServices::Get().camera;
    // An implement sets no camera points, since it comes into play together with the machine it is
    // coupled to and would replace that machine's points.
    if (machine.GetControlKind() != Machine::kImplement && camera) {
        camera->SetCameraPoints(machine, parts.CameraPoints());
    }
    parts.ApplyControlOption();
    if (isParked) {
        if (camera) {
            camera->ShowParkedView(machine);
        }
    } else {
        machine.SetState(machine.GetPreviousState());
    }
    if (!isParked && !isStarted) {
        StartStartSequence();
    }
    machine.Speed().ClearLimit();
    parts.MoveSolidColliders(kParkedLayer, kActiveLayer);
    parts.SetArmInPlay(true);
    // Has to be set before TagCheck is started below, because its loop runs only while this flag
    // is true.
    isActive = true;
    ActivateImplement(machine);
    ApplyStages(machine);
    // Stopping the old routine first keeps a single tag check per machine when Activate runs again
    // without a Deactivate in between.
    activeRoutine.Stop();
    activeRoutine = machine.StartCoroutine(TagCheck());
    // A machine comes into play clear of the ground; one loaded where it stood already is, and levelling under it
    // would shave off the cut and the heap that it stood in.
    if (groundAsSaved) {
        // The flag holds for one activation: it is cleared here, so the next time the machine
        // comes into play the ground is levelled again.
        groundAsSaved = false;
    } else {
        FlattenGroundUnder();
    }
    // Activate may run twice in a row; the flag keeps the handler from being added a second time,
    // and EndActiveWork clears it when it removes the handler.
    if (!orderHandlerAdded) {
        EventChannelRegistry::MachineLocationChanged += {&machine, &Machine::OnMachineOrder};
        orderHandlerAdded = true;
    }
    parts.NotifyPerksChanged();
    machine.StartEnvironmentTexture();
    machine.GetRecord()->SetTimeSinceControlled(0.0f);
}

// Undoes Activate: first the order handler and tag check end, then the implement and a carried
// machine are let go, and last the machine itself comes to rest. A location countdown that is
// already running is not stopped here; ReleaseRoutines does that.
void MachineActivation::Deactivate() {
    EndActiveWork();
    if (const Ref<IMachineWorld> world = MachineServices::Get().world) {
        if (!world->ClearStagePreview()) {
            Log::Error(machine.GetGameObject(), "The environment has no stage preview to clear");
        }
    }
    DeactivateImplement(machine);
    const MachineCouplings& coupling = machine.Couplings();
    // A machine riding on this one is released while this one is still active, before its own
    // bodies are put to rest.
    if (const Ref<Machine> carried = coupling.CarriedMachine()) {
        carried->ReleaseFromCarrier();
    }
    if (machine.GetControlKind() == Machine::kDrivenVehicle && machine.GetVehicle()) {
        machine.GetVehicle()->ParkDataBus();
    }
    machine.Speed().ClearLimit();
    ComeToRest();
    machine.Parts().MoveSolidColliders(kActiveLayer, kParkedLayer);
    machine.Parts().SetArmInPlay(false);
    isActive = false;
}

// Shared by Deactivate and ReleaseFromCarrier. It leaves isActive alone, so each caller clears the
// flag itself.
void MachineActivation::ComeToRest() {
    machine.SetState(Machine::kIdle);
    UnsubscribeTicks();
    // Clears isStarted as well, so the start sequence plays again the next time the machine is
    // brought into play.
    StopStartSequence();
    MachinePartRegistry& parts = machine.Parts();
    parts.SetPhysicsActive(false, true);
    // Combining is work spread over time that would be wasted while the game is being left, so it
    // is not begun then.
    if (!GameFlags::IsLeavingGame() && parts.HasMeshCombiner()) {
        parts.MeshCombiner()->StartCombine();
    }
}

// The ticks hang on the fleet's update host. With no fleet or no host nothing is subscribed, and
// the rest of the activation goes on without ticks.
void MachineActivation::SubscribeTicks() {
    const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
    const Ref<ManagerBase> host = fleet ? fleet->GetUpdateHost() : Ref<ManagerBase>();
    if (!host) {
        return;
    }
    machine.SubscribeUpdate(host);
    machine.SubscribeFixedUpdate(host);
    machine.SubscribeLateUpdate(host);
}

void MachineActivation::UnsubscribeTicks() {
    machine.UnsubscribeUpdate();
    machine.UnsubscribeFixedUpdate();
    machine.UnsubscribeLateUpdate();
}

void MachineActivation::SetStartSequencer(Ref<IStartSequencer> sequencer) {
    startSequencer = std::move(sequencer);
    // Read from the member and not from the parameter, which has just been moved from. An empty
    // sequencer gives false, and the machine then counts as started at once.
    hasStartSequencer = static_cast<bool>(startSequencer);
}

// Without a sequencer isStarted becomes true immediately. With one it stays false until
// OnStartSequenceDone, and a call made while the sequence is running starts no second one.
void MachineActivation::StartStartSequence() {
    if (!hasStartSequencer || !startSequencer) {
        isStarted = true;
        return;
    }
    if (!startRoutine.IsRunning()) {
        startRoutine = machine.StartCoroutine(StartSequence(startSequencer));
    }
}

void MachineActivation::StopStartSequence() {
    // A sequence that has finished has already dropped its handle in OnStartSequenceDone, so there
    // is only something to stop while isStarted is false.
    if (!isStarted) {
        startRoutine.Stop();
    }
    startRoutine = {};
    isStarted = false;
}

// The sequencer is taken by value: if SetStartSequencer replaces the member while the sequence is
// playing, this routine still holds the one it began with.
Routine MachineActivation::StartSequence(Ref<IStartSequencer> sequencer) {
    Routine sequence = sequencer->PlayStartSequence();
    co_await sequence;
    OnStartSequenceDone();
}

void MachineActivation::OnStartSequenceDone() {
    startRoutine = {};
    isStarted = true;
}

void MachineActivation::PlayEventSound() {
    if (hasStartSequencer && startSequencer) {
        startSequencer->PlayEventSound();
    }
}

// Repeats every kTagCheckInterval seconds while the machine is active, so a tag gained just after
// a check takes effect up to 15 seconds later. The result goes to the speed control as a flag; a
// machine that needs no tag has the flag cleared on each pass.
Routine MachineActivation::TagCheck() {
    while (isActive) {
        if (machine.needsTag) {
            if (machine.GetRecord()->HasAnyTag()) {
                machine.Speed().SetTagFlag(false);
            } else {
                machine.ShowToast(Localization::GetText(text::kMachineNeedsTag), PopupData::kPlayNoticeId,
                                  IMachineHud::kSoundStyle, 3.0f);
                machine.Speed().SetTagFlag(true);
            }
        } else {
            machine.Speed().SetTagFlag(false);
        }
        co_await Seconds(kTagCheckInterval);
    }
}

// Does two separate things when a machine leaves a location. If it is this machine, active and at
// a site, its countdown starts. Then, whichever machine left, the idle machines still at that
// location are put to use. An order for entering does neither.
void MachineActivation::OnMachineOrder(const MachineLocationChangedArgs& order) {
    const Ref<MachineRecord> record = machine.GetRecord();
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    // The last condition keeps a second leaving order from starting another countdown beside the
    // running one, which therefore keeps its first deadline and location.
    if (order.record == record && record->machine && record->machine->IsActive() && !order.entered &&
        record->state == MachineRecord::kAtSite && !tagRoutine.IsRunning()) {
        tagRoutine = machine.StartCoroutine(LocationCountdown(order.location));
    }
    if (order.entered || !locations) {
        return;
    }
    const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
    for (const int machineId : locations->MachineIdsAt(order.location)) {
        const Ref<MachineRecord> other = fleet ? fleet->GetMachineRecord(machineId) : Ref<MachineRecord>();
        // A missing fleet leaves `other` empty, so this test also guards the fleet call below. A
        // record without a machine object counts as not active and is taken in too.
        if (other && other->state == MachineRecord::kAtSite && !(other->machine && other->machine->IsActive())) {
            fleet->UseMachine(machineId);
        }
    }
}

Routine MachineActivation::LocationCountdown(Ref<Location> location) {
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    // Looked up once, before the wait, because RecoverAtLocation needs it at the end. A location
    // without a name cannot be recovered to, so the countdown ends before it begins.
    const std::string name = locations ? locations->LocationName(location) : std::string();
    if (name.empty()) {
        tagRoutine = {};
        co_return;
    }
    tagDeadline = Time::Now() + kCountdownSeconds;
    bool arrived = false;
    while (Time::Now() < tagDeadline) {
        const std::vector<int> held = locations->MachineIdsAt(location);
        // The location's own list decides whether the machine is back, and it is asked before each
        // toast, so a machine that has returned sees no further number.
        if (std::find(held.begin(), held.end(), machine.GetRecord()->id) != held.end()) {
            arrived = true;
            break;
        }
        // The cast cuts off the fraction: with 8.98 seconds left the toast shows 8.
        const int secondsLeft = static_cast<int>(tagDeadline - Time::Now());
        machine.ShowToast(Localization::Format(text::kLocationCountdown, secondsLeft), 47, IMachineHud::kSoundStyle,
                          1.0f);
        co_await Seconds(kCountdownStep);
    }
    if (!arrived) {
        machine.RecoverAtLocation(name);
    }
    tagDeadline = 0.0f;
    tagRoutine = {};
}

void MachineActivation::FlattenGroundUnder() {
    const Ref<IMachineWorld> world = MachineServices::Get().world;
    if (!world) {
        return;
    }
    const float cell = world->GroundCellSize();
    // The cell size is a divisor below, so a world that reports zero or less gets no levelling.
    if (cell <= 0) {
        return;
    }
    const Ref<MachineRecord> record = machine.GetRecord();
    // Rounded up, so a part of a cell counts as a whole one: a footprint 2.2 wide on cells of 0.5
    // gives n = 5.
    const int n = static_cast<int>(std::ceil(record->footprintSize.x / cell));
    const int m = static_cast<int>(std::ceil(record->footprintSize.z / cell));
    const Transform& pose = machine.GetBodyTransform();
    // Runs over n + 2 points, one cell more than the footprint on either side. With a width of 2.0
    // and cells of 0.5, n is 4 and i goes from 0 to 5, which puts the local x from -1.5 to 1.0 in
    // steps of 0.5.
    for (int i = 0; i <= n + 1; ++i) {
        for (int j = 0; j <= m + 1; ++j) {
            const Vector3 local{static_cast<float>(i) * cell - static_cast<float>(n + 2) * cell / 2, kFlattenDepth,
                                static_cast<float>(j) * cell - static_cast<float>(m + 2) * cell / 2};
            // Offsets are in the body's own axes, so the grid turns and tilts with the machine,
            // and each point gets its own target height.
            const Vector3 point = pose.TransformPoint(local);
            world->LowerGroundTo(point, point.y - kFlattenMargin);
        }
    }
}

// Goes further than Deactivate by stopping the countdown too, so the machine is not sent back to a
// location afterwards.
void MachineActivation::ReleaseRoutines() {
    EndActiveWork();
    tagRoutine.Stop();
    tagRoutine = {};
    tagDeadline = 0.0f;
}

void MachineActivation::EndActiveWork() {
    if (orderHandlerAdded) {
        EventChannelRegistry::MachineLocationChanged -= {&machine, &Machine::OnMachineOrder};
        orderHandlerAdded = false;
    }
    activeRoutine.Stop();
    activeRoutine = {};
}

// ---- Parking and carriers -----------------------------------------------------------------------------------------

void MachineActivation::SetParked(bool parked) {
    // Only the flag and the marker change here; Park and Unpark do the rest around this call.
    isParked = parked;
    if (machine.parkingMarker) {
        machine.parkingMarker->SetActive(parked);
    }
}

// Stops the machine's work but leaves isActive and the ticks as they are, so Unpark can tell
// whether the machine was in play and should carry on.
void MachineActivation::Park(Transform& zone) {
    SetParked(true);
    machine.GetTransform().SetParent(&zone, true);
    if (machine.GetControlKind() == Machine::kDrivenVehicle && machine.GetVehicle()) {
        machine.GetVehicle()->ParkDataBus();
    }
    machine.SetState(Machine::kIdle);
    StopStartSequence();
    machine.Parts().SetPhysicsActive(false, true);
    if (const Ref<IMachineVehicle> vehicle = machine.GetVehicle()) {
        vehicle->UpdateWheelRays();
    }
    machine.GetRecord()->SetCarried(true);
}

void MachineActivation::Unpark() {
    const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
    machine.GetTransform().SetParent(fleet ? fleet->GetMachineRoot() : Ref<Transform>(), true);
    machine.Parts().SetPhysicsActive(true, true);
    if (isActive) {
        const int previousState = machine.GetPreviousState();
        // Only a previous state with a bit of the mask is resumed: 4 & 14 is 4, so state 4 comes
        // back, while 1 & 14 is 0, so state 1 gives way to the default state.
        machine.SetState((previousState & kWorkingStatesMask) != 0 ? previousState : machine.GetDefaultState());
        if (!isStarted) {
            StartStartSequence();
        }
    }
    SetParked(false);
    if (const Ref<IMachineVehicle> vehicle = machine.GetVehicle()) {
        vehicle->UpdateWheelRays();
    }
    machine.GetRecord()->SetCarried(false);
}

// Brings the machine into play on a carrier, much as Activate does on the ground, but without the
// tag check, the order handler, the camera points and the ground levelling. A parked machine is
// refused and nothing of it changes.
void MachineActivation::LoadOnto(CarrierHandle& handle) {
    if (isParked) {
        return;
    }
    MachineCouplings& coupling = machine.Couplings();
    MachinePartRegistry& parts = machine.Parts();
    coupling.SetCarried(true);
    const Ref<ICarrierAttachment> attachment = parts.CarrierAttachment();
    if (attachment) {
        attachment->LinkTo(handle);
    }
    // The link is kept on both sides, the attachment knowing the handle and the carrier knowing
    // the attachment; ReleaseFromCarrier has to clear both.
    if (handle.carrier) {
        handle.carrier->Couplings().SetCarriedAttachment(attachment);
    }
    if (parts.HasMeshCombiner()) {
        parts.MeshCombiner()->Split();
    }
    parts.SetPhysicsActive(true, true);
    if (coupling.IsSupportDeployed()) {
        machine.SetFrozen(true);
    }
    SubscribeTicks();
    machine.SetState(machine.GetPreviousState());
    if (!isStarted) {
        StartStartSequence();
    }
    PlayEventSound();
    ActivateImplement(machine);
    isActive = true;
    ApplyStages(machine);
    machine.ShowToast(Localization::GetText(text::kMachineLoaded), 21, IMachineHud::kSoundStyle, 2.0f);
    machine.GetRecord()->SetCarried(true);
}

void MachineActivation::ReleaseFromCarrier() {
    if (const Ref<IMachineWorld> world = MachineServices::Get().world) {
        world->ClearStagePreview();
    }
    DeactivateImplement(machine);
    if (machine.GetControlKind() == Machine::kDrivenVehicle && machine.GetVehicle()) {
        machine.GetVehicle()->ParkDataBus();
    }
    ComeToRest();
    isActive = false;
    if (const Ref<ICarrierAttachment> attachment = machine.Parts().CarrierAttachment()) {
        // The handle is read before Unlink, as it is the way to the carrier whose side of the link
        // must be cleared.
        if (const Ref<CarrierHandle> handle = attachment->LinkedHandle(); handle && handle->carrier) {
            handle->carrier->Couplings().SetCarriedAttachment(nullptr);
        }
        attachment->Unlink();
    }
    machine.Couplings().SetCarried(false);
    machine.ShowToast(Localization::GetText(text::kMachineUnloaded), 21, IMachineHud::kSoundStyle, 2.0f);
    machine.GetRecord()->SetCarried(false);
}

} // namespace sitework
