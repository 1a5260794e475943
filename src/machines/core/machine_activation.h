/// Bringing a machine into play and out of it: its ticks, its start sequence, its colliders' layer, the tag check and
/// the countdown that sends it back when it is driven out of a site, parking it in a zone and riding on a carrier.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class CarrierHandle;
class IStartSequencer;
class Location;
class Machine;
class Transform;
struct MachineLocationChangedArgs;

class MachineActivation {
public:
    explicit MachineActivation(Machine& owner) : machine(owner) {}
    MachineActivation(const MachineActivation&) = delete;
    MachineActivation& operator=(const MachineActivation&) = delete;

    void Activate();
    void Deactivate();
    void SetStartSequencer(Ref<IStartSequencer> sequencer);
    void OnStartSequenceDone();
    void PlayEventSound();

    void SetParked(bool parked);
    void Park(Transform& zone);
    void Unpark();
    void LoadOnto(CarrierHandle& handle);
    void ReleaseFromCarrier();

    /// A location order came: leaving a site starts the countdown, and the machines waiting there are taken in.
    void OnMachineOrder(const MachineLocationChangedArgs& order);
    /// Levels the ground cells under the machine's footprint to just below it.
    void FlattenGroundUnder();
    /// The machine stands where the save had it, on the ground that the save kept with it: its next activation
    /// leaves that ground as it is.
    void KeepGroundAtNextActivation() { groundAsSaved = true; }
    /// Stops everything the machine runs of its own: the countdown, the tag check and the order handler.
    void ReleaseRoutines();

    bool IsActive() const { return isActive; }
    bool IsStarted() const { return isStarted; }
    bool IsParked() const { return isParked; }
    bool IsLocationCountdownRunning() const { return tagRoutine.IsRunning(); }

private:
    void SubscribeTicks();
    void UnsubscribeTicks();
    void StartStartSequence();
    void StopStartSequence();
    /// A machine that stops working goes idle: its ticks and start sequence end, its parts' bodies rest and, unless the
    /// game is being left, its meshes are combined again.
    void ComeToRest();
    /// Stops what activation started: listening to orders and the tag check.
    void EndActiveWork();

    Routine StartSequence(Ref<IStartSequencer> sequencer);
    Routine TagCheck();
    Routine LocationCountdown(Ref<Location> location);

    Machine& machine;
    bool isActive = false;
    bool isStarted = false;
    bool isParked = false;
    Ref<IStartSequencer> startSequencer;
    bool hasStartSequencer = false;
    Coroutine startRoutine;
    Coroutine activeRoutine;
    float tagDeadline = 0.0f;
    Coroutine tagRoutine;
    bool orderHandlerAdded = false;
    bool groundAsSaved = false;
};

} // namespace sitework
