/// Puts its children in cells of one size, row after row.
#pragma once

#include "engine_api/canvas/layout_group.h"

namespace sitework {

/// With neither columns nor rows given, a row holds as many cells as fit.
class GridLayoutGroup : public LayoutGroup {
public:
    static void DescribeFields(FieldTable<GridLayoutGroup>& fields);

    Vector2 CellSize() const { return cellSize; }
    void SetCellSize(Vector2 value) { Set(cellSize, value); }
    Vector2 Spacing() const { return spacing; }
    void SetSpacing(Vector2 value) { Set(spacing, value); }
    void SetColumns(int value) { Set(columns, value); }

protected:
    LayoutSizes CalculateLayoutInput(RectAxis axis, std::span<const Child> children) const override;
    void SetLayout(RectAxis axis, std::span<const Child> children) override;

private:
    int ColumnCount(int cells) const;
    int CountAlong(RectAxis axis, int cells) const;
    float LengthOf(RectAxis axis, int count) const;

    Vector2 cellSize = RectTransform::kDefaultSize;
    Vector2 spacing;
    int columns = 0;
    int rows = 0;
};

} // namespace sitework
