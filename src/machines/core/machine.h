/// The behaviour on the root of every machine: trucks, diggers, stationary machines and the implements that hang on
/// them. It holds the machine's state (one bit out of its allowed states), its coupling to other machines, its parts
/// sorted by role and by tick phase, its place in the world, its speed and odometer, and it moves its pose and part
/// states into and out of its fleet record. The concrete classes say what kind of machine it is.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/math/pose_value.h"
#include "machines/core/i_machine_camera.h"
#include "machines/core/machine_kind.h"
#include "machines/core/machine_record.h"
#include "machines/core/machine_state.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sitework {

class BoxCollider;
class CarrierHandle;
class Collider;
class ICarrierAttachment;
class ICouplingPoint;
class ICruiseControl;
class IJointedPart;
class ILeaveCheckPart;
class ILoadContainerPart;
class IMachineVehicle;
class IMachineZone;
class IMeshCombiner;
class IStartSequencer;
class IStateCheckPart;
class IStateObjectGroup;
class Location;
class Material;
class MachineComponent;
class Rigidbody;
class Texture;
struct Vector4;
struct MachineLocationChangedArgs;

/// What the player's on-screen controls are made of for this machine; the HUD lays them out.
struct MachineControls {
    MachineKind machineKind = MachineKind::None;
    int allowedStates = 0;
    /// Driving groups, in order.
    std::vector<int> drivingGroups;
    std::vector<Ref<IJointedPart>> jointedControls;
    std::vector<Ref<MachineComponent>> controls;
};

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

    static constexpr float kKmhPerMetrePerSecond = 3.6f;
    static constexpr float kMphPerKmh = 0.621371f;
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
    /// The catalogue record the prefab comes with; the fleet's record of its id takes its place.
    MachineRecord prefabRecord;
    std::vector<Vector3> localPoints;

    static void DescribeFields(FieldTable<Machine>& fields);

    // Virtual operations that every concrete class supplies.

    virtual int GetControlKind() const = 0;
    virtual int GetDefaultState() const = 0;
    /// Sets the body transform and the body.
    virtual void ResolveBody() = 0;

    // Virtual operations with a base behaviour.

    virtual Vector3 GetFootprintCentre() const;
    virtual Vector3 GetRearOffset() const;
    virtual Ref<Rigidbody> GetBody() const { return body; }
    virtual bool IsDriveBlocked() const;
    virtual void SetDriveBlocked(bool blocked);
    virtual void SetSpeedLimitExceeded(bool exceeded);
    virtual bool IsReversing() const;
    virtual bool IsBraking() const;
    virtual void LateTick();
    virtual void Tick();
    virtual void FixedTick();
    virtual void SetFrozen(bool frozen);
    virtual void OnPrepared() {}
    virtual void Initialize();
    virtual void CollectParts();
    virtual void BuildPartLists(bool full);
    virtual void BuildCameraPoints();
    virtual void BuildControlLayout();
    virtual void OnAttachedToHost(Ref<ICouplingPoint> hostPoint, bool attached);
    virtual void OnImplementAttached(Ref<ICouplingPoint> implementPoint, bool attached);
    virtual bool CanMove();
    virtual void Despawn();
    virtual void LoadFromRecord(MachineSaveState* saveRecord);
    virtual void SaveToRecord();
    virtual bool CanBeEntered();
    virtual bool CanBeLeft();
    virtual bool CanSwitchTo(Machine& other);
    virtual bool CheckStateChange(int newState);

    // Set-up and phases.

    /// Right after the fleet made the machine; the record is none for a new one.
    void Setup(MachineSaveState* saveRecord);
    void ApplyControlOption();
    void AttachParts(std::vector<Ref<MachineComponent>> added, int value, Vector3 position, Quaternion rotation);
    void DetachParts(std::vector<Ref<MachineComponent>> removedParts);
    void ShowIndicators();
    /// The world's texture array is up: every material of the machine takes it and the transform of cell (0, 0).
    void ApplyEnvironmentLook(const std::shared_ptr<Texture>& worldTexture, const Vector4& tileTransform);

    // Placement.

    /// Size and centre of the bounds box, with the implement when `withCoupling`; with `rearDistance` the centre's z
    /// is the distance from the pivot to the rear face.
    void GetLocalBounds(bool withCoupling, bool rearDistance, Vector3& size, Vector3& centre) const;
    void Teleport(int flags, int reason, Vector3 position, Quaternion rotation);
    bool MoveNear(int flags, const Vector3& position);
    bool PlaceAt(bool searchNear, int flags, const Vector3& position, const Quaternion& rotation);
    bool TryPlace(const Ref<Location>& location, int mode, bool chargeFee, int flags, bool immediate);
    bool PlaceAtFreeSpot();
    void Recover();
    bool RecoverOnCarrier();
    bool RecoverAtTaggedLocation();
    bool RecoverAtLocation(const std::string& name);
    void SavePoses(bool initial);
    void RestorePosesFromSlot(bool initial);
    void RestorePoses(bool all, int reason);
    void NotifyPartsTeleported(int flags, int reason);
    void ResetParts();

    // Speed and limits.

    /// Signed, along the vehicle's forward; 0 unless driving.
    float GetSpeedKmh();
    float GetAbsSpeedKmh();
    bool IsMoving() { return GetAbsSpeedKmh() > kMovingSpeed; }
    /// The speed in the player's unit, and in mph.
    std::pair<float, float> GetDisplaySpeed();
    float GetMaxSpeed() const;
    void SetSpeedLimit(float limit);
    float GetSpeedLimit() const { return speedLimit; }
    bool IsOverSpeedLimit();
    bool IsOverSpeedThreshold();
    void SetPartSpeedFlag(bool on) { partSpeedFlag = on; }
    void UpdateOdometer();
    void ToggleCruiseControl(bool forceOff);

    // States and checks.

    bool SetState(int newState);
    bool CanEnterState(int newState);
    bool CycleState();
    void ResetState();
    bool ToggleWorkMode();
    bool HasSelectableStates() const { return (allowedStates & ~GetDefaultState()) != 0; }
    static int GetStateTextId(int state);

    // Activation.

    void Activate();
    void Deactivate();
    void SetPartsPhysicsActive(bool active, bool force);
    void FreezeChainParts(bool frozen);
    void NotifyPerksChanged();
    void FlattenGroundUnder();
    void OnStartSequenceDone();

    // Parking and carriers.

    void SetParked(bool parked);
    void Park(Transform& zone);
    void Unpark();
    void LoadOnto(CarrierHandle& handle);
    void ReleaseFromCarrier();

    // Coupling.

    bool HasImplement() const { return (couplingFlags & kHasImplement) != 0; }
    Ref<Machine> GetImplement() const;
    bool IsAttachedToHost() const { return (couplingFlags & kOnHost) != 0; }
    Ref<Machine> GetHost() const;
    void SetImplementCoupling(Ref<ICouplingPoint> point);
    void SetHostCoupling(Ref<ICouplingPoint> point);
    void SetCarried(bool carried);
    bool CanDrive() const;
    void SetSupportDeployed(bool deployed, bool notify);
    void ToggleSupportParts();
    void RegisterTogglePart(Ref<IJointedPart> part);
    void UnregisterTogglePart(const Ref<IJointedPart>& part);

    // Parts.

    Ref<MachineComponent> FindComponentById(int partId, bool quiet = false) const;
    int IndexOfComponentById(int partId) const;
    Ref<MachineComponent> FindComponentByIdQuiet(int partId) const { return FindComponentById(partId, true); }
    const std::vector<Ref<MachineComponent>>& GetParts() const { return parts; }
    const std::vector<Ref<MachineComponent>>& GetUpdateParts() const { return updateParts; }
    const std::vector<Ref<MachineComponent>>& GetLateParts() const { return lateParts; }
    const std::vector<Ref<MachineComponent>>& GetFixedParts() const { return fixedParts; }
    const std::vector<Ref<ILoadContainerPart>>& GetLoadParts() const { return loadParts; }
    const std::vector<Ref<IJointedPart>>& GetToggleParts() const { return toggleParts; }
    const MachineControls& GetControls() const { return controls; }
    const IMachineCamera::CameraPoints& GetCameraPoints() const { return cameraPoints; }

    // Accessors.

    int GetState() const { return state; }
    int GetPreviousState() const { return previousState; }
    int GetAllowedStates() const { return allowedStates; }
    int GetCouplingFlags() const { return couplingFlags; }
    bool IsActive() const { return isActive; }
    bool IsStarted() const { return isStarted; }
    bool IsParked() const { return isParked; }
    bool IsCarried() const { return isCarried; }
    bool CarriesMachine() const { return carriesMachine; }
    bool IsSupportDeployed() const { return supportDeployed; }
    /// It works only while it stands on its support legs: `ToggleWorkMode` puts it on them first.
    bool HasSupportParts() const { return hasSupportParts; }
    /// The body's transform: where the machine is. The root's until a body is resolved.
    Transform& GetBodyTransform() const;
    Vector3 GetPosition() const;
    Quaternion GetRotation() const;
    Vector3 GetLastPosition() const { return lastPosition; }
    const std::vector<Vector3>& GetLocalPoints() const { return localPoints; }
    Ref<MachineRecord> GetRecord() const { return record; }
    /// The colliders that a touch or a probe meets: the parts that are solid, not the triggers.
    std::span<const Ref<Collider>> GetSolidColliders() const { return solidColliders; }
    Ref<IMachineVehicle> GetVehicle() const { return vehicle; }
    Ref<ICouplingPoint> GetImplementCoupling() const { return implementCoupling; }
    Ref<ICouplingPoint> GetHostCoupling() const { return hostCoupling; }
    bool HasLinkedZone() const { return hasLinkedZone; }
    Ref<IMachineZone> GetLinkedZone() const { return linkedZone; }
    void SetLinkedZone(Ref<IMachineZone> zone);
    bool HasStateObjectGroup() const { return hasStateObjectGroup; }
    Ref<IStateObjectGroup> GetStateObjectGroup() const { return stateObjectGroup; }
    Ref<IMeshCombiner> GetMeshCombiner() const { return meshCombiner; }
    Ref<CarrierHandle> GetCarrierHandle() const { return carrierHandle; }
    bool HasCarrierAttachment() const { return hasCarrierAttachment; }
    Ref<ICarrierAttachment> GetCarrierAttachment() const { return carrierAttachment; }
    Ref<ICarrierAttachment> GetCarriedAttachment() const { return carriedAttachment; }
    void SetCarriedAttachment(Ref<ICarrierAttachment> attachment);
    float GetAuxValue() const { return auxValue; }
    void SetAuxValue(float value) { auxValue = value; }
    void SetJointMoved(bool moved) { jointMovedThisFrame = moved; }
    bool HasJointMoved() const { return jointMovedThisFrame; }
    const std::string& GetBlockReason() const { return blockReason; }
    const std::string& GetStateRefusalReason() const { return stateRefusalReason; }
    bool IsLocationCountdownRunning() const { return tagRoutine.IsRunning(); }
    void PlayEventSound();

protected:
    void Awake() override;
    void OnDestroy() override;

    void OnManagedUpdate() override;
    void OnManagedLateUpdate() override;
    void OnManagedFixedUpdate() override;

    /// Sets the body of the concrete class.
    void SetBody(Transform& bodyTransform, Ref<Rigidbody> body);
    /// Takes the main part's transform and body as the machine's; warns when there is no main part.
    void SetBodyFromMainPart();
    /// The support parts are up and a toggle part moves: the drive is held, and `alsoHost` holds the host's too.
    void BlockDriveWhileSupportsMove(bool alsoHost);
    void SetBlockReason(std::string reason) { blockReason = std::move(reason); }
    void SetStateRefusalReason(std::string reason) { stateRefusalReason = std::move(reason); }
    MachineSaveState& CurrentSaveRecord() const { return record->saveRecord; }

private:
    /// Whether every leave check part allows it; the first that does not gives its reason as `blockReason`.
    bool PartsAllow(bool (ILeaveCheckPart::*allows)());
    void TickParts(const std::vector<Ref<MachineComponent>>& list, void (MachineComponent::*hook)());
    void SubscribeTicks();
    void UnsubscribeTicks();
    void StartStartSequence();
    void StopStartSequence();
    /// A machine that stops working goes idle: its ticks and start sequence end, its parts' bodies rest and, unless the
    /// game is being left, its meshes are combined again.
    void ComeToRest();
    void MoveSolidColliders(int fromLayer, int toLayer);
    void OnMachineOrder(const MachineLocationChangedArgs& order);
    void ReleaseRoutines();
    /// Stops what activation started: listening to orders and the tag check.
    void EndActiveWork();
    void ShowToast(const std::string& text, int kind, int style, float seconds) const;
    bool HasAnyTag() const;

    Routine StartSequence(Ref<IStartSequencer> sequencer);
    Routine TagCheck();
    Routine LocationCountdown(Ref<Location> location);
    Routine AttachAtEndOfFrame(std::vector<Ref<MachineComponent>> added, int value, Vector3 position,
                               Quaternion rotation);
    Routine DetachAtEndOfFrame(std::vector<Ref<MachineComponent>> removedParts);
    Routine TeleportBehindLoadingScreen(int flags, PoseValue spot);
    void StartEnvironmentTexture();
    Routine ApplyEnvironmentTexture(std::shared_ptr<Texture> texture);

    bool partSpeedFlag = false;
    bool tagSpeedFlag = false;
    float speedLimit = 0.0f;
    bool speedLimitActive = false;
    int state = kIdle;
    int previousState = kIdle;
    int builtStateMask = 0;
    Ref<Transform> bodyTransform;
    Vector3 footprintCentre;
    Ref<Rigidbody> body;
    std::vector<Ref<MachineComponent>> parts;
    std::vector<Ref<IStateCheckPart>> stateCheckParts;
    std::vector<Ref<ILeaveCheckPart>> leaveCheckParts;
    std::vector<Ref<ILoadContainerPart>> loadParts;
    std::vector<Ref<MachineComponent>> updateParts;
    std::vector<Ref<MachineComponent>> lateParts;
    std::vector<Ref<MachineComponent>> fixedParts;
    std::vector<Ref<IJointedPart>> toggleParts;
    std::vector<Ref<Collider>> solidColliders;
    Ref<IMachineVehicle> vehicle;
    bool supportDeployed = false;
    bool jointMovedThisFrame = false;
    MachineControls controls;
    int appliedControlOption = 99;
    bool isActive = false;
    bool isStarted = false;
    Ref<IStartSequencer> startSequencer;
    bool hasStartSequencer = false;
    Coroutine startRoutine;
    int couplingFlags = kFree;
    Ref<ICouplingPoint> implementCoupling;
    Ref<ICouplingPoint> hostCoupling;
    Ref<IMachineZone> linkedZone;
    bool hasLinkedZone = false;
    bool isParked = false;
    Ref<IStateObjectGroup> stateObjectGroup;
    bool hasStateObjectGroup = false;
    float cachedSpeed = 0.0f;
    int cachedSpeedFrame = -1;
    IMachineCamera::CameraPoints cameraPoints;
    Ref<MachineRecord> record;
    /// The shared materials of the machine's renderers, each once.
    std::vector<std::shared_ptr<Material>> materialSet;
    Ref<IMeshCombiner> meshCombiner;
    bool hasMeshCombiner = false;
    float auxValue = 0.0f;
    Vector3 lastPosition;
    Vector3 position;
    Ref<ICruiseControl> cruiseControl;
    float tagDeadline = 0.0f;
    Coroutine tagRoutine;
    Ref<CarrierHandle> carrierHandle;
    Ref<ICarrierAttachment> carrierAttachment;
    bool hasCarrierAttachment = false;
    bool isCarried = false;
    Ref<ICarrierAttachment> carriedAttachment;
    bool carriesMachine = false;
    Coroutine activeRoutine;
    bool orderHandlerAdded = false;
    std::string blockReason;
    std::string stateRefusalReason;
};

} // namespace sitework
