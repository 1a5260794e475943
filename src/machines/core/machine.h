/// The behaviour on the root of every machine: trucks, diggers, stationary machines and the implements that hang on
/// them. It is the front over the machine's concerns, each a class of its own: its parts (`Parts`), its state
/// (`States`), its speed (`Speed`), its placement and teleporting (`Placement`), its coupling (`Couplings`), its
/// activation (`Activation`), its look (`MachineLook`) and its saving (`MachineSaving`). The concrete classes say what
/// kind of machine it is.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"
#include "machines/core/machine_activation.h"
#include "machines/core/machine_couplings.h"
#include "machines/core/machine_kind.h"
#include "machines/core/machine_look.h"
#include "machines/core/machine_part_registry.h"
#include "machines/core/machine_placement.h"
#include "machines/core/machine_record.h"
#include "machines/core/machine_speed.h"
#include "machines/core/machine_state.h"
#include "machines/core/machine_states.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sitework {

class BoxCollider;
class IMachineVehicle;
class Rigidbody;
class Texture;
struct Vector4;

class Machine : public ManagedBehaviour {
public:
    /// State bits: one of them is the machine's state.
    enum State : std::int32_t {
        kIdle = static_cast<std::int32_t>(MachineState::Idle),
        kDriving = static_cast<std::int32_t>(MachineState::Driving),
        kWorking = static_cast<std::int32_t>(MachineState::Working),
    };
    /// Bits of `couplingFlags`.
    enum Coupling : std::int32_t {
        kFree = static_cast<std::int32_t>(MachineCoupling::Free),
        kHasImplement = static_cast<std::int32_t>(MachineCoupling::HasImplement),
        kOnHost = static_cast<std::int32_t>(MachineCoupling::OnHost),
        kCarried = static_cast<std::int32_t>(MachineCoupling::Carried),
    };
    /// What a concrete class is.
    enum ControlKind : std::int32_t { kDrivenVehicle = 1, kStationaryMachine = 2, kImplement = 4 };
    /// Bits of the flags of `Teleport`.
    enum TeleportFlag : std::int32_t {
        kDecouple = 1,
        kReset = 2,
        kPartsOnly = 4,
        kExactPosition = 8,
        kResetPlacement = 16,
        kFromRear = 32,
    };
    /// Reasons of a teleport, handed to the parts.
    enum TeleportReason : std::int32_t { kRecovery = 0, kRestoreEnabled = 1, kMove = 2, kFreeSpot = 3 };

    /// km/h above which a machine counts as moving.
    static constexpr float kMovingSpeed = 2.0f;
    /// Metres; a longer move is paid and goes behind the loading screen.
    static constexpr float kShortMove = 150.0f;

    // Editor fields.

    bool hideInFleetList = false;
    /// While active, every 15 s: without a tag on its record the player is told and the speed check is armed.
    bool needsTag = false;
    bool checkClearance = false;
    float clearanceExtra = 10.0f;
    /// km/h.
    float speedThreshold = 10.0f;
    int allowedStates = 0;
    Ref<BoxCollider> boundsCollider;
    MachineKind machineKind = MachineKind::None;
    bool hasSupportParts = false;
    /// The part whose body is the machine's body.
    Ref<MachineComponent> mainPart;
    Ref<Transform> hookAnchor;
    Ref<GameObject> parkingMarker;
    /// The prefab's name for its machine in the catalogue: the id alone, as the fleet's catalogue holds the rest of
    /// the record and is its one home. The fleet's record of that id takes its place; a machine made where no fleet
    /// holds the id (a tool of the developers, a test) goes on with this bare record.
    MachineRecord prefabRecord;
    std::vector<Vector3> localPoints;

    static void DescribeFields(FieldTable<Machine>& fields);

    // What every concrete class says, and what some change.

    virtual int GetControlKind() const = 0;
    virtual int GetDefaultState() const = 0;
    /// Sets the body transform and the body.
    virtual void ResolveBody() = 0;
    virtual Ref<Rigidbody> GetBody() const { return body; }
    virtual bool IsDriveBlocked() const { return speed.IsStopRequested(); }
    virtual void SetDriveBlocked(bool blocked) { speed.RequestStop(blocked); }
    virtual void SetSpeedLimitExceeded(bool exceeded) { speed.RequestSpeedLimit(exceeded); }
    virtual void SetFrozen(bool frozen);
    virtual void Tick();
    virtual bool CanBeLeft() { return states.CheckLeave(); }
    virtual bool CheckStateChange(int newState) { return states.CheckChange(newState); }
    virtual void SaveToRecord();

    // The concerns.

    MachinePartRegistry& Parts() { return parts; }
    const MachinePartRegistry& Parts() const { return parts; }
    MachineStates& States() { return states; }
    MachineSpeed& Speed() { return speed; }
    MachinePlacement& Placement() { return placement; }
    MachineCouplings& Couplings() { return coupling; }
    const MachineCouplings& Couplings() const { return coupling; }
    MachineActivation& Activation() { return activation; }

    // Set-up.

    /// Right after the fleet made the machine; the record is none for a new one.
    void Setup(MachineSaveState* saveRecord);
    void Initialize();
    void ShowIndicators();
    /// The world's texture array is up: every material of the machine takes it and the transform of cell (0, 0).
    void ApplyEnvironmentLook(const std::shared_ptr<Texture>& worldTexture, const Vector4& tileTransform) {
        look.ApplyEnvironmentLook(worldTexture, tileTransform);
    }
    void Despawn();
    void StartEnvironmentTexture() { look.StartEnvironmentTexture(); }
    void LateTick();
    void FixedTick();

    // The body: where the machine is. The root's transform until a body is resolved.

    Transform& GetBodyTransform() const;
    Vector3 GetPosition() const;
    Quaternion GetRotation() const;
    Ref<MachineRecord> GetRecord() const { return record; }
    Ref<IMachineVehicle> GetVehicle() const { return vehicle; }
    bool IsReversing() const { return speed.IsReversing(); }
    bool IsBraking() const { return speed.IsBraking(); }
    const std::vector<Vector3>& GetLocalPoints() const { return localPoints; }
    void SetJointMoved(bool moved) { jointMovedThisFrame = moved; }
    bool HasJointMoved() const { return jointMovedThisFrame; }

    // Forwarders for the many callers of each concern.

    void AttachParts(std::vector<Ref<MachineComponent>> added, int value, Vector3 at, Quaternion rotation) {
        parts.AttachParts(std::move(added), value, at, rotation);
    }
    void DetachParts(std::vector<Ref<MachineComponent>> removed) { parts.DetachParts(std::move(removed)); }
    Ref<MachineComponent> FindComponentById(int partId, bool quiet = false) const {
        return parts.FindById(partId, quiet);
    }
    const std::vector<Ref<MachineComponent>>& GetParts() const { return parts.All(); }
    const MachineControls& GetControls() const { return parts.Controls(); }
    std::span<const Ref<Collider>> GetSolidColliders() const { return parts.SolidColliders(); }
    Ref<IMeshCombiner> GetMeshCombiner() const { return parts.MeshCombiner(); }
    void NotifyPerksChanged() { parts.NotifyPerksChanged(); }

    int GetState() const { return states.Current(); }
    int GetPreviousState() const { return states.Previous(); }
    bool SetState(int newState) { return states.Set(newState); }
    bool CycleState() { return states.Cycle(); }
    void ResetState() { states.Reset(); }
    bool ToggleWorkMode() { return states.ToggleWorkMode(); }
    bool HasSelectableStates() const { return states.HasSelectable(); }
    static int GetStateTextId(int state) { return MachineStates::TextId(state); }
    bool CanBeEntered() { return states.CheckEnter(); }
    bool CanSwitchTo(Machine& other) { return states.CanSwitchTo(other); }
    const std::string& GetBlockReason() const { return states.BlockReason(); }

    float GetSpeedKmh() { return speed.Kmh(); }
    float GetAbsSpeedKmh() { return speed.AbsKmh(); }
    bool IsMoving() { return GetAbsSpeedKmh() > kMovingSpeed; }
    std::pair<float, float> GetDisplaySpeed() { return speed.Display(); }
    float GetMaxSpeed() const { return speed.Max(); }
    void SetSpeedLimit(float limit) { speed.SetLimit(limit); }
    float GetSpeedLimit() const { return speed.Limit(); }
    bool IsOverSpeedLimit() { return speed.IsOverLimit(); }
    bool IsOverSpeedThreshold() { return speed.IsOverThreshold(); }
    void SetPartSpeedFlag(bool on) { speed.SetPartFlag(on); }
    void ToggleCruiseControl(bool forceOff) { speed.ToggleCruiseControl(forceOff); }
    /// Whether the cruise control holds a speed now; braking lets it go.
    bool IsCruiseControlEngaged() const { return speed.IsCruiseControlEngaged(); }
    /// Whether the machine has a cruise control to toggle; the tracked machines, steered by their tracks, have none.
    bool HasCruiseControl() const { return speed.HasCruiseControl(); }
    Vector3 GetLastPosition() const { return speed.LastPosition(); }

    void GetLocalBounds(bool withCoupling, bool rearDistance, Vector3& size, Vector3& centre) const {
        placement.GetLocalBounds(withCoupling, rearDistance, size, centre);
    }
    void PrepareSpotProbe(ProbeBox& box, bool withCoupling) const { placement.PrepareSpotProbe(box, withCoupling); }
    void Teleport(int flags, int reason, Vector3 at, Quaternion rotation) {
        placement.Teleport(flags, reason, at, rotation);
    }
    bool MoveNear(int flags, const Vector3& near) { return placement.MoveNear(flags, near); }
    bool PlaceAt(bool searchNear, int flags, const Vector3& at, const Quaternion& rotation) {
        return placement.PlaceAt(searchNear, flags, at, rotation);
    }
    bool TryPlace(const Ref<Location>& location, int mode, bool chargeFee, int flags, bool immediate) {
        return placement.TryPlace(location, mode, chargeFee, flags, immediate);
    }
    bool PlaceAtFreeSpot() { return placement.PlaceAtFreeSpot(); }
    void Recover() { placement.Recover(); }
    bool RecoverAtLocation(const std::string& name) { return placement.RecoverAtLocation(name); }

    bool HasImplement() const { return coupling.HasImplement(); }
    Ref<Machine> GetImplement() const { return coupling.GetImplement(); }
    bool IsAttachedToHost() const { return coupling.IsAttachedToHost(); }
    Ref<Machine> GetHost() const { return coupling.GetHost(); }
    int GetCouplingFlags() const { return coupling.Flags(); }
    Ref<ICouplingPoint> GetImplementCoupling() const { return coupling.ImplementCoupling(); }
    Ref<ICouplingPoint> GetHostCoupling() const { return coupling.HostCoupling(); }
    void OnAttachedToHost(Ref<ICouplingPoint> point, bool attached) { coupling.OnAttachedToHost(point, attached); }
    void OnImplementAttached(Ref<ICouplingPoint> point, bool on) { coupling.OnImplementAttached(point, on); }
    void SetCarried(bool carried) { coupling.SetCarried(carried); }
    bool IsCarried() const { return coupling.IsCarried(); }
    bool CanDrive() const { return coupling.CanDrive(); }
    bool IsSupportDeployed() const { return coupling.IsSupportDeployed(); }
    /// It works only while it stands on its support legs: `ToggleWorkMode` puts it on them first.
    bool HasSupportParts() const { return hasSupportParts; }
    void ToggleSupportParts() { coupling.ToggleSupportParts(); }
    bool HasLinkedZone() const { return coupling.HasLinkedZone(); }
    Ref<IMachineZone> GetLinkedZone() const { return coupling.LinkedZone(); }
    void SetLinkedZone(Ref<IMachineZone> zone) { coupling.SetLinkedZone(std::move(zone)); }
    Ref<CarrierHandle> GetCarrierHandle() const { return coupling.Handle(); }

    void Activate() { activation.Activate(); }
    void Deactivate() { activation.Deactivate(); }
    bool IsActive() const { return activation.IsActive(); }
    bool IsStarted() const { return activation.IsStarted(); }
    bool IsParked() const { return activation.IsParked(); }
    void KeepGroundAtNextActivation() { activation.KeepGroundAtNextActivation(); }
    void OnStartSequenceDone() { activation.OnStartSequenceDone(); }
    void PlayEventSound() { activation.PlayEventSound(); }
    void Park(Transform& zone) { activation.Park(zone); }
    void Unpark() { activation.Unpark(); }
    void LoadOnto(CarrierHandle& handle) { activation.LoadOnto(handle); }
    void ReleaseFromCarrier() { activation.ReleaseFromCarrier(); }

protected:
    void OnDestroy() override;
    void OnManagedUpdate() override;
    void OnManagedLateUpdate() override;
    void OnManagedFixedUpdate() override;

    /// Sets the body of the concrete class.
    void SetBody(Transform& bodyTransform, Ref<Rigidbody> body);
    /// Takes the main part's transform and body as the machine's; warns when there is no main part.
    void SetBodyFromMainPart();
    void BlockDriveWhileSupportsMove(bool alsoHost) { coupling.BlockDriveWhileSupportsMove(alsoHost); }
    void SetBlockReason(std::string reason) { states.SetBlockReason(std::move(reason)); }
    void SetStateRefusalReason(std::string reason) { states.SetRefusalReason(std::move(reason)); }
    MachineSaveState& CurrentSaveRecord() const { return record->saveRecord; }

private:
    friend class MachineActivation;
    friend class MachineCouplings;
    friend class MachinePlacement;
    friend class MachineStates;

    void CollectParts();
    void OnMachineOrder(const MachineLocationChangedArgs& order) { activation.OnMachineOrder(order); }
    void ShowToast(const std::string& text, int kind, int style, float seconds) const;

    MachinePartRegistry parts{*this};
    MachineStates states{*this};
    MachineSpeed speed{*this};
    MachinePlacement placement{*this};
    MachineCouplings coupling{*this};
    MachineActivation activation{*this};
    MachineLook look{*this};
    Ref<Transform> bodyTransform;
    Ref<Rigidbody> body;
    Ref<IMachineVehicle> vehicle;
    Ref<MachineRecord> record;
    bool jointMovedThisFrame = false;
    /// Where the body was at the last tick.
    Vector3 position;
};

} // namespace sitework
