/// A machine's parts, sorted by role and by tick phase: the lists its ticks walk, the parts that may refuse a state or
/// a leave, the load containers, the support legs that toggle, the solid colliders, the camera points and the control
/// layout the HUD draws. It finds a part by its id and hands a pose, a teleport or a freeze on to every part.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "machines/core/i_machine_camera.h"
#include "machines/core/machine_kind.h"

#include <memory>
#include <span>
#include <vector>

namespace sitework {

class Collider;
class ICarrierAttachment;
class IJointedPart;
class ILeaveCheckPart;
class ILoadContainerPart;
class IMeshCombiner;
class IStateCheckPart;
class IStateObjectGroup;
class Machine;
class MachineComponent;

/// What the player's on-screen controls are made of for this machine; the HUD lays them out.
struct MachineControls {
    MachineKind machineKind = MachineKind::None;
    int allowedStates = 0;
    /// Driving groups, in order.
    std::vector<int> drivingGroups;
    std::vector<Ref<IJointedPart>> jointedControls;
    std::vector<Ref<MachineComponent>> controls;
};

class MachinePartRegistry {
public:
    explicit MachinePartRegistry(Machine& owner) : machine(owner) {}
    MachinePartRegistry(const MachinePartRegistry&) = delete;
    MachinePartRegistry& operator=(const MachinePartRegistry&) = delete;

    /// Every part below the machine, inactive ones too, before the lists are built.
    void Collect();
    /// Sorts the parts by order and builds the lists; `full` also finds the mesh combiner and the solid colliders.
    void BuildLists(bool full);
    void BuildCameraPoints();
    void BuildControlLayout();
    /// Reloads the joints' axes and the layout when the player changed the control scheme.
    void ApplyControlOption();

    /// Every part in three passes, each before the next: `Initialize` with the machine, `OnInitialize`,
    /// `PostInitialize`.
    void InitializeAll();
    /// The machine is going: every part is told.
    void NotifyDestroyed();

    /// Parts added or removed while the machine runs take their place at the end of the frame.
    void AttachParts(std::vector<Ref<MachineComponent>> added, int value, Vector3 position, Quaternion rotation);
    void DetachParts(std::vector<Ref<MachineComponent>> removedParts);

    Ref<MachineComponent> FindById(int partId, bool quiet = false) const;
    int IndexOfId(int partId) const;

    /// Each part in the list whose turn comes while it is enabled in the machine's state.
    static void Tick(const std::vector<Ref<MachineComponent>>& list, void (MachineComponent::*hook)());

    void SavePoses(bool initial);
    void RestorePosesFromSlot(bool initial);
    void RestorePoses(bool all, int reason);
    void NotifyTeleporting(int flags, int reason);
    void NotifyTeleported(int flags, int reason);
    void ResetPlacement();
    void SetPhysicsActive(bool active, bool force);
    /// Freezes or releases the parts of this machine and of every implement down the chain.
    void FreezeChain(bool frozen);
    void NotifyPerksChanged();
    void MoveSolidColliders(int fromLayer, int toLayer);
    /// Puts the arm's boxes on the layer of an arm in play, or of one standing by.
    void SetArmInPlay(bool inPlay);

    void RegisterTogglePart(Ref<IJointedPart> part);
    void UnregisterTogglePart(const Ref<IJointedPart>& part);

    const std::vector<Ref<MachineComponent>>& All() const { return parts; }
    const std::vector<Ref<MachineComponent>>& UpdateParts() const { return updateParts; }
    const std::vector<Ref<MachineComponent>>& LateParts() const { return lateParts; }
    const std::vector<Ref<MachineComponent>>& FixedParts() const { return fixedParts; }
    const std::vector<Ref<IStateCheckPart>>& StateCheckParts() const { return stateCheckParts; }
    const std::vector<Ref<ILeaveCheckPart>>& LeaveCheckParts() const { return leaveCheckParts; }
    const std::vector<Ref<ILoadContainerPart>>& LoadParts() const { return loadParts; }
    const std::vector<Ref<IJointedPart>>& ToggleParts() const { return toggleParts; }
    /// The colliders that a touch or a probe meets: the parts that are solid, not the triggers.
    std::span<const Ref<Collider>> SolidColliders() const { return solidColliders; }
    /// The solid boxes of the working arm, on layers of their own that other bodies meet and its machine does not.
    std::span<const Ref<Collider>> ArmColliders() const { return armColliders; }
    const MachineControls& Controls() const { return controls; }
    const IMachineCamera::CameraPoints& CameraPoints() const { return cameraPoints; }
    bool HasMeshCombiner() const { return hasMeshCombiner && meshCombiner; }
    Ref<IMeshCombiner> MeshCombiner() const { return meshCombiner; }
    bool HasStateObjectGroup() const { return hasStateObjectGroup; }
    Ref<IStateObjectGroup> StateObjectGroup() const { return stateObjectGroup; }
    bool HasCarrierAttachment() const { return hasCarrierAttachment; }
    Ref<ICarrierAttachment> CarrierAttachment() const { return carrierAttachment; }

private:
    Routine AttachAtEndOfFrame(std::vector<Ref<MachineComponent>> added, int value, Vector3 position,
                               Quaternion rotation);
    Routine DetachAtEndOfFrame(std::vector<Ref<MachineComponent>> removedParts);

    Machine& machine;
    std::vector<Ref<MachineComponent>> parts;
    std::vector<Ref<IStateCheckPart>> stateCheckParts;
    std::vector<Ref<ILeaveCheckPart>> leaveCheckParts;
    std::vector<Ref<ILoadContainerPart>> loadParts;
    std::vector<Ref<MachineComponent>> updateParts;
    std::vector<Ref<MachineComponent>> lateParts;
    std::vector<Ref<MachineComponent>> fixedParts;
    std::vector<Ref<IJointedPart>> toggleParts;
    std::vector<Ref<Collider>> solidColliders;
    std::vector<Ref<Collider>> armColliders;
    MachineControls controls;
    int appliedControlOption = 99;
    int builtStateMask = 0;
    IMachineCamera::CameraPoints cameraPoints;
    Ref<IMeshCombiner> meshCombiner;
    bool hasMeshCombiner = false;
    Ref<IStateObjectGroup> stateObjectGroup;
    bool hasStateObjectGroup = false;
    Ref<ICarrierAttachment> carrierAttachment;
    bool hasCarrierAttachment = false;
};

} // namespace sitework
