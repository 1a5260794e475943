// Sorts a machine's parts by role and tick phase, finds them by id and hands poses, teleports and freezes on to them.
#include "machines/core/machine_part_registry.h"

#include "data/config/game_options.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/layer_mask.h"
#include "engine_api/system/log.h"
#include "foundation/physics/physics_layer.h"
#include "foundation/physics/physics_layer_config.h"
#include "machines/core/i_camera_point_part.h"
#include "machines/core/i_carrier_attachment.h"
#include "machines/core/i_control_part.h"
#include "machines/core/i_jointed_part.h"
#include "machines/core/i_leave_check_part.h"
#include "machines/core/i_load_container_part.h"
#include "machines/core/i_mesh_combiner.h"
#include "machines/core/i_state_check_part.h"
#include "machines/core/i_state_object_group.h"
#include "machines/core/machine.h"
#include "machines/core/machine_component.h"

#include <algorithm>
#include <array>

namespace sitework {

namespace {
// Colliders on this layer keep it whether the machine is in play or parked.
constexpr int kUnswitchedLayer = PhysicsLayer::UnswitchedMachine;

// Driving control groups, by machine kind.
constexpr std::array kTrackDrivingGroups{32, 64};
// Given to driven vehicles of every kind but Tracked, in this order.
constexpr std::array kWheelDrivingGroups{2, 4, 16, 8};

// Picks out the parts that implement one interface, in the order of the given list. An empty entry
// casts to null and is left out.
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

// Replaces the part list alone; the lists derived from it keep their old content until BuildLists
// runs. Inside the class this name hides the template above, which is why the calls to that one
// are qualified with the namespace.
void MachinePartRegistry::Collect() {
    parts = machine.GetComponentsInChildren<MachineComponent>(true);
}

// Derives the role and tick lists from the current parts, so it has to run after each change to
// them. Attaching and detaching pass false for `full`, which keeps the mesh combiner and the
// collider lists from the last full run.
void MachinePartRegistry::BuildLists(bool full) {
    // The sort is stable, so parts of equal order stay as they were found: orders 5, 1, 5 become
    // 1, 5, 5 with the first 5 still ahead. The lists built below inherit this order.
    std::stable_sort(parts.begin(), parts.end(), [](const Ref<MachineComponent>& a, const Ref<MachineComponent>& b) {
        return a->order < b->order;
    });
    updateParts.clear();
    lateParts.clear();
    fixedParts.clear();
    for (const Ref<MachineComponent>& part : parts) {
        // Compares the whole mask, so a part meant for driving and working together adds neither.
        // Bits are only added to the allowed states here; a rebuild after a part has left does not
        // take its bit back.
        if (part->stateMask == Machine::kDriving || part->stateMask == Machine::kWorking || part->stateMask == 8) {
            machine.allowedStates |= part->stateMask;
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
            // With several combiners among the parts, the last in sorted order is kept.
            if (IMeshCombiner* combiner = dynamic_cast<IMeshCombiner*>(part.Get())) {
                meshCombiner = combiner;
                hasMeshCombiner = true;
            }
        }
    }
    stateCheckParts = sitework::Collect<IStateCheckPart>(parts);
    leaveCheckParts = sitework::Collect<ILeaveCheckPart>(parts);
    loadParts = sitework::Collect<ILoadContainerPart>(parts);
    // Has to follow the loop above, since the layout copies the allowed states gathered there.
    BuildControlLayout();
    stateObjectGroup = machine.GetComponentInChildren<IStateObjectGroup>(true);
    hasStateObjectGroup = static_cast<bool>(stateObjectGroup);
    carrierAttachment = machine.GetComponentInChildren<ICarrierAttachment>(true);
    hasCarrierAttachment = static_cast<bool>(carrierAttachment);
    if (full) {
        // Without a layer configuration every layer counts as a machine layer.
        const LayerMask machineLayers =
            PhysicsLayerConfig::Instance() ? PhysicsLayerConfig::GetMachineColliderMask() : LayerMask::All();
        solidColliders.clear();
        armColliders.clear();
        for (const Ref<Collider>& collider : machine.GetComponentsInChildren<Collider>(true)) {
            const int layer = collider->GetGameObject().Layer();
            // Such colliders enter neither list, so the layer switches further down never touch
            // them.
            if (collider->IsTrigger() || layer == kUnswitchedLayer) {
                continue;
            }
            // Both arm layers are accepted, so the arm is recognised whether it is in play or
            // parked at the time of the build. The machine mask is not asked for these.
            if (layer == PhysicsLayer::ActiveArm || layer == PhysicsLayer::ParkedArm) {
                armColliders.push_back(collider);
            } else if (machineLayers.Contains(layer)) {
                solidColliders.push_back(collider);
            }
        }
        if (!armColliders.empty()) {
            PhysicsLayerConfig::ApplyArmLayerMeets();
        }
    }
    // Remembers the allowed states that the lists were built with.
    builtStateMask = machine.allowedStates;
}

// Starts from an empty table, so it can run again without listing a point twice. A state that no
// point covers gets no entry.
void MachinePartRegistry::BuildCameraPoints() {
    cameraPoints.clear();
    // Looked up by the state the machine is in: a view for driving and working alike goes under each of them.
    for (const Ref<ICameraPointPart>& point : machine.GetComponentsInChildren<ICameraPointPart>()) {
        const int mask = point->CameraStateMask();
        for (const int state : {Machine::kIdle, Machine::kDriving, Machine::kWorking}) {
            if ((mask & state) != 0) {
                cameraPoints[state].push_back(point);
            }
        }
    }
}

// Starts from a fresh layout each time. Only a driven vehicle gets driving groups, while the part
// lists are filled for every machine, and a part that fits both roles stands in both.
void MachinePartRegistry::BuildControlLayout() {
    controls = MachineControls{machine.machineKind, machine.allowedStates, {}, {}, {}};
    if (machine.GetControlKind() == Machine::kDrivenVehicle) {
        if (machine.machineKind == MachineKind::Tracked) {
            controls.drivingGroups.assign(kTrackDrivingGroups.begin(), kTrackDrivingGroups.end());
        } else {
            controls.drivingGroups.assign(kWheelDrivingGroups.begin(), kWheelDrivingGroups.end());
        }
    }
    controls.jointedControls = sitework::Collect<IJointedPart>(parts);
    for (const Ref<MachineComponent>& part : parts) {
        if (dynamic_cast<IControlPart*>(part.Get())) {
            controls.controls.push_back(part);
        }
    }
}

// Does its work only when the option differs from the one last applied: going from 0 to 1 reloads
// the axes once, and a further call with 1 returns at once. The axes are reloaded before the
// layout is rebuilt from the same parts.
void MachinePartRegistry::ApplyControlOption() {
    const int option = GameOptions::GetControlScheme();
    if (appliedControlOption == option) {
        return;
    }
    for (const Ref<IJointedPart>& part : sitework::Collect<IJointedPart>(parts)) {
        part->ReloadInputAxis();
    }
    BuildControlLayout();
    appliedControlOption = option;
}

// Three full passes, so each part may rely on all the others having finished the step before:
// parts A and B run Initialize on A, then B, and only then OnInitialize on A. The snapshot keeps
// the loops valid if a hook changes the part list; a part added that way is not set up by this
// run.
void MachinePartRegistry::InitializeAll() {
    const std::vector<Ref<MachineComponent>> snapshot = parts;
    for (const Ref<MachineComponent>& part : snapshot) {
        part->Initialize(machine);
    }
    for (const Ref<MachineComponent>& part : snapshot) {
        part->OnInitialize();
    }
    for (const Ref<MachineComponent>& part : snapshot) {
        part->PostInitialize();
    }
}

// Empty entries are skipped, so a part that went first does not keep the others from hearing of
// the end.
void MachinePartRegistry::NotifyDestroyed() {
    for (const Ref<MachineComponent>& part : parts) {
        if (part) {
            part->OnMachineDestroyed();
        }
    }
}

// Takes effect at the end of the frame; until then the new parts are in no list and FindById does
// not find them.
void MachinePartRegistry::AttachParts(std::vector<Ref<MachineComponent>> added, int value, Vector3 at,
                                      Quaternion rotation) {
    machine.StartCoroutine(AttachAtEndOfFrame(std::move(added), value, at, rotation));
}

void MachinePartRegistry::DetachParts(std::vector<Ref<MachineComponent>> removedParts) {
    machine.StartCoroutine(DetachAtEndOfFrame(std::move(removedParts)));
}

// The parameters are taken by value because the coroutine outlives the call that started it, and
// references to the caller's data could dangle after the wait.
Routine MachinePartRegistry::AttachAtEndOfFrame(std::vector<Ref<MachineComponent>> added, int value, Vector3 at,
                                                Quaternion rotation) {
    co_await EndOfFrame();
    parts.insert(parts.end(), added.begin(), added.end());
    BuildLists(false);
    for (const Ref<MachineComponent>& part : added) {
        if (!part) {
            continue;
        }
        part->OnAttached(value, at, rotation);
        part->ClearRemoved();
        // Detaching clears this flag, so a part that comes back is set up again, while one still
        // initialized only gets the attach notice. Here a part runs all three steps before the
        // next part begins, unlike in InitializeAll.
        if (!part->IsInitialized()) {
            part->Initialize(machine);
            part->OnInitialize();
            part->PostInitialize();
        }
    }
}

Routine MachinePartRegistry::DetachAtEndOfFrame(std::vector<Ref<MachineComponent>> removedParts) {
    co_await EndOfFrame();
    for (const Ref<MachineComponent>& part : removedParts) {
        if (!part) {
            continue;
        }
        // The part hears of its removal while it still stands in the machine's list.
        part->OnRemovedFromMachine();
        part->MarkRemoved();
        part->SetInitializedFlag(false);
    }
    // Takes out every entry that matches, and must come before the rebuild, or the tick lists
    // would pick the removed parts up again.
    std::erase_if(parts, [&](const Ref<MachineComponent>& part) {
        return std::find(removedParts.begin(), removedParts.end(), part) != removedParts.end();
    });
    BuildLists(false);
}

// Both ways return the first match in sorted order and an empty reference on a miss; they differ
// in that the quiet one logs nothing.
Ref<MachineComponent> MachinePartRegistry::FindById(int partId, bool quiet) const {
    if (!quiet) {
        const int index = IndexOfId(partId);
        return index >= 0 ? parts[static_cast<std::size_t>(index)] : Ref<MachineComponent>();
    }
    for (const Ref<MachineComponent>& part : parts) {
        if (part->id == partId) {
            return part;
        }
    }
    return {};
}

// The index holds only until the parts are next sorted, attached or detached. A miss logs a
// warning and gives -1, which callers must test before indexing.
int MachinePartRegistry::IndexOfId(int partId) const {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i]->id == partId) {
            return static_cast<int>(i);
        }
    }
    const Ref<MachineRecord> record = machine.GetRecord();
    Log::Warning(machine.GetGameObject(), "Machine {} has no part with the id {}", record ? record->id : 0, partId);
    return -1;
}

// Goes by index and reads the size anew each turn, so a hook that changes the list leaves no stale
// iterator behind.
void MachinePartRegistry::Tick(const std::vector<Ref<MachineComponent>>& list, void (MachineComponent::*hook)()) {
    // The test is made as each part's turn comes, so a state changed by an earlier part counts for the later ones.
    for (std::size_t i = 0; i < list.size(); ++i) {
        MachineComponent* part = list[i].Get();
        if (part && part->IsEnabledInMachineState()) {
            (part->*hook)();
        }
    }
}

void MachinePartRegistry::SavePoses(bool initial) {
    for (const Ref<MachineComponent>& part : parts) {
        part->SavePose(initial);
    }
}

// Reaches every part whatever the machine's state and, unlike RestorePoses, does not tell the
// parts afterwards.
void MachinePartRegistry::RestorePosesFromSlot(bool initial) {
    for (const Ref<MachineComponent>& part : parts) {
        part->RestorePose(initial);
    }
}

void MachinePartRegistry::RestorePoses(bool all, int reason) {
    // Every pose is back before any part hears of it: a part reads its pose against the part it hangs on.
    std::vector<MachineComponent*> restored;
    for (const Ref<MachineComponent>& part : parts) {
        if (all || part->IsEnabledInMachineState()) {
            // Asks for the initial pose whatever the reason. The part is noted down so that
            // exactly the restored ones are told, even if its enabled state changes before the
            // second loop.
            part->RestorePose(true);
            restored.push_back(part.Get());
        }
    }
    for (MachineComponent* part : restored) {
        part->OnPoseRestored(reason);
    }
}

// Goes to every part, also those not enabled in the machine's present state, with both values
// passed on unchanged.
void MachinePartRegistry::NotifyTeleporting(int flags, int reason) {
    for (const Ref<MachineComponent>& part : parts) {
        part->OnTeleporting(flags, reason);
    }
}

void MachinePartRegistry::NotifyTeleported(int flags, int reason) {
    for (const Ref<MachineComponent>& part : parts) {
        part->OnTeleported(flags, reason);
    }
}

void MachinePartRegistry::ResetPlacement() {
    for (const Ref<MachineComponent>& part : parts) {
        part->OnResetPlacement();
    }
}

// The parts take the opposite sense: active true reaches them as frozen false.
void MachinePartRegistry::SetPhysicsActive(bool active, bool force) {
    for (const Ref<MachineComponent>& part : parts) {
        part->SetPhysicsFrozen(!active, force);
    }
}

// Walks from this machine down through the implements and never up to a host. With implement A,
// which itself holds B, three machines are handled before an empty reference ends the walk.
void MachinePartRegistry::FreezeChain(bool frozen) {
    for (Machine* link = &machine; link;) {
        for (const Ref<MachineComponent>& part : link->Parts().parts) {
            part->SetPhysicsFrozen(frozen, false);
        }
        const Ref<Machine> implement = link->HasImplement() ? link->GetImplement() : Ref<Machine>();
        // A machine that reports itself as its own implement would keep the loop running forever,
        // so that ends the walk too.
        link = implement.Get() == link ? nullptr : implement.Get();
    }
}

void MachinePartRegistry::NotifyPerksChanged() {
    for (const Ref<MachineComponent>& part : parts) {
        part->OnPerksChanged();
    }
}

// Moves only colliders that are on `fromLayer` now; one that was put on a different layer stays
// there. Entries may be empty, as the list is renewed only by a full build.
void MachinePartRegistry::MoveSolidColliders(int fromLayer, int toLayer) {
    for (const Ref<Collider>& collider : solidColliders) {
        if (collider && collider->GetGameObject().Layer() == fromLayer) {
            collider->GetGameObject().SetLayer(toLayer);
        }
    }
}

// Sets the layer without looking at the present one, which is enough because armColliders takes in
// nothing but colliders from these two layers.
void MachinePartRegistry::SetArmInPlay(bool inPlay) {
    const int layer = inPlay ? PhysicsLayer::ActiveArm : PhysicsLayer::ParkedArm;
    for (const Ref<Collider>& collider : armColliders) {
        if (collider) {
            collider->GetGameObject().SetLayer(layer);
        }
    }
}

// Parts enter and leave this list by themselves, as BuildLists does not fill it. Registering twice
// keeps one entry, so a toggle does not move the same part there and back.
void MachinePartRegistry::RegisterTogglePart(Ref<IJointedPart> part) {
    if (std::find(toggleParts.begin(), toggleParts.end(), part) == toggleParts.end()) {
        toggleParts.push_back(part);
    }
}

// Removing a part that is not registered changes nothing.
void MachinePartRegistry::UnregisterTogglePart(const Ref<IJointedPart>& part) {
    std::erase(toggleParts, part);
}

} // namespace sitework
