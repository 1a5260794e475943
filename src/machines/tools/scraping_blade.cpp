// The blade of a dozer, carried on a jointed arm.
#include "machines/tools/scraping_blade.h"

#include "audio/machine/machine_sound_link.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/geometry/volume_grid_sampler.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/core/i_ground_resistance.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/i_machine_vehicle.h"
#include "machines/core/machine.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/tools/debug_box.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
/// A step laid on a cell above this height marks the cell as changed (m).
constexpr float kRaisedStep = 0.05f;
// A step no larger than this lays nothing and ends the laying for its point (m).
constexpr float kLaidStepLeft = 0.001f;

constexpr float kCellSize = GroundTileTable::kCellSize;
} // namespace

// What one frame measures and finds out. `WorkGround` builds it anew each frame, the work steps
// add `skip`, `worked` and `blocked`, and `ApplySpeedLimit` reads the result, so nothing in it
// carries over to the next frame.
struct ScrapingBlade::FrameState {
    Vector3 position;
    Vector3 forward;
    // Length of the move in any direction, so never negative; it feeds the sound and the skip.
    float distance = 0;
    // Signed move along the machine body's forward axis, not the blade's: negative means
    // reversing.
    float travel = 0;
    float armRise = 0;
    int skip = 0;
    bool worked = false;
    bool blocked = false;
};

ScrapingBlade::ScrapingBlade() : soundLink(std::make_unique<MachineSoundLink>()) {}

// Defined here, where `MachineSoundLink` is complete, because the `unique_ptr` in the header knows
// it only as a forward declaration and could not delete it there.
ScrapingBlade::~ScrapingBlade() = default;

void ScrapingBlade::OnInitialize() {
    // A missing arm is logged but does not stop the blade: `WorkGround` then takes the arm's rise
    // as 0 and works from travel alone.
    if (!arm) {
        arm = GetComponent<JointedMachinePart>();
        if (!arm) {
            Log::Error(*this, "The blade '{}' has no jointed arm to carry it", Name());
        }
    }
    // The division is cut down to whole cells. A `pushDistance` shorter than one cell gives 0, and
    // then `LayDown` lays nothing and the whole load goes to the dump target.
    pushCells = static_cast<int>(pushDistance / kCellSize);
    // `WorkForward` and `SmoothBehind` index these arrays by point without a range check, so they
    // must be as long as `points`.
    pointLoads.assign(points.size(), 0.0f);
    pointCutting.assign(points.size(), false);
    hasLastPose = false;
}

void ScrapingBlade::OnMachineLateUpdate() {
    soundLink->Update();
}

void ScrapingBlade::WorkGround() {
    // Resistance lasts one frame: it is dropped here and set again by whichever step calls
    // `Resist`. Clearing it later in the frame would wipe out what those steps asked for.
    ClearResistance();
    GroundTileTable& table = GroundTileManager::Table();
    FrameState frame;
    frame.position = GetTransform().Position();
    frame.forward = GetTransform().Forward();
    overGround = table.FindTile(frame.position) != nullptr;
    const Vector3 moved = frame.position - lastPosition;
    frame.distance = moved.Magnitude();
    frame.travel = Vector3::Dot(GetMachine().GetBodyTransform().Forward(), moved);
    // Without an arm the last position stands in for the current one, which makes the rise 0.
    const float armPosition = arm ? arm->GetPosition() : lastArmPosition;
    frame.armRise = armPosition - lastArmPosition;
    // The pose is stored in every frame, working or not, and only after the differences are taken;
    // otherwise the next move would span several frames or always be zero.
    lastPosition = frame.position;
    lastArmPosition = armPosition;
    // The first frame has nothing to measure a move from: a blade that comes into play standing in its cut, as a
    // game loaded there brings it, has not moved into it from the world's origin.
    const bool measured = hasLastPose;
    hasLastPose = true;

    // A rising arm counts as forward work even while the machine reverses. Forward travel was
    // dealt with here, so the absolute value in the next branch lets only reversing through. A
    // blade that is merely lowered on the spot does neither kind of work.
    if (measured && (frame.armRise > kMinMotion || frame.travel > kMinMotion)) {
        WorkForward(frame);
    } else if (measured && std::abs(frame.travel) > kMinMotion) {
        SmoothBehind(frame);
    }
    soundLink->input2 = frame.worked ? frame.distance : 0.0f;
    ApplySpeedLimit(frame);
    DrawPoints();
}

void ScrapingBlade::WorkForward(FrameState& frame) {
    GroundTileTable& table = GroundTileManager::Table();
    // The faster the blade goes, the farther ahead it starts to lay; a frame of no time lays from the blade on.
    const float frameSeconds = Time::DeltaTime();
    // Distance over time is the speed, and the factor turns it into cells. For example, 0.003 m in
    // 0.025 s is 0.12 m/s; times 40 that is 4.8, cut to 4, so the first target lies five spacings
    // ahead.
    frame.skip = frameSeconds > 0 ? static_cast<int>(frame.distance * pushAheadFactor / frameSeconds) : 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 w = GetTransform().TransformPoint(points[i]);
        GroundTile* const tile = table.FindTile(w);
        if (tile == nullptr) {
            continue;
        }
        const float g = tile->GetHeightAt(w.x, w.z);
        // The test comes before the depth is measured, so high ground ahead holds the vehicle back
        // even for a point that hangs clear of the ground, and that point cuts nothing this frame.
        if (FindObstacle(w, g)) {
            Resist();
            continue;
        }
        // The margin is part of the depth. With ground at 2.00 and the point at 1.97 the depth is
        // 0.09, and the cut aims for 1.91. A point 0.03 above the ground still gets a depth of
        // 0.03 and cuts.
        const float depth = g - (w.y - kCutMargin);
        if (depth > kMinLoad) {
            pointLoads[i] = depth;
        }
        DebugBox({w.x, g, w.z}, 0.1f, pointLoads[i] >= kMinLoad ? Color::Red() : Color::White());
        if (pointLoads[i] <= kMinLoad) {
            pointLoads[i] = 0;
            continue;
        }
        // Stays set through later forward frames until `SmoothBehind` takes it.
        pointCutting[i] = true;
        if ((table.GetCellFlagsAt(w) & kCellHeightCap) != 0) {
            frame.blocked = true;
            // Nothing was cut, so nothing is carried: a stale load would cut upward at the next cell.
            pointLoads[i] = 0;
            continue;
        }
        // The call answers with the change in height, negative for a cut, so the sign is turned to
        // get the load. Using the answer instead of `depth` means that only what really came off
        // is laid ahead.
        const float removed = table.AddOwnHeightAt(false, w, -depth);
        pointLoads[i] = -removed;
        table.SetCellFlagsAt(kCellFirm, false, w);
        frame.worked = true;
        // `g` was read before the cut, so pile heights are measured from the uncut ground.
        LayDown(frame, i, w, g);
        if (pointLoads[i] > 0) {
            // What found no room ahead lands just before the blade, all of it, and holds the vehicle back.
            const Vector3 dump = w + frame.forward * (static_cast<float>(kDumpTargets) * (kCellSize + kTargetGap));
            if (GroundTile* const dumpTile = table.FindTile(dump)) {
                const GroundCellCoord cell = dumpTile->GetCellCoordAt(dump.x, dump.z);
                GroundTile& top = dumpTile->GetTopTile();
                top.AddHeight(cell.col, cell.row, top.GetGroundType(), false, pointLoads[i]);
                top.ClearCellFlags(cell.col, cell.row, kCellFirm, false);
                DebugBox(dump, 0.2f, Color::Cyan());
            }
            // The load is down: kept, it would be cut again upward by a lifted point next frame.
            pointLoads[i] = 0;
            Resist();
        }
    }
}

// Looks at two distances only, not at the ground between them. A place without a tile is passed
// over, and the height must be strictly more than `maxPileHeight` above `g`.
bool ScrapingBlade::FindObstacle(const Vector3& w, float g) const {
    const GroundTileTable& table = GroundTileManager::Table();
    for (const int cells : {kNearObstacleCells, kFarObstacleCells}) {
        const Vector3 ahead = w + GetTransform().Forward() * (static_cast<float>(cells) * kCellSize);
        const GroundTile* const tile = table.FindTile(ahead);
        if (tile == nullptr) {
            continue;
        }
        if (tile->GetHeightAt(ahead.x, ahead.z) > g + maxPileHeight) {
            DebugBox(ahead, 0.1f, Color::Cyan());
            return true;
        }
    }
    return false;
}

void ScrapingBlade::LayDown(FrameState& frame, std::size_t i, const Vector3& w, float g) {
    GroundTileTable& table = GroundTileManager::Table();
    const GroundCellCoord source = table.GetCellAt(w);
    for (int j = 1; j <= pushCells; ++j) {
        // `j` counts from behind the skipped cells, and `w` stays the origin for every target.
        const Vector3 t = w + frame.forward * (static_cast<float>(frame.skip + j) * (kCellSize + kTargetGap));
        GroundTile* const tile = table.FindTile(t);
        if (tile == nullptr) {
            continue;
        }
        const GroundCellCoord target = tile->GetCellCoordAt(t.x, t.z);
        // A capped target ends the laying for this point. Steps already laid stay, and the rest of
        // the load goes back to `WorkForward`, which dumps it.
        if ((table.GetCellFlagsAt(t) & kCellHeightCap) != 0) {
            frame.blocked = true;
            return;
        }
        // Passed over before the load is touched, so nothing is put back into the cell just cut
        // and the load stays whole for the next target.
        if (target.tile == source.tile && target.Equals(source)) {
            continue;
        }
        const float h = tile->GetHeightAt(t.x, t.z);
        // Each target takes at most `moveStep`. On open ground a load of 0.25 goes down as 0.1,
        // 0.1 and 0.05.
        float step = std::min(pointLoads[i], moveStep);
        pointLoads[i] -= step;
        const float room = g + maxPileHeight - h;
        if (step > room) {
            const float back = std::clamp(room, 0.0f, moveStep);
            pointLoads[i] += back;
            step -= back;
        }
        // Also the normal end: a used-up load gives a step of 0.
        if (step <= kLaidStepLeft) {
            return;
        }
        GroundTile& top = tile->GetTopTile();
        top.AddHeight(target.col, target.row, top.GetGroundType(), false, step);
        top.SmoothCell(target.col, target.row, false, kLayBlend);
        if (step > kRaisedStep) {
            top.SetCellFlags(target.col, target.row, kCellChanged, false);
        }
        if (j <= kFreshTargets) {
            top.SetCellFlags(target.col, target.row, kCellFirm, false);
        } else {
            top.ClearCellFlags(target.col, target.row, kCellFirm, false);
        }
        DebugBox({t.x, h + step, t.z}, 0.1f, Color::Yellow());
    }
}

// Smooths behind points that are in the ground now or were cutting before the machine backed up.
// The second kind gets one pass, since its mark is taken here, even if the blade has been lifted
// meanwhile.
void ScrapingBlade::SmoothBehind(FrameState& frame) {
    GroundTileTable& table = GroundTileManager::Table();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 w = GetTransform().TransformPoint(points[i]);
        const bool wasCutting = pointCutting[i];
        pointCutting[i] = false;
        GroundTile* const tile = table.FindTile(w);
        if (tile == nullptr) {
            continue;
        }
        const float g = tile->GetHeightAt(w.x, w.z);
        if (!(g - (w.y - kCutMargin) > kMinLoad || wasCutting)) {
            continue;
        }
        // One to three cells behind the point.
        for (int k = -1; k <= 1; ++k) {
            // `k - 2` runs through -3, -2 and -1, so the farthest cell is smoothed first.
            const Vector3 behind = w + frame.forward * (static_cast<float>(k - 2) * kCellSize);
            GroundTile* const behindTile = table.FindTile(behind);
            if (behindTile == nullptr) {
                continue;
            }
            const GroundCellCoord cell = behindTile->GetCellCoordAt(behind.x, behind.z);
            GroundTile& top = behindTile->GetTopTile();
            top.SmoothCell(cell.col, cell.row, true, kSmoothBlend);
            top.SetCellFlags(cell.col, cell.row, kCellFirm, false);
            DebugBox(behind, 0.1f, Color::Green());
        }
        // Smoothing counts as work too, so the speed limit and the sound also apply in reverse.
        frame.worked = true;
    }
}

// Several points may call this in one frame; each call sets the same values. A vehicle without
// `IGroundResistance`, or no vehicle at all, is left alone.
void ScrapingBlade::Resist() {
    const Ref<IMachineVehicle> vehicle = GetMachine().GetVehicle();
    if (auto* resistance = vehicle ? dynamic_cast<IGroundResistance*>(vehicle.Get()) : nullptr) {
        resistance->SetResistanceOverride(resistance->DefaultResistanceFactor());
        resistance->SetResistanceActive(true);
    }
}

void ScrapingBlade::ClearResistance() {
    const Ref<IMachineVehicle> vehicle = GetMachine().GetVehicle();
    if (auto* resistance = vehicle ? dynamic_cast<IGroundResistance*>(vehicle.Get()) : nullptr) {
        resistance->ClearResistance();
    }
}

void ScrapingBlade::ApplySpeedLimit(const FrameState& frame) {
    if (frame.blocked) {
        Resist();
        if (const Ref<Machine> current = IMachineFleet::GetCurrentMachine()) {
            current->SetDriveBlocked(true);
        }
        // Leaves before the speed limit is looked at, so a blocked frame keeps whatever limit was
        // in force.
        return;
    }
    // The flag makes both calls happen only when work starts or stops, not in every frame.
    if (frame.worked && !speedLimitApplied) {
        GetMachine().SetSpeedLimit(workSpeedLimit);
        speedLimitApplied = true;
    } else if (!frame.worked && speedLimitApplied) {
        GetMachine().SetSpeedLimit(0);
        speedLimitApplied = false;
    }
}

void ScrapingBlade::BakePoints() {
    VolumeGridOptions options;
    options.spacing = kBakeSpacing;
    points = VolumeGridSampler::SampleColliders(GetTransform(), bakeColliders, bakeBounds, options);
    pointLoads.assign(points.size(), 0.0f);
    pointCutting.assign(points.size(), false);
    // The next frame then only records the pose and does no ground work with the new points.
    hasLastPose = false;
}

void ScrapingBlade::DrawPoints() const {
    if ((debugFlags & kDrawPointsFlag) == 0) {
        return;
    }
    // The boxes also need `debugDraw`, which `DebugBox` checks.
    for (const Vector3& point : points) {
        DebugBox(GetTransform().TransformPoint(point), kBakeSpacing, Color::White());
    }
}

void ScrapingBlade::DebugBox(const Vector3& center, float edge, const Color& color) const {
    if (debugDraw) {
        // The edge is halved because the box is given by its half size: 0.12 becomes 0.06 to each
        // side.
        DrawDebugBox(center, Vector3::One() * (edge * 0.5f), color);
    }
}

void ScrapingBlade::DescribeFields(FieldTable<ScrapingBlade>& fields) {
    fields.Inherit<MachineComponent>();
    // Left out, the part keeps its empty link and feeds no sound; written, it may not be empty.
    fields.Require("soundLink", &ScrapingBlade::soundLink);
    // The per-point arrays and `pushCells` are not listed, as `OnInitialize` derives them from the
    // fields that are.
    fields.Add("points", &ScrapingBlade::points);
    fields.Add("bakeBounds", &ScrapingBlade::bakeBounds);
    fields.Add("bakeColliders", &ScrapingBlade::bakeColliders);
    fields.Add("debugFlags", &ScrapingBlade::debugFlags);
    fields.Add("arm", &ScrapingBlade::arm);
    fields.Add("pushDistance", &ScrapingBlade::pushDistance);
    fields.Add("moveStep", &ScrapingBlade::moveStep);
    fields.Add("pushAheadFactor", &ScrapingBlade::pushAheadFactor);
    fields.Add("maxPileHeight", &ScrapingBlade::maxPileHeight);
    fields.Add("workSpeedLimit", &ScrapingBlade::workSpeedLimit);
    fields.Add("debugDraw", &ScrapingBlade::debugDraw);
}

SITEWORK_MACHINE_PART(ScrapingBlade);

} // namespace sitework
