// A blade that shapes the ground while its machine drives: wherever a sample point across the blade lies below the
// surface, the ground is lowered to the blade and half of what came out heaps up on either side of it. A side point
// that falls on the cell of another of the blade's sample points heaps nothing: a wide blade would otherwise leave
// ridges in the strip it has just cut.
#include "machines/tools/ground_blade.h"

#include "audio/machine/machine_sound_link.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "machines/core/machine.h"
#include "machines/joints/jointed_machine_part.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
/// Marks of a cell that the blade shaped: changed, and counted as work.
constexpr std::uint16_t kShapedFlags = kCellChanged | kCellMarkCounted;
/// Squared metres of motion, and position fraction, above which the blade counts as moving.
constexpr float kMinSqrMotion = 1e-5f;
constexpr float kMinBladeMotion = 0.001f;
/// The side points lie this many cells to either side of the sample point.
constexpr float kSideCells = 2.0f;
/// Each side gets this share of what was cut.
constexpr float kSideShare = 0.5f;
} // namespace

GroundBlade::GroundBlade() : soundLink(std::make_unique<MachineSoundLink>()) {}

GroundBlade::~GroundBlade() = default;

void GroundBlade::OnInitialize() {
    cellSize = GroundTileTable::GetCellSize();
    if (!bladePart) {
        bladePart = GetComponent<JointedMachinePart>();
        if (!bladePart) {
            Log::Error(*this, "The blade '{}' has no jointed arm to move it, and shapes no ground", Name());
        }
    }
    if (!limitPart) {
        limitPart = bladePart;
    }
    hasLastPose = false;
}

void GroundBlade::OnMachineUpdate() {
    const Transform& transform = GetTransform();
    const Vector3 p = transform.Position();
    onGroundTile = GroundTileManager::Table().FindTile(p) != nullptr;
    const Vector3 motion = p - lastPosition;
    lastPosition = p;
    if (!bladePart) {
        soundLink->input2 = 0;
        soundLink->Update();
        return;
    }
    const float b = bladePart->GetPosition();
    const float previous = lastBladePosition;
    lastBladePosition = b;
    // The first update has nothing to measure a move from: a blade that comes into play standing in its cut, as a
    // game loaded there brings it, has not moved into it from the world's origin.
    const bool measured = hasLastPose;
    hasLastPose = true;
    bool worked = false;
    if (measured && (motion.SqrMagnitude() > kMinSqrMotion || std::abs(b - previous) > kMinBladeMotion) &&
        sampleCount > 0) {
        const Vector3 origin = transform.TransformPoint(bladeOffset);
        const Vector3 right = transform.Right();
        // Integer halving: 3 points lie at -1, 0, 1 spacings, 4 at -2, -1, 0, 1.
        const auto pointAt = [&](std::int32_t i) {
            return origin + right * (static_cast<float>(i - sampleCount / 2) * sampleSpacing);
        };
        sampleCells.clear();
        GroundTileTable& table = GroundTileManager::Table();
        for (std::int32_t i = 0; i < sampleCount; ++i) {
            const Vector3 q = pointAt(i);
            if (GroundTile* tile = table.FindTile(q)) {
                const GroundCellCoord cell = tile->GetCellCoordAt(q.x, q.z);
                sampleCells.push_back({tile, cell.col, cell.row});
            }
        }
        for (std::int32_t i = 0; i < sampleCount; ++i) {
            worked |= WorkPoint(pointAt(i));
        }
    }
    soundLink->input2 = worked ? motion.Magnitude() : 0.0f;
    soundLink->Update();
    UpdateSpeedLimit();
}

bool GroundBlade::WorkPoint(const Vector3& q) {
    GroundTileTable& table = GroundTileManager::Table();
    samplePoint = q;
    currentTile = table.FindTile(q);
    if (currentTile == nullptr) {
        return false;
    }
    const GroundCellCoord cell = currentTile->GetCellCoordAt(q.x, q.z);
    currentCol = cell.col;
    currentRow = cell.row;
    const float depth = currentTile->GetHeight(currentCol, currentRow) - q.y;
    if (depth <= 0 || (table.GetCellFlagsAt(q) & kCellHeightCap) != 0) {
        return false;
    }
    table.AddOwnHeightAt(true, q, -depth);
    table.SetCellFlagsAt(kShapedFlags, true, q);
    const Vector3 right = GetTransform().Right();
    RaiseSide(q + right * (cellSize * kSideCells), depth * kSideShare);
    RaiseSide(q - right * (cellSize * kSideCells), depth * kSideShare);
    return true;
}

void GroundBlade::RaiseSide(const Vector3& side, float height) {
    GroundTileTable& table = GroundTileManager::Table();
    sidePoint = side;
    GroundTile* const tile = table.FindTile(side);
    if (tile == nullptr) {
        return;
    }
    const GroundCellCoord cell = tile->GetCellCoordAt(side.x, side.z);
    if ((tile == currentTile && cell.col == currentCol && cell.row == currentRow) ||
        IsSampleCell(tile, cell.col, cell.row)) {
        return;
    }
    table.AddOwnHeightAt(false, side, height);
    table.SetCellFlagsAt(kShapedFlags, true, side);
}

bool GroundBlade::IsSampleCell(const GroundTile* tile, std::int32_t col, std::int32_t row) const {
    return std::ranges::any_of(
        sampleCells, [&](const SampleCell& cell) { return cell.tile == tile && cell.col == col && cell.row == row; });
}

void GroundBlade::UpdateSpeedLimit() {
    if (lowerThreshold == kNoLimitThreshold || !limitPart) {
        return;
    }
    const float m = limitPart->GetPosition();
    const bool lowered = (lowerThreshold < kNoLimitThreshold && m < lowerThreshold) ||
                         (lowerThreshold > kNoLimitThreshold && m > lowerThreshold);
    if (lowered && !speedLimited) {
        GetMachine().SetSpeedLimit(workSpeedLimit);
        speedLimited = true;
    } else if (!lowered && speedLimited) {
        GetMachine().SetSpeedLimit(0);
        speedLimited = false;
    }
}

void GroundBlade::ToggleBlade() {
    if (bladePart) {
        bladePart->ToggleBetweenPositions({}, false);
    }
}

void GroundBlade::DescribeFields(FieldTable<GroundBlade>& fields) {
    fields.Inherit<MachineComponent>();
    // Left out, the part keeps its empty link and feeds no sound; written, it may not be empty.
    fields.Require("soundLink", &GroundBlade::soundLink);
    fields.Add("bladeOffset", &GroundBlade::bladeOffset);
    fields.Add("bladePart", &GroundBlade::bladePart);
    fields.Add("sampleCount", &GroundBlade::sampleCount);
    fields.Add("sampleSpacing", &GroundBlade::sampleSpacing);
    fields.Add("workSpeedLimit", &GroundBlade::workSpeedLimit);
    fields.Add("lowerThreshold", &GroundBlade::lowerThreshold);
    fields.Add("limitPart", &GroundBlade::limitPart);
}

SITEWORK_MACHINE_PART(GroundBlade);

} // namespace sitework
