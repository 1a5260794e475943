// The base of every part of a machine: wheels, arms, tools, hitches, lamps.
#include "machines/core/machine_component.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/machine.h"
#include "machines/save/game_state_record.h"

#include <map>
#include <typeindex>

namespace sitework {

namespace {
// Filled while the program starts, read afterwards: it outlives every engine.
std::map<std::type_index, MachineComponent::TickPhase>& PartClassPhases() {
    // Built on the first call. Parts register from static initializers in many source files, whose
    // order the language does not fix, so a plain global might be used before it was constructed.
    static std::map<std::type_index, MachineComponent::TickPhase> phases;
    return phases;
}
} // namespace

void MachineComponent::DescribeFields(FieldTable<MachineComponent>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.AddFlags<MachineState>("stateMask", &MachineComponent::stateMask);
    fields.AddFlags<MachineCoupling>("couplingMask", &MachineComponent::couplingMask);
    fields.Add("order", &MachineComponent::order);
    fields.Add("id", &MachineComponent::id);
}

// The result carries no news: SITEWORK_MACHINE_PART needs a value to initialize its static
// constant, which is what makes the call run at program start.
bool MachineComponent::RegisterTickPhases(const std::type_info& type, TickPhase phases) {
    PartClassPhases()[std::type_index(type)] = phases;
    return true;
}

MachineComponent::TickPhase MachineComponent::GetTickPhases() const {
    // The lookup goes by the exact class of the object, so a class derived from a registered part
    // does not find its base's entry and needs a registration of its own.
    const auto found = PartClassPhases().find(std::type_index(typeid(*this)));
    // A class that was never registered cannot say which hooks it has; its base hooks cost nothing to call.
    return found == PartClassPhases().end() ? kAllPhases : found->second;
}

void MachineComponent::WriteSaveState() {
    if (!saveState) {
        saveState = GameStateRecord::Create();
    }
    // The cast turns a negative id into a very large one: -1 becomes 4294967295, which lies above
    // kFirstUnsavedId.
    saveState->id = static_cast<std::uint32_t>(id);
}

void MachineComponent::ReadSaveState() {
    if (!saveState) {
        saveState = GameStateRecord::Create();
    }
}

void MachineComponent::Initialize(Machine& owner) {
    machine = owner;
    // Only reported: set-up goes on, and IsEnabledInMachineState then answers false in every
    // state.
    if (stateMask == 0) {
        Log::Error(*this, "A machine part with no state mask works in no state");
    }
    partBody = GetComponent<Rigidbody>();
    hasPartBody = static_cast<bool>(partBody);
    if (!hasPartBody) {
        // With no body there is no pose to own, and SavePose, RestorePose and SetPhysicsFrozen all
        // return at once for this part.
        ownsPhysicsPose = false;
    }
}

void MachineComponent::PostInitialize() {
    if (hasPartBody) {
        // Does nothing for a part that has claimed its physics or pose, or has already lost the
        // pose to another part.
        SavePose(true);
        if (ownsPhysicsPose) {
            TakeOverPoseOwnership(true);
        }
    }
    initialized = true;
}

void MachineComponent::TakeOverPoseOwnership(bool sharingState) {
    for (const Ref<MachineComponent>& other : GetComponentsInChildren<MachineComponent>()) {
        if (other.Get() == this || !other->ownsPhysicsPose) {
            continue;
        }
        // When sharing counts, masks 6 and 4 have bit 4 in common and the other part gives up the
        // pose, while 6 and 8 have none and both keep theirs for different states.
        if (!sharingState || (other->stateMask & stateMask) != 0) {
            other->ownsPhysicsPose = false;
        }
    }
}

bool MachineComponent::IsOwnerActive() const {
    return machine->IsActive();
}

bool MachineComponent::IsEnabledInMachineState() const {
    return (stateMask & machine->GetState()) != 0 && (couplingMask & machine->GetCouplingFlags()) != 0;
}

// Call it after Initialize, which finds the body. From then on SavePose, RestorePose and
// SetPhysicsFrozen skip this part, and the other parts at and below it lose the pose whatever
// their state masks.
void MachineComponent::ClaimPhysics() {
    if (!hasPartBody) {
        Log::Warning(*this, "A machine part without a body cannot move one of its own");
        return;
    }
    managesOwnPhysics = true;
    ownsPhysicsPose = true;
    TakeOverPoseOwnership(false);
}

void MachineComponent::ClaimPose() {
    if (!hasPartBody) {
        Log::Warning(*this, "A machine part without a body cannot keep a pose of its own");
        return;
    }
    // SetPhysicsFrozen does not look at this flag, which is why the body can still be frozen
    // although its pose is left alone.
    managesOwnPose = true;
    ownsPhysicsPose = true;
    TakeOverPoseOwnership(false);
}

void MachineComponent::SavePose(bool initial) {
    if (!ownsPhysicsPose || managesOwnPhysics || managesOwnPose) {
        return;
    }
    const Transform& body = machine->GetBodyTransform();
    const Transform& part = GetTransform();
    const Vector3 localPosition = body.InverseTransformPoint(part.Position());
    // Example about one axis: a body at 90 degrees and a part at 120 give a local 30; once the
    // body stands at 180, RestorePose turns the part to 210.
    const Quaternion localRotation = Quaternion::Inverse(body.Rotation()) * part.Rotation();
    if (initial) {
        initialLocalPosition = localPosition;
        initialLocalRotation = localRotation;
    } else {
        savedLocalPosition = localPosition;
        savedLocalRotation = localRotation;
    }
}

void MachineComponent::RestorePose(bool initial) {
    if (!ownsPhysicsPose || managesOwnPhysics || managesOwnPose) {
        return;
    }
    // The body is held still and loses its speed before it is moved. The matching call at the end
    // lets it go only if the machine is active, so a part of an inactive machine stays frozen.
    SetPhysicsFrozen(true, false);
    const Transform& body = machine->GetBodyTransform();
    Transform& part = GetTransform();
    part.SetRotation(body.Rotation() * (initial ? initialLocalRotation : savedLocalRotation));
    part.SetPosition(body.TransformPoint(initial ? initialLocalPosition : savedLocalPosition));
    // The teleport slot follows the rest pose, so a later RestorePose(false) does not bring back a
    // pose from before this reset.
    if (initial) {
        savedLocalPosition = initialLocalPosition;
        savedLocalRotation = initialLocalRotation;
    }
    SetPhysicsFrozen(false, false);
}

void MachineComponent::SetInitialPose(const Vector3& position, const Quaternion& rotation) {
    initialLocalPosition = position;
    initialLocalRotation = rotation;
}

// Without `force`, freezing a kinematic body and releasing one on an inactive machine both do
// nothing; `force` overrides these two checks but not the ownership test.
void MachineComponent::SetPhysicsFrozen(bool frozen, bool force) {
    if (!ownsPhysicsPose || managesOwnPhysics || !partBody) {
        return;
    }
    Rigidbody& body = *partBody;
    if (frozen) {
        if (body.IsKinematic() && !force) {
            return;
        }
        body.SetAngularVelocity(Vector3::Zero());
        body.SetVelocity(Vector3::Zero());
        body.SetKinematic(true);
        body.interpolation = RigidbodyInterpolation::None;
    } else {
        if (!IsOwnerActive() && !force) {
            return;
        }
        body.SetKinematic(false);
        body.interpolation = RigidbodyInterpolation::Interpolate;
        // Cleared once more after the release, so the body starts from a standstill.
        body.SetAngularVelocity(Vector3::Zero());
        body.SetVelocity(Vector3::Zero());
    }
}

// Compared with itself the base overrides no hook, so it is recorded with no phases, where an
// unregistered class would get all of them.
SITEWORK_MACHINE_PART(MachineComponent);

} // namespace sitework
