// Every driven vehicle: a machine whose body may be given a set inertia, and which refuses to be left or to change what
// it does while it moves.
#include "machines/core/inertia_tuned_machine.h"

#include "data/localization/localization.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/machine_component.h"
#include "texts/machines.h"

namespace sitework {

// The inherited table comes in first, so the machine's own fields, `mainPart` among them, can be
// set on the same object.
void InertiaTunedMachine::DescribeFields(FieldTable<InertiaTunedMachine>& fields) {
    fields.Inherit<Machine>();
    fields.Add("useInertia", &InertiaTunedMachine::useInertia);
    fields.Add("inertiaTensor", &InertiaTunedMachine::inertiaTensor);
    fields.Add("inertiaRotation", &InertiaTunedMachine::inertiaRotation);
    fields.Add("useInertiaAngles", &InertiaTunedMachine::useInertiaAngles);
    fields.Add("inertiaAngles", &InertiaTunedMachine::inertiaAngles);
}

void InertiaTunedMachine::ResolveBody() {
    SetBodyFromMainPart();
}

// The inertia goes on the main part's own rigid body. Without a main part or a body on it, both
// settings are ignored and the body's inertia is left as it was.
void InertiaTunedMachine::Start() {
    Machine::Start();
    const Ref<Rigidbody> mainBody = mainPart ? mainPart->GetComponent<Rigidbody>() : Ref<Rigidbody>();
    if (!mainBody) {
        return;
    }
    // `useInertia` wins when both switches are on. It sets tensor and rotation together, while the
    // angles turn only the axes and leave the tensor's size alone.
    if (useInertia) {
        mainBody->SetInertiaTensor(inertiaTensor);
        mainBody->SetInertiaTensorRotation(inertiaRotation);
    } else if (useInertiaAngles) {
        mainBody->SetInertiaTensorRotation(Quaternion::Euler(inertiaAngles));
    }
}

// The drive block is decided after the base tick, so it follows this frame's part updates.
void InertiaTunedMachine::Tick() {
    Machine::Tick();
    BlockDriveWhileSupportsMove(false);
}

// Movement is tested first, so its reason is the one shown when several apply. The limit is 2 km/h
// in either direction: reversing at 3 km/h refuses, exactly 2 km/h passes.
bool InertiaTunedMachine::CanBeLeft() {
    if (IsMoving()) {
        SetBlockReason(Localization::GetText(text::kMachineStillMoving));
        return false;
    }
    // A machine that a zone still holds may be left only once it is parked.
    if (HasLinkedZone() && !IsParked()) {
        SetBlockReason(Localization::GetText(text::kMachineBoundToZone));
        return false;
    }
    return Machine::CanBeLeft();
}

// Refuses before the base checks run, and keeps its text apart from the block reason that
// `CanBeLeft` sets.
bool InertiaTunedMachine::CheckStateChange(int newState) {
    if (IsMoving()) {
        SetStateRefusalReason(Localization::GetText(text::kMachineMovingRefusal));
        return false;
    }
    return Machine::CheckStateChange(newState);
}

SITEWORK_COMPONENT(InertiaTunedMachine);

} // namespace sitework
