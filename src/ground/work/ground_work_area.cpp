// A mission's work area on a world ground stack: a set of cells with a planned surface and a kind of work (fill up to
// it, cut down to it, level to it, or only show it).
#include "ground/work/ground_work_area.h"

#include "engine_api/math/color.h"
#include "engine_api/math/mathf.h"
#include "engine_api/system/engine_static.h"
#include "ground/tiles/ground_cell.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sitework {

namespace {

/// A worked cell changed by more than this, in metres.
constexpr float kChangedThreshold = 0.005f;
/// Height of the wave that roughens a finished area, in metres.
constexpr float kRoughness = 0.25f;
/// The noise row that the wave's phase is read from.
constexpr float kRoughnessNoiseRow = 123.0f;
/// The largest tolerance a measurement starts from: a tolerance of 1 would divide by nothing.
constexpr double kMaxTolerance = 0.999;
/// The work to begin with of an area measured with a tolerance but with nothing left to do, in metres.
constexpr double kSettledDeviation = 1e-6;
/// Stored target heights start this far below the base height, as the cell texture's do.
constexpr float kHeightCodeOffset = 30.0f;
/// The slope pixels of a border cell, whose neighbours lie on another tile: flat, and marked as a work cell.
constexpr std::uint8_t kBorderSlopeB = 1;
// Work cells on the border of the grid get this pair in EncodeTargetTexture, where a central
// difference would read past the grid.
constexpr std::uint8_t kBorderSlopeA = 127;
/// Marks of a cell set by a height template beside the template's own flags: changed by hand, and firm.
constexpr std::uint16_t kTemplateFlags = kCellMarkBlue | kCellFirm;

struct DeviationState {
    float largest = 0.0f;
};
// One value shared by the work areas through the static getter and setter, so a measurement of one
// area can raise the figure that another reads.
EngineStatic<DeviationState> deviation;

} // namespace

// Targets and membership are sized to the whole grid, not to the work cells, so a cell index
// addresses them directly and targets may be set before the cells are chosen. The area keeps a
// plain pointer to the root and does not own it, so Detach has to run before the stack is
// destroyed.
GroundWorkArea::GroundWorkArea(GroundTile& rootLayer) : root(&rootLayer) {
    const std::size_t count = CellCount();
    targets.assign(count, 0.0f);
    member.assign(count, false);
}

GroundWorkArea::~GroundWorkArea() = default;

// A detached area counts 0 cells.
std::size_t GroundWorkArea::CellCount() const {
    return root == nullptr ? 0 : static_cast<std::size_t>(root->cellsX) * static_cast<std::size_t>(root->cellsZ);
}

// Fill and cut are one-sided: a cell already past its target gives 0, not a negative amount that
// would cancel work left elsewhere. With a target of 10 and a height of 12, a fill has 0 left, a
// cut 2 and a level 2. Only fill and cut are capped at kMaxCellDeviation.
float GroundWorkArea::Deviation(float height, float target) const {
    switch (mode) {
    case WorkMode::Fill: return std::clamp(target - height, 0.0f, kMaxCellDeviation);
    case WorkMode::Cut: return std::clamp(height - target, 0.0f, kMaxCellDeviation);
    case WorkMode::Level: return std::fabs(height - target);
    default: return 0.0f;
    }
}

// Takes any index: a negative one or one past the grid is simply not a member. CountMark relies on
// this to ignore changes outside the work cells.
bool GroundWorkArea::Contains(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < member.size() && member[static_cast<std::size_t>(index)];
}

void GroundWorkArea::SetWorkTargets(std::span<const float> heights, bool measure) {
    if (root == nullptr) {
        return;
    }
    // The rotated grid comes back empty when it can't be used, and the old targets then stay as
    // they were.
    std::vector<float> turned = root->RotateGrid(heights);
    if (turned.empty()) {
        return;
    }
    const float base = root->GetBaseHeight();
    for (float& height : turned) {
        // Input heights are relative and stored targets absolute: with a base of 10, an input of
        // 1.5 becomes 11.5. The measurement compares targets with ground heights directly, so the
        // base must be added exactly once.
        height += base;
    }
    targets = std::move(turned);
    WritePlannedSurface();
    if (measure) {
        MeasureWork(0.0f);
    }
}

void GroundWorkArea::SetFlatWorkTargets(bool measure, float offset) {
    if (root == nullptr) {
        return;
    }
    // Fills the whole grid, not just the work cells, so a later SetWorkArea finds the flat target
    // under whatever cells it picks.
    std::fill(targets.begin(), targets.end(), root->GetBaseHeight() + offset);
    WritePlannedSurface();
    if (measure) {
        MeasureWork(0.0f);
    }
}

// Copies targets for this area's cells only, which leaves the plans of other areas elsewhere on
// the stack alone. It does not check the root, so callers must have done so.
void GroundWorkArea::WritePlannedSurface() {
    std::vector<float>& planned = root->Data().targetHeights;
    for (const std::int32_t index : cells) {
        planned[static_cast<std::size_t>(index)] = targets[static_cast<std::size_t>(index)];
    }
}

void GroundWorkArea::SetWorkArea(std::span<const std::int32_t> cellList, WorkMode workMode,
                                 std::int16_t overlayColourMode, std::uint8_t workGroundType, bool createOverlay,
                                 float tolerance) {
    if (root == nullptr) {
        return;
    }
    // Membership is cleared through the old cell list, so this has to run before the list is
    // replaced. Otherwise former cells would stay members and CountMark would go on counting them.
    for (const std::int32_t index : cells) {
        member[static_cast<std::size_t>(index)] = false;
    }
    cells = root->RotateCellIndices(cellList);
    for (const std::int32_t index : cells) {
        member[static_cast<std::size_t>(index)] = true;
    }
    mode = workMode;
    colourMode = overlayColourMode;
    groundType = workGroundType;
    WritePlannedSurface();
    // Comes after the cells and mode are in place, because the starting amount of work is taken
    // from them and from the targets set earlier.
    MeasureWork(tolerance);
    if (createOverlay) {
        overlayCells = cells;
        RebuildOverlay();
    }
}

void GroundWorkArea::ClearWorkArea() {
    StopWorkMeasure();
    if (root != nullptr) {
        // The stack's planned surface goes back to none on these cells, unless another area plans them.
        std::vector<float>& planned = root->Data().targetHeights;
        // Needs the old cell list, so it runs before the list is emptied. Where several other
        // areas contain a cell, the last one in the stack's list supplies the plan; 0 stands for
        // no plan.
        for (const std::int32_t index : cells) {
            float kept = 0.0f;
            for (const auto& other : root->Data().workAreas) {
                if (other.get() != this && other->Contains(index)) {
                    kept = other->targets[static_cast<std::size_t>(index)];
                }
            }
            planned[static_cast<std::size_t>(index)] = kept;
        }
    }
    std::fill(member.begin(), member.end(), false);
    cells.clear();
    mode = WorkMode::None;
    std::fill(targets.begin(), targets.end(), 0.0f);
    initialDeviation = 0.0;
    progress = 0.0f;
    markCounts.fill(0);
    overlay.reset();
    overlayCells.clear();
}

// Takes the present ground as the starting point, resets progress to 0 and starts a measurement
// against it. Calling it halfway through a job therefore makes the work left at that moment the
// new whole. In mode None only the marks are recounted.
void GroundWorkArea::MeasureWork(float tolerance) {
    if (root == nullptr) {
        return;
    }
    const GroundTile& top = root->GetTopTile();
    const std::int32_t width = root->cellsX;
    if (mode == WorkMode::Fill || mode == WorkMode::Cut || mode == WorkMode::Level) {
        double initial = 0.0;
        double sum = 0.0;
        // Starts from the shared maximum, so measuring can raise that value but never lower it;
        // lowering it takes an explicit SetMaxWorkDeviation.
        float largest = GetMaxWorkDeviation();
        for (const std::int32_t index : cells) {
            // Cells are stored row by row: in a grid 8 wide, index 19 is column 3, row 2.
            const float height = top.GetHeight(index % width, index / width);
            const float target = targets[static_cast<std::size_t>(index)];
            const float remaining = Deviation(height, target);
            // A cut counts cells already below their target against the work, so its progress can wait for them.
            initial += mode == WorkMode::Cut ? static_cast<double>(height - target) : static_cast<double>(remaining);
            sum += remaining;
            largest = std::max(largest, std::fabs(height - target));
        }
        SetMaxWorkDeviation(largest);
        // A cut mostly below its target would start from no work or less, and read as finished before it began.
        initialDeviation = initial > 0.0 ? initial : sum;
        progress = 0.0f;
        if (tolerance != 0.0f) {
            const double kept = std::min(static_cast<double>(tolerance), kMaxTolerance);
            // An area with nothing left to do keeps a trace of work to begin with, so that it counts as finished
            // rather than as never begun.
            initialDeviation = sum > 0.0 ? sum / (1.0 - kept) : kSettledDeviation;
        }
        // The starting work must be final by now, since a small area finishes within this call and
        // computes its progress at once. Restarting also discards a running pass that was based on
        // the old start.
        StartWorkMeasure(true);
    } else if (mode == WorkMode::ShowTargets) {
        StopWorkMeasure();
    }
    RecountMarks();
}

// Rebuilds the counts from the top layer's flags, after which CountMark keeps them current by
// single steps. A cell with several marks counts once under each of them.
void GroundWorkArea::RecountMarks() {
    markCounts.fill(0);
    if (root == nullptr) {
        return;
    }
    const GroundTile& top = root->GetTopTile();
    for (const std::int32_t index : cells) {
        const std::uint16_t flags = top.Cells()[static_cast<std::size_t>(index)].flags;
        markCounts[static_cast<std::size_t>(WorkMark::Changed)] += (flags & kCellChanged) != 0 ? 1 : 0;
        markCounts[static_cast<std::size_t>(WorkMark::Green)] += (flags & kCellMarkGreen) != 0 ? 1 : 0;
        markCounts[static_cast<std::size_t>(WorkMark::Blue)] += (flags & kCellMarkBlue) != 0 ? 1 : 0;
        markCounts[static_cast<std::size_t>(WorkMark::Counted)] += (flags & kCellMarkCounted) != 0 ? 1 : 0;
    }
}

// Without restart, a request during a running pass is only noted, and FinishMeasure begins another
// pass. Restarting at each change instead could keep a large area from ever finishing.
void GroundWorkArea::StartWorkMeasure(bool restart) {
    if (measuring && !restart) {
        measureAgain = true;
        return;
    }
    if (mode != WorkMode::Fill && mode != WorkMode::Cut && mode != WorkMode::Level) {
        measuring = false;
        return;
    }
    measuring = true;
    measureAgain = false;
    measureNext = 0;
    measureTotal = 0.0;
    // Like a routine, the measurement runs to its first pause at once.
    StepMeasure();
    if (root != nullptr && root->Data().table == nullptr) {
        // A stack of no table has nobody to step it frame by frame.
        while (StepMeasure()) {
        }
    }
}

// Leaves progress at its last value. The cursor and running total need no reset here because
// StartWorkMeasure sets both.
void GroundWorkArea::StopWorkMeasure() {
    measuring = false;
    measureAgain = false;
}

// Resumes at measureNext and adds the remaining work of the next batch to measureTotal. Heights
// are read as the cursor reaches them, so a pass can mix ground from several frames; a change
// behind the cursor is picked up only by a further pass.
bool GroundWorkArea::StepMeasure() {
    if (!measuring) {
        return false;
    }
    // The mode or the root may have gone since the pass began, in which case it ends without
    // touching progress.
    if (root == nullptr || (mode != WorkMode::Fill && mode != WorkMode::Cut && mode != WorkMode::Level)) {
        measuring = false;
        return false;
    }
    const GroundTile& top = root->GetTopTile();
    const std::int32_t width = root->cellsX;
    while (measureNext < cells.size()) {
        const std::size_t k = measureNext++;
        const std::int32_t index = cells[k];
        measureTotal +=
            Deviation(top.GetHeight(index % width, index / width), targets[static_cast<std::size_t>(index)]);
        // The pause falls after cells 0, 1000, 2000 and so on, so the first step handles a single
        // cell. An area of 2500 cells takes four steps of 1, 1000, 1000 and 499 cells. The second
        // condition avoids a pause with nothing left to do, so one cell finishes at once.
        if (k % kCellsPerFrame == 0 && measureNext < cells.size()) {
            return true;
        }
    }
    FinishMeasure(measureTotal);
    // Usually false, but true when FinishMeasure has started a requested repeat that still has
    // cells to go; the caller must then keep stepping.
    return measuring;
}

void GroundWorkArea::FinishMeasure(double total) {
    // No work to begin with counts as none done, never as a division by zero.
    progress =
        initialDeviation <= 0.0 ? 0.0f : std::clamp(static_cast<float>(1.0 - total / initialDeviation), 0.0f, 1.0f);
    measuring = false;
    // The restart clears measureAgain, so one noted request gives one extra pass and this cannot
    // loop by itself.
    if (measureAgain) {
        StartWorkMeasure(true);
    }
}

float GroundWorkArea::GetWorkMarkShare(WorkMark mark) const {
    if (cells.empty()) {
        return 0.0f;
    }
    return static_cast<float>(markCounts[static_cast<std::size_t>(mark)]) / static_cast<float>(cells.size());
}

float GroundWorkArea::GetWorkTarget(std::int32_t col, std::int32_t row) const {
    if (root == nullptr) {
        return 0.0f;
    }
    return targets[static_cast<std::size_t>(root->Index(col, row))];
}

// The old flags must be those from before the change. Setting a mark that was already set, or
// clearing one that was not, then leaves the counts alone.
void GroundWorkArea::CountMark(std::int32_t index, std::uint16_t flags, std::uint16_t old, std::int32_t step) {
    if (!Contains(index)) {
        return;
    }
    // Setting counts bits that were clear before; clearing counts bits that were set.
    const auto changed = [&](std::uint16_t bit) {
        return (flags & bit) != 0 && (step > 0 ? (old & bit) == 0 : (old & bit) != 0);
    };
    if (changed(kCellChanged)) {
        markCounts[static_cast<std::size_t>(WorkMark::Changed)] += step;
    }
    if (changed(kCellMarkBlue)) {
        markCounts[static_cast<std::size_t>(WorkMark::Blue)] += step;
    } else if (changed(kCellMarkGreen)) {
        markCounts[static_cast<std::size_t>(WorkMark::Green)] += step;
    } else if (changed(kCellMarkCounted)) {
        markCounts[static_cast<std::size_t>(WorkMark::Counted)] += step;
    }
}

void GroundWorkArea::ApplyWorkTargets() {
    if (root == nullptr) {
        return;
    }
    GroundTile& top = root->GetTopTile();
    const std::int32_t width = root->cellsX;
    // Ground type 0 means no choice of its own, and the cells take the top layer's type.
    const std::int32_t material = groundType != 0 ? groundType : top.groundType;
    for (const std::int32_t index : cells) {
        const std::int32_t col = index % width;
        const std::int32_t row = index / width;
        const float change = top.SetHeight(col, row, material, true, targets[static_cast<std::size_t>(index)]);
        // Only a cell whose height really moved is marked changed, while the firm flag below goes
        // on every work cell, moved or not.
        if (std::fabs(change) > kChangedThreshold) {
            top.SetCellFlags(col, row, kCellChanged, false);
        }
        if (mode == WorkMode::Cut) {
            top.SetCellFlags(col, row, kCellMarkBlue, false);
        }
        top.SetCellFlags(col, row, kCellFirm, false);
    }
    // A separate pass, so the pixels are refreshed only when the whole surface has its new heights
    // and never beside a neighbour still at its old one.
    for (const std::int32_t index : cells) {
        root->UpdateCellPixel(index % width, index / width);
    }
    if (overlay) {
        overlay->ClearTargets();
    }
}

// The area's cells are already in the stack's grid and need no turning, unlike the list that
// SetCellsFlags takes.
void GroundWorkArea::SetWorkAreaFlags(std::uint16_t flags) {
    if (root == nullptr) {
        return;
    }
    GroundTile& top = root->GetTopTile();
    for (const std::int32_t index : cells) {
        top.SetCellFlags(index % root->cellsX, index / root->cellsX, flags, false);
    }
}

void GroundWorkArea::SetCellsFlags(std::span<const std::int32_t> cellList, std::uint16_t flags) {
    if (root == nullptr) {
        return;
    }
    GroundTile& top = root->GetTopTile();
    for (const std::int32_t index : root->RotateCellIndices(cellList)) {
        top.SetCellFlags(index % root->cellsX, index / root->cellsX, flags, false);
    }
}

void GroundWorkArea::RoughenWorkArea() {
    if (root == nullptr) {
        return;
    }
    GroundTile& top = root->GetTopTile();
    const float cell = GroundTileTable::kCellSize;
    const Vector3 origin = root->GetMinCorner();
    constexpr float pi = std::numbers::pi_v<float>;
    const std::int32_t width = root->cellsX;
    for (const std::int32_t index : cells) {
        const std::int32_t col = index % width;
        const std::int32_t row = index / width;
        // Noise is read by the row's position, so a row shares one phase and neighbouring rows are
        // shifted gradually, which bends the crests instead of leaving straight ridges.
        const float phase = Mathf::PerlinNoise(origin.z + static_cast<float>(row) * cell, kRoughnessNoiseRow);
        const float wave =
            std::sin((origin.x + static_cast<float>(col) * cell) * 2.0f * pi / (3.0f * cell) + phase * 3.0f * pi);
        // Added to the present height rather than to the target, so a second call roughens the
        // ground further.
        top.SetHeight(col, row, top.groundType, true, top.GetHeight(col, row) + kRoughness * wave);
    }
    for (const std::int32_t index : cells) {
        root->UpdateCellPixel(index % width, index / width);
    }
}

// Works on the listed cells whether or not they belong to the work area, and leaves its targets
// alone. The height grid must cover the whole stack, though only the listed cells are read from
// it.
void GroundWorkArea::ApplyHeightTemplate(std::span<const std::int32_t> cellList, std::span<const float> heights,
                                         std::uint16_t flags, std::uint8_t material) {
    if (root == nullptr || heights.size() != CellCount()) {
        return;
    }
    std::vector<float> grid = root->RotateGrid(heights);
    if (grid.empty()) {
        return;
    }
    const float base = root->GetBaseHeight();
    for (float& height : grid) {
        height += base;
    }
    const std::vector<std::int32_t> turned = root->RotateCellIndices(cellList);
    GroundTile& top = root->GetTopTile();
    const std::int32_t kind = material != 0 ? material : top.groundType;
    const std::int32_t width = root->cellsX;
    for (const std::int32_t index : turned) {
        const std::int32_t col = index % width;
        const std::int32_t row = index / width;
        const float change = top.SetHeight(col, row, kind, true, grid[static_cast<std::size_t>(index)]);
        // Cells already at the template's height get neither the caller's flags nor the template
        // marks.
        if (std::fabs(change) > kChangedThreshold) {
            top.SetCellFlags(col, row, flags, false);
            top.SetCellFlags(col, row, kTemplateFlags, false);
        }
    }
    for (const std::int32_t index : turned) {
        root->UpdateCellPixel(index % width, index / width);
    }
    root->AddDirtyFlags(kDirtyWestEdge | kDirtyEastEdge | kDirtySouthEdge);
}

void GroundWorkArea::CreateWorkOverlay(std::span<const std::int32_t> cellList) {
    if (root == nullptr) {
        return;
    }
    // The list is kept in the stack's grid, so RebuildOverlay can draw the same cells again
    // without the caller.
    overlayCells = root->RotateCellIndices(cellList);
    overlay.reset();
    RebuildOverlay();
}

void GroundWorkArea::RebuildOverlay() {
    if (root == nullptr || overlayCells.empty()) {
        return;
    }
    GroundTile& top = root->GetTopTile();
    // An overlay belongs to the layer it was made for. When another layer has become the top one,
    // the old overlay is dropped and the new layer's view makes a fresh one; without a view there
    // is none.
    if (!overlay || overlay->Layer() != &top) {
        overlay.reset();
        if (IGroundLayerView* view = top.View()) {
            overlay = view->CreateWorkOverlay(top);
        }
    }
    if (overlay) {
        overlay->Build(top, *this, overlayCells);
    }
}

// Writes into a buffer with one pixel per grid cell and does nothing for any other size. Listed
// indices outside the grid are skipped, and unlisted pixels lose only their blue.
void GroundWorkArea::EncodeTargetTexture(std::span<const std::int32_t> cellList, std::span<Color32> pixels) const {
    if (root == nullptr || pixels.size() != CellCount()) {
        return;
    }
    for (Color32& pixel : pixels) {
        pixel.b = 0;
    }
    const std::int32_t width = root->cellsX;
    const std::int32_t depth = root->cellsZ;
    const float base = root->GetBaseHeight();
    const auto target = [&](std::int32_t col, std::int32_t row) {
        return targets[static_cast<std::size_t>(row * width + col)];
    };
    for (const std::int32_t index : cellList) {
        if (index < 0 || static_cast<std::size_t>(index) >= pixels.size()) {
            continue;
        }
        const std::int32_t col = index % width;
        const std::int32_t row = index / width;
        GroundCell scratch;
        // A target 2 m below the base is encoded as 28, so depths down to 30 m stay non-negative.
        scratch.height = target(col, row) - base + kHeightCodeOffset;
        const Color32 encoded = scratch.ToColor32();
        Color32& pixel = pixels[static_cast<std::size_t>(index)];
        pixel.r = encoded.r;
        pixel.g = encoded.g;
        // The slopes need a neighbour on both sides. Those neighbours need not be work cells,
        // since targets exist for the whole grid.
        if (col > 0 && col < width - 1 && row > 0 && row < depth - 1) {
            pixel.b =
                GroundCell::SlopeCode(std::atan2(target(col, row + 1) - target(col, row - 1), 2.0f * root->cellSizeZ));
            pixel.a =
                GroundCell::SlopeCode(std::atan2(target(col + 1, row) - target(col - 1, row), 2.0f * root->cellSizeX));
        } else {
            pixel.b = kBorderSlopeB;
            pixel.a = kBorderSlopeA;
        }
    }
}

float GroundWorkArea::GetMaxWorkDeviation() {
    return deviation->largest;
}

void GroundWorkArea::SetMaxWorkDeviation(float value) {
    deviation->largest = value;
}

// With the root cleared, the methods that need the stack return early, so the object may outlive
// it. Cells and targets are kept, but GetWorkTarget now answers 0.
void GroundWorkArea::Detach() {
    overlay.reset();
    measuring = false;
    root = nullptr;
}

} // namespace sitework
