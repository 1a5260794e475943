// The behaviour on the root of every machine: trucks, diggers, stationary machines and the implements that hang on
// them.
#include "machines/core/machine.h"

#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/layer_mask.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/material_property_block.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/core/manager_base.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/math/flat_vector.h"
#include "foundation/physics/box_probe_queries.h"
#include "foundation/physics/physics_layer.h"
#include "foundation/physics/physics_layer_config.h"
#include "machines/core/carrier_handle.h"
#include "machines/core/i_camera_point_part.h"
#include "machines/core/i_carrier_attachment.h"
#include "machines/core/i_control_part.h"
#include "machines/core/i_coupling_point.h"
#include "machines/core/i_cruise_control.h"
#include "machines/core/i_jointed_part.h"
#include "machines/core/i_leave_check_part.h"
#include "machines/core/i_load_container_part.h"
#include "machines/core/i_machine_company.h"
#include "machines/core/i_machine_economy.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/i_machine_locations.h"
#include "machines/core/i_machine_progress.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/i_machine_world.h"
#include "machines/core/i_machine_zone.h"
#include "machines/core/i_material_container.h"
#include "machines/core/i_mesh_combiner.h"
#include "machines/core/i_start_sequencer.h"
#include "machines/core/i_state_check_part.h"
#include "machines/core/i_state_object_group.h"
#include "machines/core/machine_component.h"
#include "machines/core/machine_services.h"
#include "texts/machines.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
// Layers of a machine's solid colliders: parked (out of play) and in play. Colliders on the wheel layer stay.
constexpr int kParkedLayer = PhysicsLayer::ParkedMachine;
constexpr int kActiveLayer = PhysicsLayer::ActiveMachine;
constexpr int kUnswitchedLayer = PhysicsLayer::UnswitchedMachine;

// Probes of the placement and clearance checks.
constexpr int kPlacementQuery = 2;
constexpr int kClearanceQuery = 12;
constexpr float kClearanceRaise = 0.5f;

// The size and centre of the bounds box of a machine that has no bounds collider.
constexpr Vector3 kDefaultBoundsSize{2.5f, 3.0f, 6.0f};
constexpr Vector3 kDefaultBoundsCentre{0.0f, 1.5f, 0.0f};

// Flag sets of the placements.
constexpr int kFreeSpotFlags = Machine::kDecouple | Machine::kReset | Machine::kPartsOnly | Machine::kFromRear;
constexpr int kRecoveryFlags = Machine::kReset | Machine::kPartsOnly;
constexpr int kLocationRecoveryFlags = Machine::kReset | Machine::kPartsOnly | Machine::kFromRear;
constexpr int kImplementFollowFlags = Machine::kReset | Machine::kPartsOnly | Machine::kExactPosition;
// The states that unparking returns to.
constexpr int kWorkingStatesMask = 14;

// Driving control groups, by machine kind.
constexpr std::array kTrackDrivingGroups{32, 64};
constexpr std::array kWheelDrivingGroups{2, 4, 16, 8};

// km/h under which nothing is counted; metres above which a step is not counted into the type's distance.
constexpr float kOdometerSpeed = 1.0f;
constexpr float kLargestCountedStep = 1.0f;
// km/h above which cruise control engages.
constexpr float kCruiseSpeed = 3.0f;

// Seconds.
constexpr float kTagCheckInterval = 15.0f;
constexpr float kCountdownSeconds = 10.0f;
constexpr float kCountdownStep = 1.0f;

// Notices: kind, style and seconds.
constexpr int kSoundStyle = 1;

// The controlled machine's body height, for the shaders that fade what lies above it.
const PropertyId kMachineHeightProperty("machineHeight");
// What the machines' paint reflects, and the world's area textures with the transform of their first cell.
const PropertyId kEnvironmentTextureProperty("environmentTexture");
const PropertyId kWorldTextureProperty("worldAreaTexture");
const PropertyId kTileTransformProperty("worldTileTransform");

// Ground levelling under a machine that comes into play: metres below the machine's origin.
constexpr float kFlattenDepth = -0.02f;
constexpr float kFlattenMargin = 0.01f;

// The loading screen of a long move.
constexpr int kLoadingStyle = 1;
constexpr int kLoadingFlags = 10;

float RoundHalfToEven(float value) {
    return std::nearbyint(value);
}

template <class T>
std::vector<Ref<T>> Collect(const std::vector<Ref<MachineComponent>>& parts) {
    std::vector<Ref<T>> found;
    for (const Ref<MachineComponent>& part : parts) {
        if (T* role = dynamic_cast<T*>(part.Get())) {
            found.push_back(role);
        }
    }
    return found;
}
} // namespace

void Machine::DescribeFields(FieldTable<Machine>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("hideInFleetList", &Machine::hideInFleetList);
    fields.Add("needsTag", &Machine::needsTag);
    fields.Add("checkClearance", &Machine::checkClearance);
    fields.Add("clearanceExtra", &Machine::clearanceExtra);
    fields.Add("speedThreshold", &Machine::speedThreshold);
    fields.AddFlags<MachineState>("allowedStates", &Machine::allowedStates);
    fields.Add("boundsCollider", &Machine::boundsCollider);
    fields.Add("machineKind", &Machine::machineKind);
    fields.Add("hasSupportParts", &Machine::hasSupportParts);
    fields.Add("mainPart", &Machine::mainPart);
    fields.Add("hookAnchor", &Machine::hookAnchor);
    fields.Add("parkingMarker", &Machine::parkingMarker);
    fields.Add("record", &Machine::prefabRecord);
    fields.Add("localPoints", &Machine::localPoints);
}

// ---- Set-up -------------------------------------------------------------------------------------------------------

void Machine::Awake() {
    ManagedBehaviour::Awake();
}

void Machine::OnDestroy() {
    ReleaseRoutines();
}

void Machine::Setup(MachineSaveState* saveRecord) {
    if (!boundsCollider) {
        Log::Warning(GetGameObject(), "The machine has no bounds collider; a default box stands in");
    }
    if (machineKind == MachineKind::None) {
        Log::Error(GetGameObject(), "The machine has no machine kind");
    }
    Initialize();
    for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>()) {
        for (const std::shared_ptr<Material>& material : renderer->SharedMaterials()) {
            if (material && std::find(materialSet.begin(), materialSet.end(), material) == materialSet.end()) {
                materialSet.push_back(material);
            }
        }
    }
    if (saveRecord) {
        LoadFromRecord(saveRecord);
    } else {
        previousState = GetDefaultState();
    }
    IMachineCompany& company = MachineServices::Company();
    if (!company.IsTypeUsed(record->id)) {
        const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
        company.SetTypeUsed(record->id,
                            (fleet && fleet->IsPresetMachine(record->id)) || record->state == MachineRecord::kInUse);
    }
    Deactivate();
    StartEnvironmentTexture();
}

void Machine::StartEnvironmentTexture() {
    if (const Ref<IMachineWorld> world = MachineServices::Get().world) {
        StartCoroutine(ApplyEnvironmentTexture(world->GetEnvironmentTexture()));
    }
}

Routine Machine::ApplyEnvironmentTexture(std::shared_ptr<Texture> texture) {
    // Two frames on, when the machine's renderers have settled.
    co_await EndOfFrame();
    co_await EndOfFrame();
    for (const std::shared_ptr<Material>& material : materialSet) {
        material->SetTexture(kEnvironmentTextureProperty, texture);
    }
}

void Machine::ApplyEnvironmentLook(const std::shared_ptr<Texture>& worldTexture, const Vector4& tileTransform) {
    for (const std::shared_ptr<Material>& material : materialSet) {
        material->SetTexture(kWorldTextureProperty, worldTexture);
        material->SetVector(kTileTransformProperty, tileTransform);
    }
}

void Machine::Initialize() {
    record = prefabRecord;
    if (const Ref<IMachineFleet> fleet = MachineServices::Get().fleet) {
        if (const Ref<MachineRecord> fleetRecord = fleet->GetMachineRecord(prefabRecord.id)) {
            record = fleetRecord;
        }
    }
    if (!record->machine) {
        record->machine = this;
    }
    Vector3 size;
    Vector3 centre;
    GetLocalBounds(false, false, size, centre);
    footprintCentre = {centre.x, 0.0f, centre.z};
    CollectParts();
    BuildCameraPoints();
    ResolveBody();
    const std::vector<Ref<MachineComponent>> snapshot = parts;
    for (const Ref<MachineComponent>& part : snapshot) {
        part->Initialize(*this);
    }
    for (const Ref<MachineComponent>& part : snapshot) {
        part->OnInitialize();
    }
    for (const Ref<MachineComponent>& part : snapshot) {
        part->PostInitialize();
    }
    if (localPoints.empty()) {
        GetLocalBounds(false, false, size, centre);
        localPoints = {centre + Vector3{size.x / 2, 0, size.z / 2}, centre + Vector3{-size.x / 2, 0, size.z / 2},
                       centre + Vector3{-size.x / 2, 0, -size.z / 2}, centre + Vector3{size.x / 2, 0, -size.z / 2}};
    }
    if (!carrierHandle || !carrierHandle->carrier) {
        carrierHandle = GetGameObject().AddComponent<CarrierHandle>();
        carrierHandle->carrier = this;
    }
}

void Machine::CollectParts() {
    if (machineKind != MachineKind::None && machineKind != MachineKind::Articulated &&
        machineKind != MachineKind::Fixed) {
        vehicle = GetComponentInChildren<IMachineVehicle>(true);
    }
    startSequencer = GetComponentInChildren<IStartSequencer>(true);
    hasStartSequencer = static_cast<bool>(startSequencer);
    parts = GetComponentsInChildren<MachineComponent>(true);
    cruiseControl = GetComponentInChildren<ICruiseControl>(true);
    BuildPartLists(true);
}

void Machine::BuildPartLists(bool full) {
    std::stable_sort(parts.begin(), parts.end(), [](const Ref<MachineComponent>& a, const Ref<MachineComponent>& b) {
        return a->order < b->order;
    });
    updateParts.clear();
    lateParts.clear();
    fixedParts.clear();
    for (const Ref<MachineComponent>& part : parts) {
        if (part->stateMask == kDriving || part->stateMask == kWorking || part->stateMask == 8) {
            allowedStates |= part->stateMask;
        }
        const MachineComponent::TickPhase phases = part->GetTickPhases();
        if (phases & MachineComponent::kUpdatePhase) {
            updateParts.push_back(part);
        }
        if (phases & MachineComponent::kLatePhase) {
            lateParts.push_back(part);
        }
        if (phases & MachineComponent::kFixedPhase) {
            fixedParts.push_back(part);
        }
        if (full) {
            if (IMeshCombiner* combiner = dynamic_cast<IMeshCombiner*>(part.Get())) {
                meshCombiner = combiner;
                hasMeshCombiner = true;
            }
        }
    }
    stateCheckParts = Collect<IStateCheckPart>(parts);
    leaveCheckParts = Collect<ILeaveCheckPart>(parts);
    loadParts = Collect<ILoadContainerPart>(parts);
    BuildControlLayout();
    stateObjectGroup = GetComponentInChildren<IStateObjectGroup>(true);
    hasStateObjectGroup = static_cast<bool>(stateObjectGroup);
    carrierAttachment = GetComponentInChildren<ICarrierAttachment>(true);
    hasCarrierAttachment = static_cast<bool>(carrierAttachment);
    if (full) {
        const LayerMask machineLayers =
            PhysicsLayerConfig::Instance() ? PhysicsLayerConfig::GetMachineColliderMask() : LayerMask::All();
        solidColliders.clear();
        for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>(true)) {
            const int layer = collider->GetGameObject().Layer();
            if (!collider->IsTrigger() && layer != kUnswitchedLayer && machineLayers.Contains(layer)) {
                solidColliders.push_back(collider);
            }
        }
    }
    builtStateMask = allowedStates;
}

void Machine::BuildCameraPoints() {
    cameraPoints.clear();
    // Looked up by the state the machine is in: a view for driving and working alike goes under each of them.
    for (const Ref<ICameraPointPart>& point : GetComponentsInChildren<ICameraPointPart>()) {
        const int mask = point->CameraStateMask();
        for (const int state : {kIdle, kDriving, kWorking}) {
            if ((mask & state) != 0) {
                cameraPoints[state].push_back(point);
            }
        }
    }
}

void Machine::BuildControlLayout() {
    controls = MachineControls{machineKind, allowedStates, {}, {}, {}};
    if (GetControlKind() == kDrivenVehicle) {
        if (machineKind == MachineKind::Tracked) {
            controls.drivingGroups.assign(kTrackDrivingGroups.begin(), kTrackDrivingGroups.end());
        } else {
            controls.drivingGroups.assign(kWheelDrivingGroups.begin(), kWheelDrivingGroups.end());
        }
    }
    controls.jointedControls = Collect<IJointedPart>(parts);
    for (const Ref<MachineComponent>& part : parts) {
        if (dynamic_cast<IControlPart*>(part.Get())) {
            controls.controls.push_back(part);
        }
    }
}

void Machine::ApplyControlOption() {
    const int option = GameOptions::GetControlScheme();
    if (appliedControlOption == option) {
        return;
    }
    for (const Ref<IJointedPart>& part : Collect<IJointedPart>(parts)) {
        part->ReloadInputAxis();
    }
    BuildControlLayout();
    appliedControlOption = option;
}

void Machine::SetBody(Transform& transform, Ref<Rigidbody> mainBody) {
    bodyTransform = transform;
    body = mainBody;
}

void Machine::SetBodyFromMainPart() {
    if (!mainPart) {
        Log::Warning(GetGameObject(), "{} has no main part", GetGameObject().Name());
        return;
    }
    SetBody(mainPart->GetTransform(), mainPart->GetComponent<Rigidbody>());
}

Transform& Machine::GetBodyTransform() const {
    return bodyTransform ? *bodyTransform : GetTransform();
}

Vector3 Machine::GetPosition() const {
    return GetBodyTransform().Position();
}

Quaternion Machine::GetRotation() const {
    return GetBodyTransform().Rotation();
}

// ---- Phases -------------------------------------------------------------------------------------------------------

void Machine::OnManagedUpdate() {
    if (!GameFlags::IsPaused()) {
        Tick();
    }
}

void Machine::OnManagedLateUpdate() {
    if (!GameFlags::IsPaused()) {
        LateTick();
    }
}

void Machine::OnManagedFixedUpdate() {
    if (!GameFlags::IsPaused()) {
        FixedTick();
    }
}

void Machine::TickParts(const std::vector<Ref<MachineComponent>>& list, void (MachineComponent::*hook)()) {
    // The test is made as each part's turn comes, so a state changed by an earlier part counts for the later ones.
    for (std::size_t i = 0; i < list.size(); ++i) {
        MachineComponent* part = list[i].Get();
        if (part && part->IsEnabledInMachineState()) {
            (part->*hook)();
        }
    }
}

void Machine::Tick() {
    TickParts(updateParts, &MachineComponent::OnMachineUpdate);
    UpdateOdometer();
    position = GetPosition();
    Shader::Globals().SetFloat(kMachineHeightProperty, position.y);
}

void Machine::LateTick() {
    TickParts(lateParts, &MachineComponent::OnMachineLateUpdate);
    jointMovedThisFrame = false;
}

void Machine::FixedTick() {
    TickParts(fixedParts, &MachineComponent::OnMachineFixedUpdate);
}

void Machine::BlockDriveWhileSupportsMove(bool alsoHost) {
    if (!hasSupportParts || supportDeployed) {
        return;
    }
    for (const Ref<IJointedPart>& part : toggleParts) {
        if (part && part->HasActiveInput() && !part->IsSkippedForDriveBlock()) {
            SetDriveBlocked(true);
            if (alsoHost && IsAttachedToHost()) {
                if (const Ref<Machine> host = GetHost()) {
                    host->SetDriveBlocked(true);
                }
            }
            return;
        }
    }
}

void Machine::SubscribeTicks() {
    const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
    const Ref<ManagerBase> host = fleet ? fleet->GetUpdateHost() : Ref<ManagerBase>();
    if (!host) {
        return;
    }
    SubscribeUpdate(host);
    SubscribeFixedUpdate(host);
    SubscribeLateUpdate(host);
}

void Machine::UnsubscribeTicks() {
    UnsubscribeUpdate();
    UnsubscribeFixedUpdate();
    UnsubscribeLateUpdate();
}

// ---- Parts at run time --------------------------------------------------------------------------------------------

void Machine::AttachParts(std::vector<Ref<MachineComponent>> added, int value, Vector3 at, Quaternion rotation) {
    StartCoroutine(AttachAtEndOfFrame(std::move(added), value, at, rotation));
}

void Machine::DetachParts(std::vector<Ref<MachineComponent>> removedParts) {
    StartCoroutine(DetachAtEndOfFrame(std::move(removedParts)));
}

Routine Machine::AttachAtEndOfFrame(std::vector<Ref<MachineComponent>> added, int value, Vector3 at,
                                    Quaternion rotation) {
    co_await EndOfFrame();
    parts.insert(parts.end(), added.begin(), added.end());
    BuildPartLists(false);
    for (const Ref<MachineComponent>& part : added) {
        if (!part) {
            continue;
        }
        part->OnAttached(value, at, rotation);
        part->ClearRemoved();
        if (!part->IsInitialized()) {
            part->Initialize(*this);
            part->OnInitialize();
            part->PostInitialize();
        }
    }
}

Routine Machine::DetachAtEndOfFrame(std::vector<Ref<MachineComponent>> removedParts) {
    co_await EndOfFrame();
    for (const Ref<MachineComponent>& part : removedParts) {
        if (!part) {
            continue;
        }
        part->OnRemovedFromMachine();
        part->MarkRemoved();
        part->SetInitializedFlag(false);
    }
    std::erase_if(parts, [&](const Ref<MachineComponent>& part) {
        return std::find(removedParts.begin(), removedParts.end(), part) != removedParts.end();
    });
    BuildPartLists(false);
}

void Machine::ShowIndicators() {
    const Ref<IMachineHud> hud = MachineServices::Get().hud;
    if (!hud) {
        return;
    }
    hud->ShowMachineIndicator(*this, GetBodyTransform());
    for (const Ref<MachineComponent>& part : parts) {
        // Every load container of the machine is a material container, whose fill the marker shows.
        if (auto* container = dynamic_cast<IMaterialContainer*>(part.Get())) {
            hud->ShowWorldIndicator(*container, part->GetTransform());
        }
    }
}

void Machine::Despawn() {
    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
        hud->RemoveIndicators(*this);
    }
    // Nothing of a machine that is going may run on: its countdown, its tag check and its order handler.
    ReleaseRoutines();
    for (const Ref<MachineComponent>& part : parts) {
        if (part) {
            part->OnMachineDestroyed();
        }
    }
    Destroy(&GetGameObject());
}

void Machine::ReleaseRoutines() {
    EndActiveWork();
    tagRoutine.Stop();
    tagRoutine = {};
    tagDeadline = 0.0f;
}

void Machine::EndActiveWork() {
    if (orderHandlerAdded) {
        EventChannelRegistry::MachineLocationChanged -= {this, &Machine::OnMachineOrder};
        orderHandlerAdded = false;
    }
    activeRoutine.Stop();
    activeRoutine = {};
}

// ---- Placement ----------------------------------------------------------------------------------------------------

void Machine::GetLocalBounds(bool withCoupling, bool rearDistance, Vector3& size, Vector3& centre) const {
    size = boundsCollider ? boundsCollider->Size() : kDefaultBoundsSize;
    centre = boundsCollider ? boundsCollider->Center() : kDefaultBoundsCentre;
    const Ref<Machine> implement = withCoupling && HasImplement() ? GetImplement() : Ref<Machine>();
    if (!implement) {
        if (rearDistance) {
            centre.z = size.z / 2 - centre.z;
        }
        return;
    }
    Vector3 implementSize;
    Vector3 implementCentre;
    implement->GetLocalBounds(false, false, implementSize, implementCentre);
    const Ref<ICouplingPoint> implementPoint = implement->GetHostCoupling();
    const float implementInset = implementPoint ? implementPoint->Inset() : 0.0f;
    const float ownInset = implementCoupling ? implementCoupling->Inset() : 0.0f;
    const float length = implementSize.z + size.z - implementInset - ownInset;
    const float front = centre.z + size.z / 2;
    const Vector3 ownCentre = centre;
    size = {std::max(size.x, implementSize.x), std::max(size.y, implementSize.y), length};
    centre = {0.0f, ownCentre.y / 2, rearDistance ? length - front : front - length / 2};
}

Vector3 Machine::GetFootprintCentre() const {
    Vector3 size;
    Vector3 centre;
    GetLocalBounds(true, false, size, centre);
    return {centre.x, 0.0f, centre.z};
}

Vector3 Machine::GetRearOffset() const {
    Vector3 size;
    Vector3 centre;
    GetLocalBounds(true, true, size, centre);
    return {centre.x, 0.0f, centre.z};
}

void Machine::Teleport(int flags, int reason, Vector3 target, Quaternion rotation) {
    if (flags & kDecouple) {
        if (HasImplement() && implementCoupling) {
            if (reason == kFreeSpot) {
                if (const Ref<Machine> implement = GetImplement()) {
                    implement->PlaceAtFreeSpot();
                }
            } else {
                implementCoupling->Decouple(true);
            }
        } else if (IsAttachedToHost() && hostCoupling) {
            if (const Ref<Machine> host = GetHost(); host && host->implementCoupling) {
                host->implementCoupling->Decouple(true);
            }
        } else if (isParked) {
            if (hasLinkedZone && linkedZone) {
                linkedZone->Release(*this);
                SetLinkedZone(nullptr);
            } else {
                Unpark();
            }
        }
    }
    if (flags & kReset) {
        if (isActive) {
            SetState(GetDefaultState());
        } else {
            previousState = GetDefaultState();
        }
    } else {
        SavePoses(false);
    }
    SetFrozen(true);
    Transform& bodyPose = GetBodyTransform();
    if (flags & kExactPosition) {
        bodyPose.SetPosition(target);
    } else if (flags & kFromRear) {
        bodyPose.SetPosition(target + rotation * GetRearOffset());
    } else {
        bodyPose.SetPosition(target - rotation * GetFootprintCentre());
    }
    bodyPose.SetRotation(rotation);
    if (flags & kReset) {
        RestorePoses(true, reason);
    } else {
        RestorePosesFromSlot(false);
    }
    if (flags & kResetPlacement) {
        ResetParts();
    }
    if (!(flags & kDecouple) && HasImplement() && implementCoupling) {
        if (const Ref<Machine> implement = GetImplement(); implement && implement->hostCoupling) {
            const Transform& implementPoint = implement->hostCoupling->PointTransform();
            const Vector3 pointOnImplement =
                implement->GetBodyTransform().InverseTransformPoint(implementPoint.Position());
            const Vector3 pivot = implementCoupling->PointTransform().TransformPoint(-pointOnImplement);
            implement->Teleport(kImplementFollowFlags, reason, pivot, rotation);
        }
    }
    NotifyPartsTeleported(flags, reason);
    SetFrozen(false);
    if (hasMeshCombiner && meshCombiner) {
        meshCombiner->RecalculateBounds();
    }
    if (const Ref<IMachineLocations> locations = MachineServices::Get().locations) {
        locations->ApplyStagesToMachine(*record);
    }
}

bool Machine::MoveNear(int flags, const Vector3& near) {
    if (!(flags & kDecouple) && !CanMove()) {
        return false;
    }
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    const std::optional<PoseValue> spot =
        locations ? locations->FindMachineSpawnPose(*this, (flags & kDecouple) ? 0 : 1, near) : std::nullopt;
    if (!spot) {
        ShowToast(Localization::GetText(text::kNoFreeSpot), 1, kSoundStyle, 2.0f);
        return false;
    }
    Teleport(flags, kMove, spot->position, spot->rotation);
    return true;
}

bool Machine::PlaceAt(bool searchNear, int flags, const Vector3& at, const Quaternion& rotation) {
    if (!(flags & kDecouple) && !CanMove()) {
        return false;
    }
    Vector3 size;
    Vector3 centre;
    GetLocalBounds(!(flags & kDecouple), false, size, centre);
    const ProbeBox box{kPlacementQuery, 0, at, rotation, size, centre, &GetTransform()};
    std::optional<PoseValue> spot;
    if (!BoxProbeQueries::IsBlockedStanding(box)) {
        spot = PoseValue{at, rotation};
    } else if (searchNear) {
        if (const Ref<IMachineLocations> locations = MachineServices::Get().locations) {
            spot = locations->FindMachineSpawnPose(*this, (flags & kDecouple) ? 0 : 1, at);
        }
    }
    if (!spot) {
        ShowToast(Localization::GetText(text::kNoFreeSpot), 1, kSoundStyle, 2.0f);
        return false;
    }
    Teleport(flags, kMove, spot->position, spot->rotation);
    return true;
}

bool Machine::TryPlace(const Ref<Location>& location, int mode, bool chargeFee, int flags, bool immediate) {
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    if (!location || !locations || (!(flags & kDecouple) && !CanMove())) {
        return false;
    }
    const std::optional<PoseValue> spot =
        locations->FindFreeMachinePose(location, *this, mode, (flags & kDecouple) == 0);
    if (!spot) {
        ShowToast(Localization::GetText(text::kNoFreeSpot), 1, kSoundStyle, 2.0f);
        return false;
    }
    const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
    const Ref<Machine> controlled = fleet ? fleet->GetCurrentMachine() : Ref<Machine>();
    const Machine& mover = controlled ? *controlled : *this;
    const float distance = FlatVector::DistanceXZ(mover.GetPosition(), spot->position);
    if (chargeFee) {
        const Ref<IMachineHud> hud = MachineServices::Get().hud;
        if (mover.GetControlKind() == kStationaryMachine || mover.record->state == MachineRecord::kAtSite) {
            if (hud) {
                hud->ShowMessage(Localization::GetText(text::kTransportRefusedTitle),
                                 Localization::GetText(text::kTransportRefused));
            }
            return false;
        }
        const Ref<IMachineEconomy> economy = MachineServices::Get().economy;
        const int fee =
            economy ? static_cast<int>(RoundHalfToEven(economy->GetTransportFee(mover.record->machineType, distance)))
                    : 0;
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
    if (locations->ContainsPoint(location, spot->position)) {
        flags |= kFromRear;
    }
    const Ref<IMachineHud> hud = MachineServices::Get().hud;
    if (distance < kShortMove || GameFlags::IsWindowSlotAOpen() || immediate || !hud) {
        Teleport(flags, kMove, spot->position, spot->rotation);
    } else {
        hud->RunBehindLoadingScreen(TeleportBehindLoadingScreen(flags, *spot), kLoadingStyle, kLoadingFlags);
    }
    return true;
}

Routine Machine::TeleportBehindLoadingScreen(int flags, PoseValue spot) {
    Teleport(flags, kMove, spot.position, spot.rotation);
    if (const Ref<IMachineCamera> camera = MachineServices::Get().camera) {
        camera->CompleteFollowStep();
    }
    co_await NextFrame();
}

bool Machine::PlaceAtFreeSpot() {
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    const std::optional<PoseValue> spot = locations ? locations->FindFreePoseAtDefault(*this) : std::nullopt;
    if (!spot) {
        ShowToast(Localization::GetText(text::kNoFreeSpot), 1, kSoundStyle, 2.0f);
        return false;
    }
    Teleport(kFreeSpotFlags, kFreeSpot, spot->position, spot->rotation);
    return true;
}

void Machine::Recover() {
    if (state != kDriving) {
        RestorePoses(false, kRestoreEnabled);
        return;
    }
    if (IsAttachedToHost()) {
        if (const Ref<Machine> host = GetHost()) {
            host->Recover();
            return;
        }
    }
    if (RecoverOnCarrier() || RecoverAtTaggedLocation()) {
        return;
    }
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    const std::optional<PoseValue> spot =
        locations ? locations->FindMachineSpawnPose(*this, 1, position) : std::nullopt;
    if (!spot) {
        PlaceAtFreeSpot();
        return;
    }
    Teleport(kRecoveryFlags, kRecovery, spot->position, spot->rotation);
}

bool Machine::RecoverOnCarrier() {
    if (!isCarried || !carrierAttachment) {
        return false;
    }
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    const Ref<CarrierHandle> handle = carrierAttachment->LinkedHandle();
    if (!locations || !handle) {
        return false;
    }
    const PoseValue spot = handle->GetDropPose();
    if (!locations->IsPoseFree(*this, spot, true)) {
        return false;
    }
    Teleport(kRecoveryFlags, kRecovery, spot.position, spot.rotation);
    return true;
}

bool Machine::RecoverAtTaggedLocation() {
    if (!record->HasAnyTag()) {
        return false;
    }
    const std::vector<std::string> tags = record->tags;
    return std::any_of(tags.begin(), tags.end(), [this](const std::string& tag) { return RecoverAtLocation(tag); });
}

bool Machine::RecoverAtLocation(const std::string& name) {
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    const std::optional<PoseValue> spot =
        locations ? locations->FindFreePoseInLocation(*this, name, 0, 1) : std::nullopt;
    if (!spot) {
        return false;
    }
    Teleport(kLocationRecoveryFlags, kMove, spot->position, spot->rotation);
    return true;
}

bool Machine::CanMove() {
    if (isParked) {
        ShowToast(Localization::GetText(text::kMachineParked), 0, kSoundStyle, 2.0f);
        return false;
    }
    return true;
}

void Machine::SavePoses(bool initial) {
    for (const Ref<MachineComponent>& part : parts) {
        part->SavePose(initial);
    }
}

void Machine::RestorePosesFromSlot(bool initial) {
    for (const Ref<MachineComponent>& part : parts) {
        part->RestorePose(initial);
    }
}

void Machine::RestorePoses(bool all, int reason) {
    for (const Ref<MachineComponent>& part : parts) {
        if (all || part->IsEnabledInMachineState()) {
            part->RestorePose(true);
            part->OnPoseRestored(reason);
        }
    }
}

void Machine::NotifyPartsTeleported(int flags, int reason) {
    for (const Ref<MachineComponent>& part : parts) {
        part->OnTeleported(flags, reason);
    }
}

void Machine::ResetParts() {
    for (const Ref<MachineComponent>& part : parts) {
        part->OnResetPlacement();
    }
}

// ---- Speed --------------------------------------------------------------------------------------------------------

float Machine::GetSpeedKmh() {
    if (state != kDriving) {
        return 0.0f;
    }
    if (cachedSpeedFrame == Time::FrameCount()) {
        return cachedSpeed;
    }
    Rigidbody* vehicleBody = vehicle ? vehicle->VehicleBody() : nullptr;
    cachedSpeed = vehicleBody ? Vector3::Dot(vehicleBody->Velocity(), vehicle->VehiclePart().GetTransform().Forward()) *
                                    kKmhPerMetrePerSecond
                              : 0.0f;
    cachedSpeedFrame = Time::FrameCount();
    return cachedSpeed;
}

float Machine::GetAbsSpeedKmh() {
    return std::fabs(GetSpeedKmh());
}

std::pair<float, float> Machine::GetDisplaySpeed() {
    const float kmh = GetSpeedKmh();
    const float mph = kmh * kMphPerKmh;
    return {GameOptions::GetUnitSystem() == 0 ? kmh : mph, mph};
}

float Machine::GetMaxSpeed() const {
    if (machineKind == MachineKind::None || machineKind == MachineKind::Tracked || machineKind == MachineKind::Fixed ||
        !vehicle) {
        return 0.0f;
    }
    return vehicle->MaxSpeed();
}

void Machine::SetSpeedLimit(float limit) {
    speedLimit = limit;
    speedLimitActive = limit > 0;
    SetSpeedLimitExceeded(limit > 0 && speedLimit < GetAbsSpeedKmh());
}

bool Machine::IsOverSpeedLimit() {
    return speedLimitActive && GetAbsSpeedKmh() > speedLimit;
}

bool Machine::IsOverSpeedThreshold() {
    return (partSpeedFlag || tagSpeedFlag) && speedThreshold < GetAbsSpeedKmh();
}

void Machine::UpdateOdometer() {
    const float speed = GetAbsSpeedKmh();
    const Vector3 now = GetPosition();
    if (speed > kOdometerSpeed) {
        const Ref<IMachineProgress> progress = MachineServices::Get().progress;
        if (progress && speed > progress->TopSpeedTarget() && !progress->IsCompleted(AchievementId::TopSpeed)) {
            progress->AddProgress(AchievementId::TopSpeed, progress->TopSpeedTarget());
        }
        const float step = Vector3::Distance(now, lastPosition);
        if (step < kLargestCountedStep) {
            MachineServices::Company().AddTypeDistance(record->id, step);
        }
        if (progress && record->state != MachineRecord::kRented && record->state != MachineRecord::kOnMission) {
            if (machineKind == MachineKind::Road || machineKind == MachineKind::Articulated) {
                progress->AddProgress(AchievementId::RoadDistance, step);
            } else if (machineKind == MachineKind::Tracked) {
                progress->AddProgress(AchievementId::TrackDistance, step);
            }
        }
    }
    lastPosition = now;
}

void Machine::ToggleCruiseControl(bool forceOff) {
    if (!cruiseControl) {
        return;
    }
    if (forceOff || cruiseControl->IsEngaged()) {
        cruiseControl->Disengage();
        return;
    }
    const float speed = GetSpeedKmh();
    if (speed > kCruiseSpeed) {
        cruiseControl->Engage(speed);
    }
}

bool Machine::IsDriveBlocked() const {
    return vehicle && vehicle->GetStopRequest();
}

void Machine::SetDriveBlocked(bool blocked) {
    if (vehicle) {
        vehicle->SetStopRequest(blocked);
    }
}

void Machine::SetSpeedLimitExceeded(bool exceeded) {
    if (vehicle) {
        vehicle->SetSpeedLimitRequest(exceeded);
    }
}

bool Machine::IsReversing() const {
    return vehicle && vehicle->IsReversing();
}

bool Machine::IsBraking() const {
    return vehicle && vehicle->IsBraking();
}

void Machine::SetFrozen(bool frozen) {
    if (vehicle) {
        vehicle->VehiclePart().SetPhysicsFrozen(frozen, false);
    } else if (mainPart) {
        mainPart->SetPhysicsFrozen(frozen, false);
    }
}

// ---- Saving -------------------------------------------------------------------------------------------------------

void Machine::SaveToRecord() {
    MachineSaveState& saveRecord = CurrentSaveRecord();
    try {
        saveRecord.wasActive = isCarried ? false : isActive;
        saveRecord.position = GetPosition();
        saveRecord.rotation = GetRotation();
        saveRecord.machineState = isActive ? state : previousState;
    } catch (const std::exception& error) {
        Log::Error(GetGameObject(), "Machine {} could not be saved: {}", record->id, error.what());
        return;
    }
    // One part that fails loses its own state only: the others are still saved.
    for (const Ref<MachineComponent>& part : parts) {
        if (part->id == 0) {
            continue;
        }
        try {
            part->WriteSaveState();
            const auto partId = static_cast<std::uint32_t>(part->id);
            if (partId >= MachineComponent::kFirstUnsavedId) {
                continue;
            }
            if (!saveRecord.partStates.Add(partId, part->saveState)) {
                Log::Error(*part, "Machine {} has two parts with the id {}; the second is not saved", record->id,
                           part->id);
            }
        } catch (const std::exception& error) {
            Log::Error(*part, "A part of machine {} could not be saved: {}", record->id, error.what());
        }
    }
}

void Machine::LoadFromRecord(MachineSaveState* saveRecord) {
    if (!saveRecord) {
        return;
    }
    if (&record->saveRecord != saveRecord) {
        record->saveRecord = *saveRecord;
    }
    MachineSaveState& kept = record->saveRecord;
    record->SetCondition(kept.condition);
    record->SetDrivenTime(kept.timers[MachineSaveState::kDrivenTime]);
    record->SetInUseTime(kept.timers[MachineSaveState::kInUseTime]);
    record->SetRepairTime(kept.timers[MachineSaveState::kRepairTime]);
    record->SetDepotTime(kept.timers[MachineSaveState::kDepotTime]);
    record->SetTimeSinceControlled(kept.timers[MachineSaveState::kTimeSinceControlled]);
    previousState = kept.machineState == 0 ? GetDefaultState() : kept.machineState;
    for (const auto& [partId, partState] : kept.partStates.Entries()) {
        if (partId == 0) {
            continue;
        }
        const int index = IndexOfComponentById(static_cast<int>(partId));
        if (index >= 0) {
            parts[static_cast<std::size_t>(index)]->saveState = partState;
        }
    }
    for (const Ref<MachineComponent>& part : parts) {
        if (part->id != 0) {
            part->ReadSaveState();
        }
    }
    kept.pending = false;
}

// ---- States -------------------------------------------------------------------------------------------------------

bool Machine::SetState(int newState) {
    if (newState == state) {
        return false;
    }
    const int oldState = state;
    previousState = oldState;
    state = newState;
    const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
    if (fleet && fleet->GetCurrentMachine().Get() == this) {
        EventChannelRegistry::MachineStateChanged.Raise(this, MachineStateChangedArgs(this, oldState, newState));
    }
    const std::vector<Ref<MachineComponent>> snapshot = parts;
    for (const Ref<MachineComponent>& part : snapshot) {
        if (part) {
            part->NotifyStateChanged(oldState, newState);
        }
    }
    return true;
}

bool Machine::CanEnterState(int newState) {
    if (CheckStateChange(newState)) {
        return true;
    }
    if (const Ref<IMachineWorld> world = MachineServices::Get().world) {
        world->ShowStagePreview();
    }
    ShowToast(stateRefusalReason, -2, kSoundStyle, 2.0f);
    return false;
}

bool Machine::CycleState() {
    if (allowedStates == state) {
        return false;
    }
    // Cycling goes through the working states from 2 up; with none of them allowed there is nothing to go to.
    if ((allowedStates & ~kIdle) == 0) {
        return false;
    }
    int candidate = state * 2;
    while (true) {
        if (candidate > allowedStates || candidate <= 0) {
            candidate = kDriving;
        }
        if (candidate & allowedStates) {
            break;
        }
        candidate *= 2;
    }
    return CanEnterState(candidate) && SetState(candidate);
}

void Machine::ResetState() {
    RestorePoses(true, kReset);
    SetState(GetDefaultState());
}

bool Machine::ToggleWorkMode() {
    if (GetAbsSpeedKmh() > kMovingSpeed) {
        return false;
    }
    if (state != kDriving) {
        const bool changed = CycleState();
        if (state != kDriving) {
            return changed;
        }
    }
    ToggleSupportParts();
    return true;
}

bool Machine::CheckStateChange(int newState) {
    if (MachineServices::Get().benchmarkRunning) {
        return true;
    }
    if (newState != kDriving && hasSupportParts && !supportDeployed) {
        stateRefusalReason = Localization::GetText(text::kSupportsNotDeployed);
        return false;
    }
    bool refused = false;
    std::vector<std::string> texts;
    std::vector<Ref<IJointedPart>> blockingJoints;
    const Ref<IMachineWorld> world = MachineServices::Get().world;
    for (const Ref<IStateCheckPart>& part : stateCheckParts) {
        if (part->AllowsState(newState)) {
            continue;
        }
        refused = true;
        if (part->IsBlockedByShape()) {
            if (IJointedPart* joint = dynamic_cast<IJointedPart*>(part.Get())) {
                joint->CollectBlockingJoints(blockingJoints);
            }
            if (world) {
                world->AddStagePreviewObject(part->GetPreviewObject());
            }
        } else {
            texts.push_back(part->GetRefusalText());
        }
    }
    for (const Ref<IJointedPart>& joint : blockingJoints) {
        joint->ShowBlockedPreview();
    }
    if (refused) {
        stateRefusalReason = Localization::GetText(text::kStateChangeBlocked);
        if (!texts.empty()) {
            stateRefusalReason += "\n";
            for (std::size_t i = 0; i < texts.size(); ++i) {
                stateRefusalReason += (i > 0 ? "\n" : "") + texts[i];
            }
        }
        return false;
    }
    if (newState != kDriving && checkClearance) {
        Vector3 size;
        Vector3 centre;
        GetLocalBounds(false, false, size, centre);
        const ProbeBox box{kClearanceQuery, 0, GetPosition(), GetRotation(), size, centre};
        if (BoxProbeQueries::IsBlocked(box, kClearanceRaise, clearanceExtra)) {
            ShowToast(Localization::GetText(text::kClearanceWarning), 0, kSoundStyle, 2.0f);
        }
    }
    return true;
}

bool Machine::CanBeLeft() {
    if (MachineServices::Get().benchmarkRunning) {
        return true;
    }
    if (hasLinkedZone && !isParked) {
        blockReason = Localization::GetText(text::kMachineBoundToZone);
        return false;
    }
    return PartsAllow(&ILeaveCheckPart::AllowsLeave);
}

bool Machine::CanBeEntered() {
    return MachineServices::Get().benchmarkRunning || PartsAllow(&ILeaveCheckPart::AllowsEnter);
}

bool Machine::PartsAllow(bool (ILeaveCheckPart::*allows)()) {
    for (const Ref<ILeaveCheckPart>& part : leaveCheckParts) {
        if (!((*part).*allows)()) {
            blockReason = part->GetBlockText();
            return false;
        }
    }
    return true;
}

bool Machine::CanSwitchTo(Machine& other) {
    if (MachineServices::Get().benchmarkRunning) {
        return true;
    }
    return CanBeLeft() && other.CanBeEntered();
}

int Machine::GetStateTextId(int value) {
    constexpr int kFirstStateText = 3408;
    constexpr int kLastStateBit = 131072;
    if (value < kDriving || value > kLastStateBit || (value & (value - 1)) != 0) {
        return 0;
    }
    int index = 0;
    for (int bit = kDriving; bit < value; bit *= 2) {
        ++index;
    }
    return kFirstStateText + index;
}

// ---- Activation ---------------------------------------------------------------------------------------------------

void Machine::Activate() {
    if (hasMeshCombiner && meshCombiner) {
        meshCombiner->Split();
    }
    if (!isParked) {
        SetPartsPhysicsActive(true, true);
    }
    if (supportDeployed) {
        SetFrozen(true);
    }
    SubscribeTicks();
    const Ref<IMachineCamera> camera = MachineServices::Get().camera;
    if (GetControlKind() != kImplement && camera) {
        camera->SetCameraPoints(*this, cameraPoints);
    }
    ApplyControlOption();
    if (isParked) {
        if (camera) {
            camera->ShowParkedView(*this);
        }
    } else {
        SetState(previousState);
    }
    if (!isParked && !isStarted) {
        StartStartSequence();
    }
    speedLimit = 0.0f;
    speedLimitActive = false;
    SetSpeedLimitExceeded(false);
    MoveSolidColliders(kParkedLayer, kActiveLayer);
    isActive = true;
    if (HasImplement()) {
        if (const Ref<Machine> implement = GetImplement()) {
            implement->Activate();
            EventChannelRegistry::MachineCoupled.Raise(this, MachineCoupledArgs(this, implement, true));
        }
    }
    if (const Ref<IMachineLocations> locations = MachineServices::Get().locations) {
        locations->ApplyStagesToMachine(*record);
    }
    activeRoutine.Stop();
    activeRoutine = StartCoroutine(TagCheck());
    FlattenGroundUnder();
    if (!orderHandlerAdded) {
        EventChannelRegistry::MachineLocationChanged += {this, &Machine::OnMachineOrder};
        orderHandlerAdded = true;
    }
    NotifyPerksChanged();
    StartEnvironmentTexture();
    record->SetTimeSinceControlled(0.0f);
}

void Machine::Deactivate() {
    EndActiveWork();
    if (const Ref<IMachineWorld> world = MachineServices::Get().world) {
        if (!world->ClearStagePreview()) {
            Log::Error(GetGameObject(), "The environment has no stage preview to clear");
        }
    }
    if (HasImplement()) {
        if (const Ref<Machine> implement = GetImplement()) {
            implement->Deactivate();
        }
    }
    if (carriesMachine && carriedAttachment) {
        if (const Ref<Machine> carried = dynamic_cast<MachineComponent*>(carriedAttachment.Get())
                                             ? dynamic_cast<MachineComponent*>(carriedAttachment.Get())->GetMachineRef()
                                             : Ref<Machine>()) {
            carried->ReleaseFromCarrier();
        }
    }
    if (GetControlKind() == kDrivenVehicle && vehicle) {
        vehicle->ParkDataBus();
    }
    speedLimit = 0.0f;
    speedLimitActive = false;
    SetSpeedLimitExceeded(false);
    ComeToRest();
    MoveSolidColliders(kActiveLayer, kParkedLayer);
    isActive = false;
}

void Machine::ComeToRest() {
    SetState(kIdle);
    UnsubscribeTicks();
    StopStartSequence();
    SetPartsPhysicsActive(false, true);
    if (!GameFlags::IsLeavingGame() && hasMeshCombiner && meshCombiner) {
        meshCombiner->StartCombine();
    }
}

void Machine::StartStartSequence() {
    if (!hasStartSequencer || !startSequencer) {
        isStarted = true;
        return;
    }
    if (!startRoutine.IsRunning()) {
        startRoutine = StartCoroutine(StartSequence(startSequencer));
    }
}

void Machine::StopStartSequence() {
    if (!isStarted) {
        startRoutine.Stop();
    }
    startRoutine = {};
    isStarted = false;
}

Routine Machine::StartSequence(Ref<IStartSequencer> sequencer) {
    Routine sequence = sequencer->PlayStartSequence();
    co_await sequence;
    OnStartSequenceDone();
}

void Machine::OnStartSequenceDone() {
    startRoutine = {};
    isStarted = true;
}

void Machine::SetPartsPhysicsActive(bool active, bool force) {
    for (const Ref<MachineComponent>& part : parts) {
        part->SetPhysicsFrozen(!active, force);
    }
}

void Machine::FreezeChainParts(bool frozen) {
    for (Machine* machine = this; machine;) {
        for (const Ref<MachineComponent>& part : machine->parts) {
            part->SetPhysicsFrozen(frozen, false);
        }
        const Ref<Machine> implement = machine->HasImplement() ? machine->GetImplement() : Ref<Machine>();
        machine = implement.Get() == machine ? nullptr : implement.Get();
    }
}

void Machine::NotifyPerksChanged() {
    for (const Ref<MachineComponent>& part : parts) {
        part->OnPerksChanged();
    }
}

void Machine::MoveSolidColliders(int fromLayer, int toLayer) {
    for (const Ref<Collider>& collider : solidColliders) {
        if (collider && collider->GetGameObject().Layer() == fromLayer) {
            collider->GetGameObject().SetLayer(toLayer);
        }
    }
}

bool Machine::HasAnyTag() const {
    return record->HasAnyTag();
}

Routine Machine::TagCheck() {
    while (isActive) {
        if (needsTag) {
            if (HasAnyTag()) {
                tagSpeedFlag = false;
            } else {
                ShowToast(Localization::GetText(text::kMachineNeedsTag), -78, kSoundStyle, 3.0f);
                tagSpeedFlag = true;
            }
        } else {
            tagSpeedFlag = false;
        }
        co_await Seconds(kTagCheckInterval);
    }
}

void Machine::OnMachineOrder(const MachineLocationChangedArgs& order) {
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    if (order.record == record && record->machine && record->machine->IsActive() && !order.entered &&
        record->state == MachineRecord::kAtSite && !tagRoutine.IsRunning()) {
        tagRoutine = StartCoroutine(LocationCountdown(order.location));
    }
    if (order.entered || !locations) {
        return;
    }
    const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
    for (const int machineId : locations->MachineIdsAt(order.location)) {
        const Ref<MachineRecord> other = fleet ? fleet->GetMachineRecord(machineId) : Ref<MachineRecord>();
        if (other && other->state == MachineRecord::kAtSite && !(other->machine && other->machine->IsActive())) {
            fleet->UseMachine(machineId);
        }
    }
}

Routine Machine::LocationCountdown(Ref<Location> location) {
    const Ref<IMachineLocations> locations = MachineServices::Get().locations;
    const std::string name = locations ? locations->LocationName(location) : std::string();
    if (name.empty()) {
        tagRoutine = {};
        co_return;
    }
    tagDeadline = Time::Now() + kCountdownSeconds;
    bool arrived = false;
    while (Time::Now() < tagDeadline) {
        const std::vector<int> held = locations->MachineIdsAt(location);
        if (std::find(held.begin(), held.end(), record->id) != held.end()) {
            arrived = true;
            break;
        }
        const int secondsLeft = static_cast<int>(tagDeadline - Time::Now());
        ShowToast(Localization::Format(text::kLocationCountdown, secondsLeft), 47, kSoundStyle, 1.0f);
        co_await Seconds(kCountdownStep);
    }
    if (!arrived) {
        RecoverAtLocation(name);
    }
    tagDeadline = 0.0f;
    tagRoutine = {};
}

void Machine::FlattenGroundUnder() {
    const Ref<IMachineWorld> world = MachineServices::Get().world;
    if (!world) {
        return;
    }
    const float cell = world->GroundCellSize();
    if (cell <= 0) {
        return;
    }
    const int n = static_cast<int>(std::ceil(record->footprintSize.x / cell));
    const int m = static_cast<int>(std::ceil(record->footprintSize.z / cell));
    const Transform& pose = GetBodyTransform();
    for (int i = 0; i <= n + 1; ++i) {
        for (int j = 0; j <= m + 1; ++j) {
            const Vector3 local{static_cast<float>(i) * cell - static_cast<float>(n + 2) * cell / 2, kFlattenDepth,
                                static_cast<float>(j) * cell - static_cast<float>(m + 2) * cell / 2};
            const Vector3 point = pose.TransformPoint(local);
            world->LowerGroundTo(point, point.y - kFlattenMargin);
        }
    }
}

void Machine::ShowToast(const std::string& message, int kind, int style, float seconds) const {
    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
        hud->ShowToast(message, kind, style, seconds);
    }
}

void Machine::PlayEventSound() {
    if (hasStartSequencer && startSequencer) {
        startSequencer->PlayEventSound();
    }
}

// ---- Parking and carriers -----------------------------------------------------------------------------------------

void Machine::SetParked(bool parked) {
    isParked = parked;
    if (parkingMarker) {
        parkingMarker->SetActive(parked);
    }
}

void Machine::Park(Transform& zone) {
    SetParked(true);
    GetTransform().SetParent(&zone, true);
    if (GetControlKind() == kDrivenVehicle && vehicle) {
        vehicle->ParkDataBus();
    }
    SetState(kIdle);
    StopStartSequence();
    SetPartsPhysicsActive(false, true);
    record->SetCarried(true);
}

void Machine::Unpark() {
    const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
    GetTransform().SetParent(fleet ? fleet->GetMachineRoot() : Ref<Transform>(), true);
    SetPartsPhysicsActive(true, true);
    if (isActive) {
        SetState((previousState & kWorkingStatesMask) != 0 ? previousState : GetDefaultState());
        if (!isStarted) {
            StartStartSequence();
        }
    }
    SetParked(false);
    record->SetCarried(false);
}

void Machine::LoadOnto(CarrierHandle& handle) {
    if (isParked) {
        return;
    }
    SetCarried(true);
    if (carrierAttachment) {
        carrierAttachment->LinkTo(handle);
    }
    if (handle.carrier) {
        handle.carrier->SetCarriedAttachment(carrierAttachment);
    }
    if (hasMeshCombiner && meshCombiner) {
        meshCombiner->Split();
    }
    SetPartsPhysicsActive(true, true);
    if (supportDeployed) {
        SetFrozen(true);
    }
    SubscribeTicks();
    SetState(previousState);
    if (!isStarted) {
        StartStartSequence();
    }
    PlayEventSound();
    if (HasImplement()) {
        if (const Ref<Machine> implement = GetImplement()) {
            implement->Activate();
            EventChannelRegistry::MachineCoupled.Raise(this, MachineCoupledArgs(this, implement, true));
        }
    }
    isActive = true;
    if (const Ref<IMachineLocations> locations = MachineServices::Get().locations) {
        locations->ApplyStagesToMachine(*record);
    }
    ShowToast(Localization::GetText(text::kMachineLoaded), 21, kSoundStyle, 2.0f);
    record->SetCarried(true);
}

void Machine::ReleaseFromCarrier() {
    if (const Ref<IMachineWorld> world = MachineServices::Get().world) {
        world->ClearStagePreview();
    }
    if (HasImplement()) {
        if (const Ref<Machine> implement = GetImplement()) {
            implement->Deactivate();
        }
    }
    if (GetControlKind() == kDrivenVehicle && vehicle) {
        vehicle->ParkDataBus();
    }
    ComeToRest();
    isActive = false;
    if (carrierAttachment) {
        if (const Ref<CarrierHandle> handle = carrierAttachment->LinkedHandle(); handle && handle->carrier) {
            handle->carrier->SetCarriedAttachment(nullptr);
        }
        carrierAttachment->Unlink();
    }
    SetCarried(false);
    ShowToast(Localization::GetText(text::kMachineUnloaded), 21, kSoundStyle, 2.0f);
    record->SetCarried(false);
}

void Machine::SetCarriedAttachment(Ref<ICarrierAttachment> attachment) {
    carriedAttachment = attachment;
    carriesMachine = static_cast<bool>(attachment);
}

// ---- Coupling -----------------------------------------------------------------------------------------------------

Ref<Machine> Machine::GetImplement() const {
    return implementCoupling ? implementCoupling->OwnerMachine() : Ref<Machine>();
}

Ref<Machine> Machine::GetHost() const {
    return hostCoupling ? hostCoupling->OwnerMachine() : Ref<Machine>();
}

void Machine::SetImplementCoupling(Ref<ICouplingPoint> point) {
    implementCoupling = point;
    if (point) {
        couplingFlags = (couplingFlags & ~(kFree | kHasImplement)) | kHasImplement;
    } else {
        couplingFlags &= ~kHasImplement;
        if (!(couplingFlags & kOnHost)) {
            couplingFlags = (couplingFlags & ~(kFree | kHasImplement)) | kFree;
        }
    }
}

void Machine::SetHostCoupling(Ref<ICouplingPoint> point) {
    hostCoupling = point;
    if (point) {
        couplingFlags = (couplingFlags & ~kFree) | kOnHost;
    } else {
        couplingFlags &= ~kOnHost;
        if (!(couplingFlags & kHasImplement)) {
            couplingFlags = (couplingFlags & ~kOnHost) | kFree;
        }
    }
}

void Machine::SetCarried(bool carried) {
    isCarried = carried;
    couplingFlags = carried ? kCarried : kFree;
}

void Machine::OnAttachedToHost(Ref<ICouplingPoint> hostPoint, bool attached) {
    const Ref<Machine> host = hostPoint ? hostPoint->OwnerMachine() : Ref<Machine>();
    if (attached) {
        SetHostCoupling(hostPoint);
        Activate();
        if (GetControlKind() == kImplement && host && hasStateObjectGroup && host->hasStateObjectGroup &&
            stateObjectGroup && host->stateObjectGroup) {
            stateObjectGroup->SetGroupValue(host->stateObjectGroup->GetGroupValue());
        }
        EventChannelRegistry::MachineCoupled.Raise(this, MachineCoupledArgs(host, this, true));
        return;
    }
    EventChannelRegistry::MachineCoupled.Raise(this, MachineCoupledArgs(host, this, false));
    if (hostCoupling == hostPoint) {
        Deactivate();
        SetHostCoupling(nullptr);
    } else {
        Log::Warning(GetGameObject(), "Machine {} was released from a host it did not hang on", record->id);
    }
}

void Machine::OnImplementAttached(Ref<ICouplingPoint> implementPoint, bool attached) {
    if (attached) {
        SetImplementCoupling(implementPoint);
    } else if (implementCoupling != implementPoint) {
        Log::Warning(GetGameObject(), "Machine {} lost an implement that it did not hold", record->id);
    } else {
        SetImplementCoupling(nullptr);
    }
}

bool Machine::CanDrive() const {
    if (couplingFlags != kHasImplement) {
        return true;
    }
    const Ref<Machine> implement = GetImplement();
    return !(implement && implement->hasSupportParts && implement->supportDeployed);
}

void Machine::SetSupportDeployed(bool deployed, bool notify) {
    if (deployed == supportDeployed) {
        return;
    }
    supportDeployed = deployed;
    SetFrozen(deployed);
    if (GameFlags::IsInGame() && deployed) {
        if (IsAttachedToHost() && hostCoupling) {
            if (const Ref<Machine> host = GetHost(); host && host->implementCoupling) {
                host->implementCoupling->OnImplementSupportsDeployed();
            }
        } else if (HasSelectableStates()) {
            if (!CycleState()) {
                ToggleSupportParts();
            }
        }
    }
    if (isActive && notify) {
        ShowToast(Localization::GetText(text::kSupportsDeployed), -2, kSoundStyle, 1.0f);
    }
}

void Machine::ToggleSupportParts() {
    if (!hasSupportParts) {
        return;
    }
    for (const Ref<IJointedPart>& part : std::vector<Ref<IJointedPart>>(toggleParts)) {
        if (part) {
            part->ToggleBetweenPositions();
        }
    }
}

void Machine::RegisterTogglePart(Ref<IJointedPart> part) {
    if (std::find(toggleParts.begin(), toggleParts.end(), part) == toggleParts.end()) {
        toggleParts.push_back(part);
    }
}

void Machine::UnregisterTogglePart(const Ref<IJointedPart>& part) {
    std::erase(toggleParts, part);
}

void Machine::SetLinkedZone(Ref<IMachineZone> zone) {
    linkedZone = zone;
    hasLinkedZone = static_cast<bool>(zone);
}

// ---- Look-ups -----------------------------------------------------------------------------------------------------

Ref<MachineComponent> Machine::FindComponentById(int partId, bool quiet) const {
    if (!quiet) {
        const int index = IndexOfComponentById(partId);
        return index >= 0 ? parts[static_cast<std::size_t>(index)] : Ref<MachineComponent>();
    }
    for (const Ref<MachineComponent>& part : parts) {
        if (part->id == partId) {
            return part;
        }
    }
    return {};
}

int Machine::IndexOfComponentById(int partId) const {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i]->id == partId) {
            return static_cast<int>(i);
        }
    }
    Log::Warning(GetGameObject(), "Machine {} has no part with the id {}", record ? record->id : 0, partId);
    return -1;
}

} // namespace sitework
