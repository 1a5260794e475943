// The work areas of the world stacks: a planned surface, a kind of work and its progress.
#include "engine_api/math/mathf.h"
#include "engine_api/system/log.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sitework {

namespace {

enum WorkModeValue : std::int32_t { kNoWork = 0, kFill = 1, kCut = 2, kLevel = 3, kShowOnly = 4 };

/// A worked cell changed by more than this, in metres.
constexpr float kChangedThreshold = 0.005f;
/// Height of the wave that roughens a finished area, in metres.
constexpr float kRoughness = 0.25f;
/// The noise row that the wave's phase is read from.
constexpr float kRoughnessNoiseRow = 123.0f;
/// The largest tolerance a measurement starts from.
constexpr double kMaxTolerance = 0.999;
/// The work to begin with of an area measured with a tolerance but with nothing left to do, in metres.
constexpr double kSettledDeviation = 1e-6;

/// Where a cell of data in the area's frame lands on a W x H grid, or false for a rotation that is not a quarter turn.
bool RotateCell(std::int32_t rotation, std::int32_t width, std::int32_t height, std::int32_t col, std::int32_t row,
                std::int32_t& outCol, std::int32_t& outRow) {
    switch (((rotation % 360) + 360) % 360) {
    case 0:
        outCol = col;
        outRow = row;
        return true;
    case 90:
        outCol = row;
        outRow = width - 1 - col;
        return true;
    case 180:
        outCol = width - 1 - col;
        outRow = height - 1 - row;
        return true;
    case 270:
        outCol = height - 1 - row;
        outRow = col;
        return true;
    default: return false;
    }
}

float Deviation(std::int32_t mode, float height, float target) {
    switch (mode) {
    case kFill: return std::clamp(target - height, 0.0f, GroundTile::kMaxCellDeviation);
    case kCut: return std::clamp(height - target, 0.0f, GroundTile::kMaxCellDeviation);
    case kLevel: return std::fabs(height - target);
    default: return 0.0f;
    }
}

} // namespace

std::vector<std::int32_t> GroundTile::RotateCellIndices(std::span<const std::int32_t> cells) const {
    std::vector<std::int32_t> turned;
    const std::int32_t count = cellsX * cellsZ;
    turned.reserve(cells.size());
    for (const std::int32_t index : cells) {
        // A cell off the grid is dropped rather than written somewhere else.
        if (index < 0 || index >= count) {
            continue;
        }
        std::int32_t col = 0;
        std::int32_t row = 0;
        if (!RotateCell(data->rotation, cellsX, cellsZ, index % cellsX, index / cellsX, col, row)) {
            Log::Error("a work area cannot be turned by {} degrees", data->rotation);
            return {};
        }
        turned.push_back(row * cellsX + col);
    }
    return turned;
}

std::vector<float> GroundTile::RotateGrid(std::span<const float> grid) const {
    const std::size_t count = static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsZ);
    if (grid.size() != count) {
        return {};
    }
    if (data->rotation % 360 == 0) {
        return {grid.begin(), grid.end()};
    }
    std::vector<float> turned(count);
    for (std::int32_t row = 0; row < cellsZ; ++row) {
        for (std::int32_t col = 0; col < cellsX; ++col) {
            std::int32_t outCol = 0;
            std::int32_t outRow = 0;
            if (!RotateCell(data->rotation, cellsX, cellsZ, col, row, outCol, outRow)) {
                Log::Error("a work area cannot be turned by {} degrees", data->rotation);
                return {};
            }
            turned[static_cast<std::size_t>(outRow * cellsX + outCol)] =
                grid[static_cast<std::size_t>(row * cellsX + col)];
        }
    }
    return turned;
}

void GroundTile::SetWorkTargets(std::span<const float> heights, bool measure) {
    std::vector<float> turned = RotateGrid(heights);
    if (turned.empty()) {
        return;
    }
    for (float& height : turned) {
        height += data->baseHeight;
    }
    data->targetHeights = std::move(turned);
    if (measure) {
        MeasureWork(0.0f);
    }
}

void GroundTile::SetFlatWorkTargets(bool measure, float offset) {
    std::fill(data->targetHeights.begin(), data->targetHeights.end(), data->baseHeight + offset);
    if (measure) {
        MeasureWork(0.0f);
    }
}

void GroundTile::SetWorkArea(std::span<const std::int32_t> cells, std::int32_t mode, std::int16_t colourMode,
                             std::uint8_t workGroundType, float tolerance) {
    data->workCells = RotateCellIndices(cells);
    data->workMode = mode;
    data->overlayColourMode = colourMode;
    data->workGroundType = workGroundType;
    // Cells that change later are measured again by the stack's deferred update.
    data->restartWorkMeasure = [](GroundTile& top) { top.UpdateWorkProgress(); };
    MeasureWork(tolerance);
}

void GroundTile::ClearWorkArea() {
    data->workCells.clear();
    data->workMode = kNoWork;
    std::fill(data->targetHeights.begin(), data->targetHeights.end(), 0.0f);
    data->initialDeviation = 0.0;
    data->workProgress = 0.0f;
    data->markCounts.fill(0);
    data->restartWorkMeasure = nullptr;
}

void GroundTile::MeasureWork(float tolerance) {
    const std::int32_t mode = data->workMode;
    GroundTile& top = GetTopTile();
    if (mode == kFill || mode == kCut || mode == kLevel) {
        double initial = 0.0;
        double sum = 0.0;
        for (const std::int32_t index : data->workCells) {
            const float height = top.GetHeight(index % cellsX, index / cellsX);
            const float target = data->targetHeights[static_cast<std::size_t>(index)];
            const float remaining = Deviation(mode, height, target);
            // A cut area counts cells already below their target against the work, so its progress can wait.
            initial += mode == kCut ? static_cast<double>(height - target) : static_cast<double>(remaining);
            sum += remaining;
        }
        data->initialDeviation = initial;
        data->workProgress = 0.0f;
        if (tolerance != 0.0f) {
            // A tolerance of 1 or more would divide by nothing; an area with no work left keeps a trace of work
            // to begin with, so that it counts as finished rather than as never begun.
            const double kept = std::min(static_cast<double>(tolerance), kMaxTolerance);
            data->initialDeviation = sum > 0.0 ? sum / (1.0 - kept) : kSettledDeviation;
        }
        UpdateWorkProgress();
    }
    data->markCounts.fill(0);
    for (const std::int32_t index : data->workCells) {
        const std::uint16_t flags = top.cells[static_cast<std::size_t>(index)].flags;
        auto& counts = data->markCounts;
        counts[static_cast<std::size_t>(WorkMark::Changed)] += (flags & kCellChanged) != 0 ? 1 : 0;
        counts[static_cast<std::size_t>(WorkMark::Green)] += (flags & kCellMarkGreen) != 0 ? 1 : 0;
        counts[static_cast<std::size_t>(WorkMark::Blue)] += (flags & kCellMarkBlue) != 0 ? 1 : 0;
        counts[static_cast<std::size_t>(WorkMark::Counted)] += (flags & kCellMarkCounted) != 0 ? 1 : 0;
    }
}

void GroundTile::UpdateWorkProgress() {
    const std::int32_t mode = data->workMode;
    if (mode != kFill && mode != kCut && mode != kLevel) {
        return;
    }
    const GroundTile& top = GetTopTile();
    double total = 0.0;
    for (const std::int32_t index : data->workCells) {
        total += Deviation(mode, top.GetHeight(index % cellsX, index / cellsX),
                           data->targetHeights[static_cast<std::size_t>(index)]);
    }
    // No work to begin with counts as none done, never as a division by zero.
    data->workProgress = data->initialDeviation <= 0.0
                             ? 0.0f
                             : std::clamp(static_cast<float>(1.0 - total / data->initialDeviation), 0.0f, 1.0f);
}

float GroundTile::GetWorkMarkShare(WorkMark mark) const {
    const std::size_t cellCount = data->workCells.size();
    if (cellCount == 0) {
        return 0.0f;
    }
    return static_cast<float>(data->markCounts[static_cast<std::size_t>(mark)]) / static_cast<float>(cellCount);
}

float GroundTile::GetWorkTarget(std::int32_t col, std::int32_t row) const {
    return data->targetHeights[static_cast<std::size_t>(Index(col, row))];
}

void GroundTile::ApplyWorkTargets() {
    GroundTile& top = GetTopTile();
    const std::int32_t material = data->workGroundType != 0 ? data->workGroundType : top.groundType;
    for (const std::int32_t index : data->workCells) {
        const std::int32_t col = index % cellsX;
        const std::int32_t row = index / cellsX;
        const float change =
            top.SetHeight(col, row, material, true, data->targetHeights[static_cast<std::size_t>(index)]);
        if (std::fabs(change) > kChangedThreshold) {
            top.SetCellFlags(col, row, kCellChanged, false);
        }
        if (data->workMode == kCut) {
            top.SetCellFlags(col, row, kCellMarkBlue, false);
        }
        top.SetCellFlags(col, row, kCellFirm, false);
    }
    for (const std::int32_t index : data->workCells) {
        UpdateCellPixel(index % cellsX, index / cellsX);
    }
}

void GroundTile::SetWorkAreaFlags(std::uint16_t flags) {
    GroundTile& top = GetTopTile();
    for (const std::int32_t index : data->workCells) {
        top.SetCellFlags(index % cellsX, index / cellsX, flags, false);
    }
}

void GroundTile::RoughenWorkArea() {
    GroundTile& top = GetTopTile();
    const float cell = GroundTileTable::kCellSize;
    const Vector3 origin = GetMinCorner();
    constexpr float pi = std::numbers::pi_v<float>;
    for (const std::int32_t index : data->workCells) {
        const std::int32_t col = index % cellsX;
        const std::int32_t row = index / cellsX;
        const float phase = Mathf::PerlinNoise(origin.z + static_cast<float>(row) * cell, kRoughnessNoiseRow);
        const float wave =
            std::sin((origin.x + static_cast<float>(col) * cell) * 2.0f * pi / (3.0f * cell) + phase * 3.0f * pi);
        top.SetHeight(col, row, top.groundType, true, top.GetHeight(col, row) + kRoughness * wave);
    }
    for (const std::int32_t index : data->workCells) {
        UpdateCellPixel(index % cellsX, index / cellsX);
    }
}

} // namespace sitework
