// Puts its children in cells of one size, row after row.
#include "engine_api/canvas/grid_layout_group.h"

#include "engine_api/resources/field_table.h"

#include <cmath>

namespace sitework {

// Works out a column count from the fixed columns, the fixed rows or the free width, and both
// measures and places with it. CalculateLayoutInput reports the length for the cells along an
// axis, and SetLayout turns each child's index into a column or a row. The sizes the children ask
// for are not read; cellSize holds for each of them.
void GridLayoutGroup::DescribeFields(FieldTable<GridLayoutGroup>& fields) {
    fields.Inherit<LayoutGroup>();
    fields.Add("cellSize", &GridLayoutGroup::cellSize);
    fields.Add("spacing", &GridLayoutGroup::spacing);
    fields.Add("columns", &GridLayoutGroup::columns);
    fields.Add("rows", &GridLayoutGroup::rows);
}
SITEWORK_COMPONENT(GridLayoutGroup);

int GridLayoutGroup::ColumnCount(int cells) const {
    if (columns > 0) {
        return columns;
    }
    if (rows > 0) {
        // Rounds up: 7 cells in 3 rows need (7 + 2) / 3 = 3 columns. At least 1 is returned, as
        // callers divide by the count.
        return std::max(1, (cells + rows - 1) / rows);
    }
    const float room = Room(RectAxis::Horizontal);
    // The last column has no spacing after it, so one is added to the room: room 320, cells 100
    // and spacing 10 give floor(330 / 110) = 3.
    return std::max(1, static_cast<int>(std::floor((room + spacing.x) / (cellSize.x + spacing.x))));
}

int GridLayoutGroup::CountAlong(RectAxis axis, int cells) const {
    const int across = ColumnCount(cells);
    // Two cells in 5 fixed columns are only 2 wide; 7 cells over 3 columns are 3 rows high.
    return axis == RectAxis::Horizontal ? std::min(across, std::max(cells, 1)) : (cells + across - 1) / across;
}

float GridLayoutGroup::LengthOf(RectAxis axis, int count) const {
    if (count <= 0) {
        return TotalPadding(axis);
    }
    return TotalPadding(axis) + static_cast<float>(count) * Along(cellSize, axis) +
           static_cast<float>(count - 1) * Along(spacing, axis);
}

LayoutSizes GridLayoutGroup::CalculateLayoutInput(RectAxis axis, std::span<const Child> children) const {
    const int cells = static_cast<int>(children.size());
    const float preferred = LengthOf(axis, CountAlong(axis, cells));
    if (axis == RectAxis::Horizontal && columns <= 0 && rows <= 0) {
        return {LengthOf(axis, 1), preferred, LayoutSizes::kUnset};
    }
    return {preferred, preferred, LayoutSizes::kUnset};
}

void GridLayoutGroup::SetLayout(RectAxis axis, std::span<const Child> children) {
    const int cells = static_cast<int>(children.size());
    const int across = ColumnCount(cells);
    // AlignedStart adds the leading padding itself, so the block goes in without any.
    const float block = LengthOf(axis, CountAlong(axis, cells)) - TotalPadding(axis);
    const float start = AlignedStart(axis, block);
    for (int i = 0; i < cells; ++i) {
        const int index = axis == RectAxis::Horizontal ? i % across : i / across;
        const float step = Along(cellSize, axis) + Along(spacing, axis);
        PlaceChild(*children[i].rect, axis, start + static_cast<float>(index) * step, Along(cellSize, axis));
    }
}

} // namespace sitework
