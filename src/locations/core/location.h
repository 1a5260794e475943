/// A named place of the world: a stage yard, the depot, a job site or a mission's zone. It has an outline on the
/// ground, a reference point with an optional height band, spawn poses for machines and a grid of cargo slots; it
/// knows which owned machines and cargo pieces stand in it and whether the player has unlocked it. A plain record
/// owned by the `LocationManager`, which applies the membership rules and files it by name.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "engine_api/objects/trackable.h"
#include "foundation/math/pose_value.h"
#include "locations/core/cargo_slot.h"
#include "locations/core/location_kind.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace sitework {

class BinaryReader;
class BinaryWriter;
class BoxCollider;
class ContentNode;
class IGateMarker;
class ILocatedCargo;
class Machine;
class MachineRecord;
class Transform;
template <class T>
class FieldTable;

/// A spawn pose in content: `{position: [x, y, z], euler: [x, y, z]}`, the turn in degrees and optional.
void ReadContent(PoseValue& value, const ContentNode& node);
/// A cargo slot in content, written as a spawn pose; its extent stays zero.
void ReadContent(CargoSlot& value, const ContentNode& node);

class Location : public Trackable {
public:
    /// Bits of `trackingFlags`.
    enum Tracking : std::int32_t { kTrackMachines = 1, kTrackCargo = 2 };
    /// Metres below the base height that still count as inside the height band.
    static constexpr float kBandTolerance = 0.4f;
    /// The cargo grid's step in x and in z: the cargo code's grid cell.
    static constexpr float kSlotStepX = 1.2f;
    static constexpr float kSlotStepZ = 1.3f;
    /// The answer of every spawn-pose search that finds nothing.
    static constexpr PoseValue kNoPose{Vector3::Zero(), Quaternion::Zero()};
    /// Whether a search's answer is `kNoPose`. Poses compare approximately and a zero rotation is near no rotation,
    /// not even itself, so the sentinel is known by its zero position, as every placement search answers it.
    static constexpr bool IsNoPose(const PoseValue& pose) { return pose.IsZero(); }

    LocationKind kind = LocationKind::Undefined;
    std::int32_t trackingFlags = kTrackMachines | kTrackCargo;
    bool useHeightBand = false;
    /// Metres above the base height.
    float heightRange = 10.0f;
    /// A machine enters only when all its probe points are inside.
    bool requireAllPoints = false;
    /// The expansion stage that unlocking waits for; for a stage yard, the site stage that makes it available.
    std::int32_t requiredStage = 0;
    /// Handed as it is to the world indicator that shows the location.
    std::int32_t indicatorValue = 0;
    /// Unique; also the name of the text that names the place.
    std::string name;
    /// x and z centre the tracking radius and the fallback searches; y is the base of the band and of the slots.
    Vector3 position;
    /// Metres: the quick test around the reference point.
    float trackingRadius = 15.0f;
    /// Tested in x and z only.
    std::vector<Vector3> outline;
    /// Tried in list order.
    std::vector<PoseValue> spawnPoses;
    std::vector<CargoSlot> cargoSlots;

    static void DescribeFields(FieldTable<Location>& fields);
    /// What the player reads for the place: its own name, as the map and the tasks call it, or what kind of place it
    /// is when it has no name of its own. The plots of every stage are of one kind, and only their names tell them
    /// apart.
    std::string GetDisplayName() const;
    /// A record with the defaults, as the save's reader makes them.
    static Location Create() { return {}; }

    // Unlocking and availability.

    bool IsUnlocked() const { return unlocked; }
    /// No event.
    void Lock() { unlocked = false; }
    bool IsSelected() const { return selected; }
    void SetSelected(bool value) { selected = value; }
    bool IsAvailable() const;
    /// A plot that the company's building has reached: a stage yard whose stage the site stage has come to or passed.
    bool IsPlotReached() const;
    bool IsAwaitingSiteUnlock() const;
    bool ShowsUnlockNotice() const;
    /// Kind equal, and `stage` 0 or the required stage.
    bool Matches(LocationKind otherKind, std::int32_t stage) const;
    /// Nothing once unlocked, or while the expansion stage is below the required one.
    void Unlock(bool notify);
    Ref<IGateMarker> GetGateMarker() const { return gateMarker; }
    void SetGateMarker(Ref<IGateMarker> marker) { gateMarker = marker; }

    // Point tests.

    bool ContainsPoint(float x, float y, float z) const;
    bool ContainsPoint(const Vector3& point) const { return ContainsPoint(point.x, point.y, point.z); }
    /// True unless all points are required; the points are moved to the world by `transform` when one is given.
    bool ContainsAllPoints(std::span<const Vector3> points, const Transform* transform) const;
    bool OverlapsPoints(std::span<const Vector3> points, const Transform* transform);
    bool SegmentTouchesArea(const Vector3& from, const Vector3& to) const;

    // Machines and cargo inside.

    bool ContainsMachine(const MachineRecord& record) const;
    bool ContainsCargo(const ILocatedCargo& cargo) const;
    const std::vector<Ref<MachineRecord>>& GetMachinesInside() const { return machinesInside; }
    const std::vector<Ref<ILocatedCargo>>& GetCargoInside() const { return cargoInside; }
    void EnterMachine(MachineRecord& record);
    void ExitMachine(MachineRecord& record);
    void EnterCargo(ILocatedCargo& cargo);
    void ExitCargo(ILocatedCargo& cargo);
    /// The membership rule for a machine whose root stands at `root`, with its probe points in the world.
    /// `touchesOutline` tells whether one of its probe lines touches the outline.
    void ApplyMachineRule(MachineRecord& record, const Vector3& root, std::span<const Vector3> worldPoints,
                          bool touchesOutline);
    /// The membership rule for a cargo piece.
    void ApplyCargoRule(ILocatedCargo& cargo);

    // Cargo slots.

    bool HasCargoSlots() const { return !cargoSlots.empty(); }
    void BuildCargoSlots();
    std::vector<CargoSlot> BuildSlotsForOutline(std::span<const Vector3> otherOutline) const;
    /// x ascending, then z ascending within one x.
    static std::vector<CargoSlot> BuildSlotGrid(std::span<const Vector3> outline, float height);
    CargoSlot FindFreeCargoSlot(const Vector3& size, const Vector3& offset) const;
    CargoSlot FindFreeCargoSlotForCollider(const BoxCollider& collider) const;
    CargoSlot GetFreePose(const std::string& cargoName) const;

    // Spawn poses.

    /// The first free pose for the box; none: with `fallback` a free spot near the reference point.
    PoseValue FindFreePose(bool fallback, const Vector3& size, const Vector3& centre) const;
    PoseValue FindFreeMachinePose(Machine& machine, bool fallback, bool withCoupling) const;
    /// The first of `poses` where a box of `size` about `centre`, probed with the query flags, stands clear; poses
    /// that `skip` names are passed over. For a spot of the `placed` machine, the probe is readied for it
    /// (`Machine::PrepareSpotProbe`). `kNoPose` when none is clear.
    static PoseValue FirstClearPose(std::span<const PoseValue> poses, std::int32_t query, const Vector3& size,
                                    const Vector3& centre, const std::function<bool(const PoseValue&)>& skip = {},
                                    const Machine* placed = nullptr, bool withCoupling = false);
    /// A job site with no spots of its own: a machine that travels there is set down at a free spot near it.
    bool ArrivesNearby() const { return kind == LocationKind::JobSite && spawnPoses.empty(); }
    /// Travel here is paid by distance, whether picked on the map or from the travel list; a stage's own yard is
    /// reached free.
    bool ChargesTravelFee() const { return kind != LocationKind::StageYard; }
    void AddSpawnPoses(std::span<const PoseValue> poses);
    void RemoveSpawnPoses(std::span<const PoseValue> poses);

    // Life.

    /// Logs what is wrong; the location stays usable.
    void Validate();
    void ResetRuntimeState();
    void CopyUnlockedFrom(const Location& stored);
    void SetUnlockedForLoad(bool value) { unlocked = value; }

    /// The stored form: the name, then the unlocked flag.
    void Write(BinaryWriter& writer) const;
    void Read(BinaryReader& reader);

    /// The suffix of the gate marker's text key.
    static constexpr std::string_view kGateTextSuffix = "Gate";

private:
    std::vector<Ref<MachineRecord>> machinesInside;
    std::vector<Ref<ILocatedCargo>> cargoInside;
    bool unlocked = false;
    bool selected = false;
    Ref<IGateMarker> gateMarker;
    std::vector<Vector3> pointBuffer = std::vector<Vector3>(4);
};

} // namespace sitework
