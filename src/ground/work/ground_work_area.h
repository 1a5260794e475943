/// A mission's work area on a world ground stack: a set of cells with a planned surface and a kind of work (fill up to
/// it, cut down to it, level to it, or only show it). It measures the work that remains, turns it into a progress from
/// 0 to 1, counts the work marks on its cells and can show its targets as an overlay. A stack holds any number of
/// them, each with its own cells and targets, so that two jobs on one tile never override each other.
///
/// Data (cell lists, target grids) is given in the area's own frame and turned onto the stack's grid by its rotation.
#pragma once

#include "ground/tiles/ground_tile_data.h"
#include "ground/work/work_overlay.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace sitework {

class GroundTile;
struct Color32;

/// What a work area asks of its cells.
enum class WorkMode : std::int32_t { None = 0, Fill = 1, Cut = 2, Level = 3, ShowTargets = 4 };

class GroundWorkArea {
public:
    /// The largest deviation of a cell from its target that counts as work, in metres.
    static constexpr float kMaxCellDeviation = 650.25f;
    /// A measurement yields to the next frame after every this many cells, so that a large area never stalls one.
    static constexpr std::size_t kCellsPerFrame = 1000;

    /// Made by `GroundTile::AddWorkArea`; `root` is the stack's root layer.
    explicit GroundWorkArea(GroundTile& root);
    ~GroundWorkArea();
    GroundWorkArea(const GroundWorkArea&) = delete;
    GroundWorkArea& operator=(const GroundWorkArea&) = delete;

    /// One value per cell (metres above the base height, in the area's frame), else nothing happens.
    void SetWorkTargets(std::span<const float> heights, bool measure);
    /// Every target at the base height plus `offset`.
    void SetFlatWorkTargets(bool measure, float offset);
    /// The cells to work and how. A non-zero `tolerance` makes the progress start at it.
    void SetWorkArea(std::span<const std::int32_t> cells, WorkMode mode, std::int16_t colourMode,
                     std::uint8_t groundType, bool createOverlay, float tolerance);
    /// No cells, no targets, no progress, no overlay.
    void ClearWorkArea();

    void MeasureWork(float tolerance);
    /// Starts a measurement; a running one goes on unless `restart`, and measures once more when it ends, so that
    /// a change made while it ran is never missed.
    void StartWorkMeasure(bool restart);
    void StopWorkMeasure();
    /// One frame of the running measurement; false once none runs. The stack's table calls it every frame.
    bool StepMeasure();
    bool IsMeasuring() const { return measuring; }

    float GetWorkProgress() const { return progress; }
    double GetInitialDeviation() const { return initialDeviation; }
    /// Share of the work cells that carry the mark, 0 for an empty area.
    float GetWorkMarkShare(WorkMark mark) const;
    std::int32_t GetMarkCount(WorkMark mark) const { return markCounts[static_cast<std::size_t>(mark)]; }
    /// The absolute target of a cell of the stack's grid.
    float GetWorkTarget(std::int32_t col, std::int32_t row) const;
    const std::vector<std::int32_t>& GetWorkCells() const { return cells; }
    bool Contains(std::int32_t index) const;
    WorkMode GetMode() const { return mode; }
    std::int16_t GetColourMode() const { return colourMode; }
    bool IsEmpty() const { return cells.empty(); }
    /// False once the stack it worked on is gone.
    bool IsAttached() const { return root != nullptr; }
    /// The root layer of the stack it works on; none once that is gone.
    GroundTile* GetRoot() const { return root; }

    /// Writes every work cell's target into the ground and flags the cells as worked.
    void ApplyWorkTargets();
    void SetWorkAreaFlags(std::uint16_t flags);
    void SetCellsFlags(std::span<const std::int32_t> cellList, std::uint16_t flags);
    /// Gives the work cells a gentle wave of +-0.25 m, so that a finished site does not look machined.
    void RoughenWorkArea();
    /// Sets the listed cells to the template's heights (one per cell of the grid, above the base height) and flags
    /// the cells that changed. Material 0 is the top layer's ground type.
    void ApplyHeightTemplate(std::span<const std::int32_t> cellList, std::span<const float> heights,
                             std::uint16_t flags, std::uint8_t material);

    /// Shows the targets of `cellList` (in the area's frame) over the top layer.
    void CreateWorkOverlay(std::span<const std::int32_t> cellList);
    /// The top layer changed: it draws the overlay anew. Nothing without an overlay.
    void RebuildOverlay();
    bool HasOverlay() const { return overlay != nullptr; }
    IWorkOverlay* GetOverlay() const { return overlay.get(); }
    /// The overlay's pixels: every pixel's blue cleared, then each listed cell's target height in red and green and
    /// its target slopes in blue and alpha (1 and 127 at the border). Cells are of the stack's grid.
    void EncodeTargetTexture(std::span<const std::int32_t> cellList, std::span<Color32> pixels) const;

    /// The largest deviation of any work cell from its target, shown by every overlay.
    static float GetMaxWorkDeviation();
    static void SetMaxWorkDeviation(float value);

    /// A mark bit of a work cell changed (`step` +1 set, -1 cleared).
    void CountMark(std::int32_t index, std::uint16_t flags, std::uint16_t old, std::int32_t step);
    /// The stack is going away.
    void Detach();

private:
    std::size_t CellCount() const;
    float Deviation(float height, float target) const;
    void RecountMarks();
    void FinishMeasure(double total);
    /// The stack's planned surface (what the tools stop at) takes this area's targets on its cells.
    void WritePlannedSurface();

    GroundTile* root = nullptr;
    std::vector<std::int32_t> cells;
    /// Membership of each cell of the grid, for the mark counts.
    std::vector<bool> member;
    /// Absolute, one per cell of the grid.
    std::vector<float> targets;
    WorkMode mode = WorkMode::None;
    std::int16_t colourMode = 0;
    std::uint8_t groundType = 1;
    double initialDeviation = 0.0;
    float progress = 0.0f;
    std::array<std::int32_t, static_cast<std::size_t>(WorkMark::Count)> markCounts{};

    bool measuring = false;
    /// Cells changed while a measurement ran: it runs again when it ends.
    bool measureAgain = false;
    std::size_t measureNext = 0;
    double measureTotal = 0.0;

    std::unique_ptr<IWorkOverlay> overlay;
    /// The cells the overlay shows, in the stack's grid.
    std::vector<std::int32_t> overlayCells;
};

} // namespace sitework
