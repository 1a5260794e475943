// A volume in which other machines park at their own bays: the deck of a low-loader, a bay in a shed.
#include "machines/coupling/machine_spawn_zone.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "machines/core/i_load_container_part.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/coupling/spawn_zone_state.h"
#include "texts/coupling.h"

#include <algorithm>

namespace sitework {
namespace {

// Tracks the machines whose own body is in the trigger and parks them at bays listed by machine
// id. Entering and leaving keep insideMachines and the machine's link to the zone up to date.
// ToggleParking then parks a machine that is inside, which teleports it to its bay and adds it to
// parkedMachines, or releases one already parked; both raise a load event. Saves hold the ids of
// parked machines, and after loading these wait in pendingIds until the in-game event, when
// RestoreParked looks them up in the fleet.
constexpr int kNoticeKind = -2;
constexpr float kLongNoticeSeconds = 5.0f;
constexpr float kShortNoticeSeconds = 2.0f;
/// Metres the machine's box is shrunk by on each side when the bay is checked, so that touching is not taken.
constexpr float kSpotMargin = 0.1f;
/// Decoupled first, parts to their rest poses, at the exact pose, parts' placement reset.
constexpr int kParkFlags = Machine::kDecouple | Machine::kReset | Machine::kExactPosition | Machine::kResetPlacement;
/// Saves of this version and older hold no parked machines.
constexpr FormatVersion kFirstParkingVersion{0, 7};

bool Contains(const std::vector<Ref<Machine>>& list, const Machine& machine) {
    // Compared by address, so an empty entry matches nothing.
    return std::any_of(list.begin(), list.end(), [&](const Ref<Machine>& entry) { return entry.Get() == &machine; });
}

void AddOnce(std::vector<Ref<Machine>>& list, Machine& machine) {
    if (!Contains(list, machine)) {
        list.emplace_back(&machine);
    }
}

} // namespace

void ParkingSpot::DescribeFields(FieldTable<ParkingSpot>& fields) {
    fields.Add("localPosition", &ParkingSpot::localPosition);
    fields.Add("localRotation", &ParkingSpot::localRotation);
    fields.Add("machineId", &ParkingSpot::machineId);
}

// Groups the bays by machine id in their listed order: spots for 7, 3 and 7 give two bays under 7
// and one under 3. The map is cleared first so that a repeated call does not double them.
void MachineSpawnZone::OnInitialize() {
    spotsById.clear();
    for (const ParkingSpot& spot : spots) {
        spotsById[spot.machineId].push_back(spot);
    }
    SetKindHandlerActive(true);
}

void MachineSpawnZone::OnMachineDestroyed() {
    // The event must not call into a zone that is gone.
    RemoveRestoreHandler();
    SetKindHandlerActive(false);
    // The parked machines hang below the zone and would go with it: they stay in the world where they stand.
    if (!GameFlags::IsLeavingGame()) {
        // Release erases from parkedMachines, so the loop walks a copy; erasing from the list
        // being walked would invalidate the iterators.
        for (const Ref<Machine>& machine : std::vector<Ref<Machine>>(parkedMachines)) {
            if (machine) {
                Release(*machine);
            }
        }
    }
    for (const Ref<Machine>& machine : insideMachines) {
        // Another zone may have taken over the link since; only a link that still points here is
        // cleared.
        if (machine && machine->GetLinkedZone().Get() == this) {
            machine->SetLinkedZone(nullptr);
        }
    }
    insideMachines.clear();
}

bool MachineSpawnZone::IsInside(const Machine& machine) const {
    return Contains(insideMachines, machine);
}

bool MachineSpawnZone::IsParked(const Machine& machine) const {
    return Contains(parkedMachines, machine);
}

bool MachineSpawnZone::HasUnparkedMachines() const {
    if (insideMachines.size() != parkedMachines.size()) {
        return true;
    }
    // Equal counts do not prove equal lists: with A inside and B parked both hold one entry, yet A
    // is unparked.
    return std::any_of(insideMachines.begin(), insideMachines.end(),
                       [this](const Ref<Machine>& machine) { return machine && !IsParked(*machine); });
}

// Tells whether a bay is listed for the machine, not whether it is free. A true result also means
// that the record exists and the id is in spotsById, which Park relies on.
bool MachineSpawnZone::HasSpotFor(const Machine& machine) const {
    const Ref<MachineRecord> record = machine.GetRecord();
    return record && spotsById.contains(record->id);
}

void MachineSpawnZone::ToggleParking(Machine& machine) {
    // Asked first, because a parked machine is normally still listed as inside and would otherwise
    // be parked again.
    if (IsParked(machine)) {
        Release(machine);
    } else if (IsInside(machine)) {
        Park(machine);
    }
}

void MachineSpawnZone::ShowNotice(TextId text, float seconds) const {
    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
        hud->ShowToast(Localization::GetText(text), kNoticeKind, IMachineHud::kSoundStyle, seconds);
    }
}

// All refusals come before the first change, so a refused machine stays where it is. A blocked bay
// refuses without a notice; the other refusals show one.
bool MachineSpawnZone::Park(Machine& machine) {
    Machine& carrier = GetMachine();
    const auto& loadParts = carrier.Parts().LoadParts();
    if (std::any_of(loadParts.begin(), loadParts.end(),
                    [](const Ref<ILoadContainerPart>& part) { return part && part->HoldsCargo(); })) {
        ShowNotice(text::kUnloadDeckFirst, kLongNoticeSeconds);
        return false;
    }
    if (!HasSpotFor(machine)) {
        ShowNotice(text::kNoBayForMachine, kLongNoticeSeconds);
        return false;
    }
    const std::vector<ParkingSpot>& bays = spotsById.at(machine.GetRecord()->id);
    if (bays.empty()) {
        ShowNotice(text::kNoFreeBay, kShortNoticeSeconds);
        return false;
    }
    const ParkingSpot& spot = bays.front(); // only the first bay of a machine is used
    Transform& zone = GetTransform();
    const Vector3 position = zone.TransformPoint(spot.localPosition);
    // The bay's rotation is relative to the zone: on a level deck turned by 90 degrees, a bay
    // turned by 90 sets the machine at 180.
    const Quaternion rotation = zone.Rotation() * spot.localRotation;
    if (IsSpotTaken(machine, position, rotation)) {
        return false;
    }
    // The pose is in world space, so the machine is moved before it is tied to the zone.
    machine.Teleport(kParkFlags, Machine::kMove, position, rotation);
    machine.Park(zone);
    AddOnce(parkedMachines, machine);
    EventChannelRegistry::MachineLoadChanged.Raise(this, MachineLoadChangedArgs(true, &carrier, &machine));
    return true;
}

// Tests the machine's box at the bay's pose, not where the machine stands now, so it can run
// before the move.
bool MachineSpawnZone::IsSpotTaken(Machine& machine, const Vector3& position, const Quaternion& rotation) const {
    // Stands in for a missing bounds collider; half the height of 3 as the centre puts the bottom
    // level with the machine's origin.
    Vector3 size{4, 3, 8};
    Vector3 centre{0, 1.5f, 0};
    if (machine.boundsCollider) {
        size = machine.boundsCollider->Size();
        centre = machine.boundsCollider->Center();
    }
    // The default box gives half sizes of 1.9, 1.4 and 3.9. A side shorter than 0.2 would turn
    // negative here and is raised to zero below.
    const Vector3 half = size * 0.5f - Vector3{kSpotMargin, kSpotMargin, kSpotMargin};
    const OrientedBox box{position + rotation * centre, Vector3::Max(half, Vector3::Zero()), rotation};
    const Machine& carrier = GetMachine();
    // The machine towing the carrier does not count as an obstacle, just like the carrier itself.
    const Ref<Machine> host = carrier.IsAttachedToHost() ? carrier.GetHost() : Ref<Machine>();
    for (const Ref<Collider>& collider : Physics::OverlapBox(box, QueryFilter::Solid(LayerMask::All()))) {
        const Ref<Rigidbody> attached = collider ? collider->AttachedRigidbody() : Ref<Rigidbody>();
        const Ref<MachineComponent> part = attached ? attached->GetComponent<MachineComponent>() : nullptr;
        const Machine* other = part ? &part->GetMachine() : nullptr;
        // Ground, walls and loose bodies have no machine part and do not block the bay. The
        // machine itself is left out because it may already overlap its bay.
        if (other && other != &machine && other != &carrier && other != host.Get()) {
            return true;
        }
    }
    return false;
}

// Does not touch insideMachines, so a machine still standing in the zone can be parked again
// without entering anew.
void MachineSpawnZone::Release(Machine& machine) {
    std::erase_if(parkedMachines, [&](const Ref<Machine>& entry) { return entry.Get() == &machine; });
    machine.Unpark();
    EventChannelRegistry::MachineLoadChanged.Raise(this, MachineLoadChangedArgs(false, &GetMachine(), &machine));
}

void MachineSpawnZone::ReleaseAllToFreeSpots() {
    // A copy, so the loop holds even if placing a machine takes it off the list.
    for (const Ref<Machine>& machine : std::vector<Ref<Machine>>(parkedMachines)) {
        if (machine) {
            machine->PlaceAtFreeSpot();
        }
    }
}

Ref<Machine> MachineSpawnZone::MachineOf(Collider& collider) {
    const Ref<Rigidbody> attached = collider.AttachedRigidbody();
    const Ref<MachineComponent> part = attached ? attached->GetComponent<MachineComponent>() : nullptr;
    if (!part || !part->IsInitialized()) {
        return {};
    }
    Machine& machine = part->GetMachine();
    // Its arm and its tools have bodies of their own: the machine is in while its own body is.
    return machine.GetBody() == attached ? Ref<Machine>(&machine) : Ref<Machine>();
}

void MachineSpawnZone::HandleEnter(Collider& other) {
    // The carrier's own body can touch its zone and must not be listed as a guest.
    if (const Ref<Machine> machine = MachineOf(other); machine && machine.Get() != &GetMachine()) {
        lastMachine = machine;
        OnMachineEntered(*machine);
    }
}

void MachineSpawnZone::HandleExit(Collider& other) {
    if (const Ref<Machine> machine = MachineOf(other); machine && machine.Get() != &GetMachine()) {
        lastMachine = machine;
        OnMachineLeft(*machine);
    }
}

void MachineSpawnZone::OnMachineEntered(Machine& machine) {
    AddOnce(insideMachines, machine);
    machine.SetLinkedZone(this);
}

void MachineSpawnZone::OnMachineLeft(Machine& machine) {
    // A machine not listed here keeps its link, which may belong to another zone.
    if (!IsInside(machine)) {
        return;
    }
    machine.SetLinkedZone(nullptr);
    std::erase_if(insideMachines, [&](const Ref<Machine>& entry) { return entry.Get() == &machine; });
}

void MachineSpawnZone::WriteSaveState() {
    auto state = std::make_shared<SpawnZoneState>();
    saveState = state;
    MachineComponent::WriteSaveState();
    for (const Ref<Machine>& machine : parkedMachines) {
        // A machine without a record has no id to be found by and is left out.
        if (machine && machine->GetRecord()) {
            state->parkedIds.push_back(machine->GetRecord()->id);
        }
    }
    state->hasParked = !state->parkedIds.empty();
}

void MachineSpawnZone::ReadSaveState() {
    MachineComponent::ReadSaveState();
    const auto* state = dynamic_cast<const SpawnZoneState*>(saveState.get());
    // The comparison is strict: a save of exactly the named version is skipped too.
    if (!state || !(SaveSlotManager::GetCurrentGameState().GetSaveVersion() > kFirstParkingVersion)) {
        return;
    }
    if (state->hasParked) {
        // The ids are only kept for now, since the machines they name may not be spawned yet.
        pendingIds = state->parkedIds;
        AddRestoreHandler();
    } else {
        RemoveRestoreHandler();
    }
}

void MachineSpawnZone::AddRestoreHandler() {
    // The flag keeps repeated loads from adding the handler twice.
    if (!restoreHandlerAdded) {
        EventChannelRegistry::InGameChanged.Add({this, &MachineSpawnZone::RestoreParked});
        restoreHandlerAdded = true;
    }
}

void MachineSpawnZone::RemoveRestoreHandler() {
    if (restoreHandlerAdded) {
        EventChannelRegistry::InGameChanged.Remove({this, &MachineSpawnZone::RestoreParked});
        restoreHandlerAdded = false;
    }
}

// Ids without a record or a spawned machine are skipped, so the result holds no empty entries and
// both callers dereference it unchecked.
std::vector<Ref<Machine>> MachineSpawnZone::PendingMachines() const {
    std::vector<Ref<Machine>> machines;
    const Ref<IMachineFleet> fleet = MachineServices::Get().fleet;
    for (const std::int32_t machineId : pendingIds) {
        const Ref<MachineRecord> record = fleet ? fleet->GetMachineRecord(machineId) : nullptr;
        if (const Ref<Machine> machine = record ? record->machine : Ref<Machine>()) {
            machines.push_back(machine);
        }
    }
    return machines;
}

// Between loading and the in-game event the saved machines are still pending, so both lists are
// joined. With A parked and A and B pending the result is A, B.
std::vector<Ref<Machine>> MachineSpawnZone::GetParkedMachinesAsSaved() const {
    std::vector<Ref<Machine>> machines = parkedMachines;
    for (const Ref<Machine>& machine : PendingMachines()) {
        AddOnce(machines, *machine);
    }
    return machines;
}

void MachineSpawnZone::RestoreParked(const InGameChangedArgs& /*args*/) {
    // The fleet has spawned every machine by now: those of the saved ids that are there go back to their bays as they
    // stand, with no teleport and no load event. Once per load.
    for (const Ref<Machine>& machine : PendingMachines()) {
        machine->Park(GetTransform());
        AddOnce(parkedMachines, *machine);
    }
    // Ids that found no machine are dropped as well; they are not tried again until another load.
    pendingIds.clear();
    RemoveRestoreHandler();
}

void MachineSpawnZone::DescribeFields(FieldTable<MachineSpawnZone>& fields) {
    fields.Inherit<MachineComponent>();
    // The map by id is built from this list in OnInitialize; later changes to the list do not
    // reach it.
    fields.Add("spots", &MachineSpawnZone::spots);
}

SITEWORK_MACHINE_PART(MachineSpawnZone);

} // namespace sitework
