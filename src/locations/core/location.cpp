// A named place of the world: a stage yard, the depot, a job site or a mission's zone.
#include "locations/core/location.h"

#include "career/achievements/achievement_manager.h"
#include "career/notifications/reward_notices.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "data/save/save_section_checks.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/math/flat_vector.h"
#include "foundation/math/math_util.h"
#include "foundation/physics/box_probe_queries.h"
#include "locations/core/location_manager.h"
#include "machines/core/i_gate_marker.h"
#include "machines/core/i_located_cargo.h"
#include "machines/core/i_location_cargo.h"
#include "machines/core/i_location_missions.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/core/machine_services.h"
#include "machines/fleet/fleet_manager.h"

#include <algorithm>
#include <limits>

namespace sitework {

// A save is taken only when this section decodes whole.
SITEWORK_REGISTER(SaveSectionChecks::Register(SaveSection::Locations,
                                              &SaveSectionChecks::First<std::vector<Location>>));

namespace {

/// The probe of a free cargo slot starts this far above the box and sweeps this far down.
constexpr float kSlotProbeRaise = 2.0f;
// A tenth less than the raise, so for any box height the sweep ends 0.1 above the level it is
// measured from and does not reach the ground under the slot.
constexpr float kSlotProbeSweep = 1.9f;
/// Query flags: leave a footprint, so that the searches that follow in the frame see the spot taken.
constexpr int kCargoSlotQuery = BoxProbeQueries::kFootprintFlag;
// Also leaves a footprint, so that two searches in one frame do not both answer the same pose.
constexpr int kPoseQuery = BoxProbeQueries::kFootprintFlag;
constexpr int kMachinePoseQuery = BoxProbeQueries::kFootprintFlag | BoxProbeQueries::kForwardFlag;

// May be null, so callers test it before they use it; the events are raised with whatever it
// gives.
Ref<LocationManager> TheManager() {
    return LocationManager::Instance();
}

GameState& Profile() {
    return SaveSlotManager::GetCurrentGameState();
}

/// The notice that a place is open now.

Routine UnlockRoutine(Ref<Location> location) {
    // Unlock runs inside EnterMachine before the machine is added to machinesInside. Waiting a
    // frame lets that finish, or ContainsMachine below would miss the machine that opened the
    // place.
    co_await NextFrame();
    const Ref<FleetManager> fleet = FleetManager::Instance();
    // Both are tested after the wait, since either may have gone in the meantime.
    if (!location || !fleet) {
        co_return;
    }
    // The load benchmark's probe is put down in place after place, a second at each: no one is there to watch the
    // gate's shot, and the next place's would come while this one runs.
    if (MachineServices::Get().benchmarkRunning) {
        co_return;
    }
    const Ref<MachineRecord> current = fleet->GetCurrentMachineRecord();
    // The marker is activated only if the current machine stands in the place, so an unlock from
    // elsewhere does not set it off.
    if (current && location->ContainsMachine(*current)) {
        if (const Ref<IGateMarker> marker = location->GetGateMarker()) {
            marker->Activate({});
        }
    }
}

} // namespace

void ReadContent(PoseValue& value, const ContentNode& node) {
    // The turn may be left out: euler then stays zero and the rotation comes out as the identity.
    node.ExpectKeys({"position", "euler"});
    ReadContent(value.position, node["position"]);
    Vector3 euler;
    if (const ContentNode* turn = node.Find("euler")) {
        ReadContent(euler, *turn);
    }
    value.rotation = Quaternion::Euler(euler);
}

// Read through a pose, so slots and spawn poses share one form and the same key check.
void ReadContent(CargoSlot& value, const ContentNode& node) {
    PoseValue pose;
    ReadContent(pose, node);
    value = {pose.position, pose.rotation, Vector3::Zero()};
}

// Lists what content may set. The unlocked and selected flags, the membership lists and the gate
// marker are runtime state and are not named here.
void Location::DescribeFields(FieldTable<Location>& fields) {
    fields.Add("kind", &Location::kind);
    fields.Add("trackingFlags", &Location::trackingFlags);
    fields.Add("useHeightBand", &Location::useHeightBand);
    fields.Add("heightRange", &Location::heightRange);
    fields.Add("requireAllPoints", &Location::requireAllPoints);
    fields.Add("requiredStage", &Location::requiredStage);
    fields.Add("indicatorValue", &Location::indicatorValue);
    fields.Add("name", &Location::name);
    fields.Add("position", &Location::position);
    fields.Add("trackingRadius", &Location::trackingRadius);
    fields.Add("outline", &Location::outline);
    fields.Add("spawnPoses", &Location::spawnPoses);
    fields.Add("cargoSlots", &Location::cargoSlots);
}

// ---- Unlocking and availability ----------------------------------------------------------------------------------

std::string Location::GetDisplayName() const {
    return LocalizationManager::IsTextName(name) ? LocalizationManager::GetTextByName(name)
                                                 : LocalizationManager::GetTextForEnum(kind);
}

// Being available is wider than being unlocked: a selected place, an open area or a plot that the
// site stage has reached counts without its unlocked flag being set.
bool Location::IsAvailable() const {
    if (unlocked || selected || kind == LocationKind::OpenArea) {
        return true;
    }
    return IsPlotReached();
}

bool Location::IsPlotReached() const {
    // This compares the site stage, while Unlock compares the expansion stage with the same
    // requiredStage. A yard can therefore be available and still not unlocked.
    return kind == LocationKind::StageYard && Profile().GetSiteStage() >= requiredStage;
}

// True only for a job site, while a special mission is loaded and the company yard is still
// locked. A yard that cannot be found counts as locked; without the missions service the answer is
// false.
bool Location::IsAwaitingSiteUnlock() const {
    const Ref<ILocationMissions> missions = LocationManager::GetMissions();
    if (kind != LocationKind::JobSite || !missions || !missions->IsSpecialMissionLoaded()) {
        return false;
    }
    const Ref<Location> site = LocationManager::Lookup(LocationManager::kCompanyYardName);
    return !(site && site->IsUnlocked());
}

bool Location::ShowsUnlockNotice() const {
    return !IsQuietKind(kind) && kind != LocationKind::Undefined;
}

bool Location::Matches(LocationKind otherKind, std::int32_t stage) const {
    // With stage 0 the yards of every stage match; with stage 3 only those whose required stage is
    // 3.
    return kind == otherKind && (stage == 0 || stage == requiredStage);
}

// Works once for each locked place: tells the listeners, readies the gate, sets the flag and then
// checks whether all main locations are open. With `notify` false the flag and the achievement are
// still handled, without event or popup.
void Location::Unlock(bool notify) {
    if (unlocked || Profile().GetEvoStage() < requiredStage) {
        return;
    }
    const Ref<LocationManager> manager = TheManager();
    if (notify && ShowsUnlockNotice()) {
        // Raised before the flag is set, so a listener that asks IsUnlocked during the event still
        // gets false.
        EventChannelRegistry::LocationUnlocked.Raise(manager, LocationUnlockedArgs(name));
        // Without a gate marker, or for a stage yard, the event is the only notice: neither the
        // gate routine nor the popup follows.
        if (gateMarker && kind != LocationKind::StageYard) {
            // Clears the key that Validate put on the marker.
            gateMarker->SetTextKey({});
            if (manager) {
                // The routine is run by the manager, because a location is a plain record; it gets
                // a reference that it can test after its wait.
                manager->StartCoroutine(UnlockRoutine(this));
            }
            if (GameFlags::IsInGame()) {
                RewardNotices::ShowRewardPopup(*this);
            }
        }
    }
    // Must come before the check below, which may read this very location.
    unlocked = true;
    if (!manager) {
        return;
    }
    const auto& main = manager->GetMainLocations().Values();
    // The early return at the top lets each location get here only on its change from locked to
    // unlocked, so the achievement is not advanced again by later visits.
    if (std::all_of(main.begin(), main.end(), [](const auto& location) { return location->IsUnlocked(); })) {
        AchievementManager::Get().AddProgress(AchievementId::Locations, 1.0f);
    }
}

// ---- Point tests -------------------------------------------------------------------------------------------------

bool Location::ContainsPoint(float x, float y, float z) const {
    if (!MathUtil::PointInPolygonXZ(outline, {x, y, z})) {
        return false;
    }
    return !useHeightBand || (position.y - kBandTolerance <= y && y <= position.y + heightRange);
}

bool Location::ContainsAllPoints(std::span<const Vector3> points, const Transform* transform) const {
    // When not all points are required this test sets no condition, which lets ApplyMachineRule
    // call it in either case.
    if (!requireAllPoints) {
        return true;
    }
    return std::all_of(points.begin(), points.end(), [&](const Vector3& point) {
        return ContainsPoint(transform ? transform->TransformPoint(point) : point);
    });
}

// Tests the points as a polygon against the outline, so their order matters and an overlap counts
// even if no single point lies inside. Not const, because the points are gathered in pointBuffer.
bool Location::OverlapsPoints(std::span<const Vector3> points, const Transform* transform) {
    // The buffer is kept between calls and resized only when the number of points changes, which
    // spares an allocation for each test.
    if (pointBuffer.size() != points.size()) {
        pointBuffer.resize(points.size());
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        pointBuffer[i] = transform ? transform->TransformPoint(points[i]) : points[i];
    }
    return MathUtil::PolygonsOverlap(pointBuffer, outline);
}

bool Location::SegmentTouchesArea(const Vector3& from, const Vector3& to) const {
    return MathUtil::SegmentTouchesPolygon(outline, from, to);
}

// ---- Machines and cargo inside -----------------------------------------------------------------------------------

bool Location::ContainsMachine(const MachineRecord& record) const {
    // Compares identity, not content: two records with equal values are still two machines.
    return std::any_of(machinesInside.begin(), machinesInside.end(),
                       [&record](const Ref<MachineRecord>& inside) { return inside.Get() == &record; });
}

bool Location::ContainsCargo(const ILocatedCargo& cargo) const {
    return std::any_of(cargoInside.begin(), cargoInside.end(),
                       [&cargo](const Ref<ILocatedCargo>& inside) { return inside.Get() == &cargo; });
}

// Membership is held twice, as a tag on the record and as an entry in machinesInside, and both are
// set here. The tag is the guard, so calling this again for a machine already inside does nothing,
// and the event is raised once per entry.
void Location::EnterMachine(MachineRecord& record) {
    if (!record.IsInWorld() || record.HasTag(name)) {
        return;
    }
    // Shows the popup again on a return to a place already open, for the player's current machine
    // when it is not in the driving state. It must stay ahead of Unlock, which would set the flag
    // and let a first visit pass this test as well.
    if (unlocked && ShowsUnlockNotice() && GameFlags::IsInGame() && record.machine &&
        FleetManager::GetCurrentMachine() == record.machine && record.machine->GetState() != Machine::kDriving) {
        RewardNotices::ShowRewardPopup(*this);
    }
    // May do nothing while the expansion stage is too low; the machine is still counted as inside.
    Unlock(true);
    if (!ContainsMachine(record)) {
        machinesInside.emplace_back(record);
    }
    record.AddTag(name);
    // Raised last, so listeners find the list and the tag already up to date.
    EventChannelRegistry::MachineLocationChanged.Raise(TheManager(), MachineLocationChangedArgs(record, this, true));
}

// Undoes both halves of the membership and raises the event only if both were there, so
// ApplyMachineRule can call it for a machine that was never inside.
void Location::ExitMachine(MachineRecord& record) {
    if (!record.HasTag(name) || !ContainsMachine(record)) {
        return;
    }
    std::erase_if(machinesInside, [&record](const Ref<MachineRecord>& inside) { return inside.Get() == &record; });
    record.RemoveTag(name);
    EventChannelRegistry::MachineLocationChanged.Raise(TheManager(), MachineLocationChangedArgs(record, this, false));
}

// The same pattern as for machines, with the location's name kept on the cargo piece as the guard.
// Cargo does not unlock a place and shows no popup.
void Location::EnterCargo(ILocatedCargo& cargo) {
    if (cargo.HasLocation(name)) {
        return;
    }
    cargo.AddLocation(name);
    if (!ContainsCargo(cargo)) {
        cargoInside.emplace_back(&cargo);
    }
    EventChannelRegistry::CargoLocationChanged.Raise(TheManager(),
                                                     CargoLocationChangedArgs(cargo.GetComponent(), this, true));
}

// Guarded by the name on the piece alone; the list entry is removed if there is one.
void Location::ExitCargo(ILocatedCargo& cargo) {
    if (!cargo.HasLocation(name)) {
        return;
    }
    cargo.RemoveLocation(name);
    std::erase_if(cargoInside, [&cargo](const Ref<ILocatedCargo>& inside) { return inside.Get() == &cargo; });
    EventChannelRegistry::CargoLocationChanged.Raise(TheManager(),
                                                     CargoLocationChangedArgs(cargo.GetComponent(), this, false));
}

// Goes from the cheapest test to the dearest: the tracking bit, the flat distance to the reference
// point, then the overlap of polygons. The calls to enter and exit do nothing when the membership
// does not change, so the rule can be applied again and again.
void Location::ApplyMachineRule(MachineRecord& record, const Vector3& root, std::span<const Vector3> worldPoints,
                                bool touchesOutline) {
    if ((trackingFlags & kTrackMachines) == 0) {
        return;
    }
    if (!FlatVector::IsWithin(FlatVector::SqrDistanceXZ(root, position), trackingRadius)) {
        // Beyond the radius the machine leaves whatever the outline says, so the radius has to
        // cover the whole outline for all of it to count.
        ExitMachine(record);
    } else if (!OverlapsPoints(worldPoints, nullptr)) {
        if (touchesOutline) {
            EnterMachine(record);
        } else {
            // Neither the area nor a probe line meets the outline, so the machine is clear of the
            // place.
            ExitMachine(record);
        }
    } else if (ContainsAllPoints(worldPoints, nullptr)) {
        // The points are already in the world, hence no transform.
        EnterMachine(record);
    }
    // Otherwise half inside with all points required: the membership stays as it was.
}

void Location::ApplyCargoRule(ILocatedCargo& cargo) {
    if ((trackingFlags & kTrackCargo) == 0) {
        return;
    }
    // A piece is judged by its position alone, not by its size, so it has no state of being half
    // inside.
    const Vector3 at = cargo.GetPosition();
    if (FlatVector::IsWithin(FlatVector::SqrDistanceXZ(at, position), trackingRadius) && ContainsPoint(at)) {
        EnterCargo(cargo);
    } else {
        ExitCargo(cargo);
    }
}

// ---- Cargo slots -------------------------------------------------------------------------------------------------

void Location::BuildCargoSlots() {
    cargoSlots = BuildSlotGrid(outline, position.y);
}

std::vector<CargoSlot> Location::BuildSlotsForOutline(std::span<const Vector3> otherOutline) const {
    return BuildSlotGrid(otherOutline, position.y);
}

// Walks the outline's bounding box from its lowest corner and keeps the grid points that lie
// inside the outline. A box 3 wide in x and 2 deep in z is tried at x offsets 0, 1.2 and 2.4 and z
// offsets 0 and 1.3, six points in all.
std::vector<CargoSlot> Location::BuildSlotGrid(std::span<const Vector3> outline, float height) {
    constexpr float kMax = std::numeric_limits<float>::max();
    // Starting from reversed extremes makes the first point set all four limits. With no points
    // the minimum stays above the maximum, the loops do not run and the grid is empty.
    Vector3 min{kMax, 0, kMax};
    Vector3 max{-kMax, 0, -kMax};
    for (const Vector3& point : outline) {
        min.x = std::min(min.x, point.x);
        min.z = std::min(min.z, point.z);
        max.x = std::max(max.x, point.x);
        max.z = std::max(max.z, point.z);
    }
    std::vector<CargoSlot> slots;
    for (float x = min.x; x < max.x; x += kSlotStepX) {
        for (float z = min.z; z < max.z; z += kSlotStepZ) {
            if (MathUtil::PointInPolygonXZ(outline, {x, 0, z})) {
                slots.push_back({{x, height, z}, Quaternion::Identity(), Vector3::Zero()});
            }
        }
    }
    return slots;
}

// Takes the first slot in list order that passes two tests: the physics probe, then the cargo
// service's own check of the box. Without that service the probe alone decides. If none passes,
// the answer is the slot for which IsEmpty is true.
CargoSlot Location::FindFreeCargoSlot(const Vector3& size, const Vector3& offset) const {
    const Ref<ILocationCargo> cargo = LocationManager::GetCargo();
    for (const CargoSlot& slot : cargoSlots) {
        const ProbeBox box{
            kCargoSlotQuery | BoxProbeQueries::kOffsetGivenFlag, 0, slot.position, slot.rotation, size, offset};
        // For a box 1 high the probe starts at 3 and sweeps 2.9.
        if (BoxProbeQueries::IsBlocked(box, size.y + kSlotProbeRaise, size.y + kSlotProbeSweep)) {
            continue;
        }
        if (!cargo || cargo->IsBoxFreeOfCargo(slot.position + offset, size)) {
            return slot;
        }
    }
    return {};
}

CargoSlot Location::FindFreeCargoSlotForCollider(const BoxCollider& collider) const {
    return FindFreeCargoSlot(collider.Size(), collider.Center());
}

// An unknown cargo name and a full location give the same empty slot, so the caller cannot tell
// them apart by the answer.
CargoSlot Location::GetFreePose(const std::string& cargoName) const {
    Vector3 size;
    Vector3 offset;
    const Ref<ILocationCargo> cargo = LocationManager::GetCargo();
    if (!cargo || !cargo->GetFootprint(cargoName, size, offset)) {
        return {};
    }
    return FindFreeCargoSlot(size, offset);
}

// ---- Spawn poses -------------------------------------------------------------------------------------------------

PoseValue Location::FirstClearPose(std::span<const PoseValue> poses, std::int32_t query, const Vector3& size,
                                   const Vector3& centre, const std::function<bool(const PoseValue&)>& skip,
                                   const Machine* placed, bool withCoupling) {
    for (const PoseValue& pose : poses) {
        if (skip && skip(pose)) {
            continue;
        }
        // Built anew for each pose, because PrepareSpotProbe may adjust the box and one pose's
        // changes must not carry over to the next.
        ProbeBox box{query | BoxProbeQueries::kOffsetGivenFlag, 0, pose.position, pose.rotation, size, centre};
        if (placed) {
            placed->PrepareSpotProbe(box, withCoupling);
        }
        if (!BoxProbeQueries::IsBlockedStanding(box)) {
            return pose;
        }
    }
    return kNoPose;
}

// The location's own poses come first, and the manager's search around the reference point is only
// the fallback. Without `fallback`, or without a manager, the answer is kNoPose, which callers
// must test with IsNoPose.
PoseValue Location::FindFreePose(bool fallback, const Vector3& size, const Vector3& centre) const {
    if (const PoseValue pose = FirstClearPose(spawnPoses, kPoseQuery, size, centre); !IsNoPose(pose)) {
        return pose;
    }
    const Ref<LocationManager> manager = TheManager();
    return fallback && manager ? manager->FindFreeSpotNear(size, centre, position.x, position.z) : kNoPose;
}

PoseValue Location::FindFreeMachinePose(Machine& machine, bool fallback, bool withCoupling) const {
    Vector3 size;
    Vector3 centre;
    // Fills the size and centre that the probe uses; `withCoupling` goes on to the probe and the
    // fallback too, so all three judge the same shape.
    machine.GetLocalBounds(withCoupling, true, size, centre);
    if (const PoseValue pose = FirstClearPose(spawnPoses, kMachinePoseQuery, size, centre, {}, &machine, withCoupling);
        !IsNoPose(pose)) {
        return pose;
    }
    const Ref<LocationManager> manager = TheManager();
    return fallback && manager ? manager->FindMachineSpawnPose(machine, withCoupling, position.x, position.z) : kNoPose;
}

// Keeps the present order and appends new poses at the end, so they are tried last. Poses compare
// approximately, so one that nearly equals an existing pose is left out.
void Location::AddSpawnPoses(std::span<const PoseValue> poses) {
    for (const PoseValue& pose : poses) {
        if (std::find(spawnPoses.begin(), spawnPoses.end(), pose) == spawnPoses.end()) {
            spawnPoses.push_back(pose);
        }
    }
}

// Removes at most one entry for each given pose and ignores those that are not found; the rest
// keep their order.
void Location::RemoveSpawnPoses(std::span<const PoseValue> poses) {
    for (const PoseValue& pose : poses) {
        const auto found = std::find(spawnPoses.begin(), spawnPoses.end(), pose);
        if (found != spawnPoses.end()) {
            spawnPoses.erase(found);
        }
    }
}

// ---- Life --------------------------------------------------------------------------------------------------------

void Location::Validate() {
    // Fewer than three points enclose no area.
    if (outline.size() <= 2) {
        Log::Error("the location {} has an outline of {} points: it can hold nothing", name, outline.size());
    }
    if (name.empty()) {
        Log::Error("a location has no name");
    }
    if (gateMarker) {
        // A location named Depot gets the key DepotGate. Unlock clears the key again when it gives
        // notice at the gate.
        gateMarker->SetTextKey(name + std::string(kGateTextSuffix));
    }
}

// The company silo starts open; every other kind starts locked. The lists are emptied without exit
// events, and the names kept on machines and cargo are not touched here.
void Location::ResetRuntimeState() {
    unlocked = kind == LocationKind::CompanySilo;
    machinesInside = {};
    cargoInside = {};
}

// Takes only the flag from the stored record, so outline, poses and stage stay as content gave
// them. The silo is open even if the save says otherwise.
void Location::CopyUnlockedFrom(const Location& stored) {
    unlocked = kind == LocationKind::CompanySilo || stored.unlocked;
}

// Only the name and the flag are stored. Read must take them in this same order, and a change here
// changes the format of the save section.
void Location::Write(BinaryWriter& writer) const {
    writer.WriteString(name);
    writer.WriteBoolean(unlocked);
}

// Overwrites the name as well, so it suits a fresh record from Create, whose flag CopyUnlockedFrom
// can then carry over to the real location.
void Location::Read(BinaryReader& reader) {
    name = reader.ReadString();
    unlocked = reader.ReadBoolean();
}

} // namespace sitework
