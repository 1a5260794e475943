// A height field whose triangles can be walked until a callback has what it looks for.
#include "engine/physics/ground_field.h"

#include <algorithm>
#include <cmath>

namespace sitework::engine {
namespace {

/// The axis along which a height field's walk steps from row to row.
int AlongRows(const btHeightfieldTerrainShape& field) {
    return field.getUpAxis() == 2 ? 1 : 2;
}

} // namespace

GroundField::GroundField(int columns, int rows, const float* heights, btScalar low, btScalar high)
    : btHeightfieldTerrainShape(columns, rows, heights, low, high, 1, false) {}

void GroundField::setLocalScaling(const btVector3& scaling) {
    btHeightfieldTerrainShape::setLocalScaling(scaling);
    rowHeights.clear();
}

void GroundField::MeasureRows() const {
    // From the corners as the walk itself makes them, so that a row passed over is one the walk would leave out.
    const int up = getUpAxis();
    rowHeights.assign(static_cast<std::size_t>(m_heightStickLength), Range(0, 0));
    for (int row = 0; row < m_heightStickLength; ++row) {
        Range& range = rowHeights[static_cast<std::size_t>(row)];
        for (int column = 0; column < m_heightStickWidth; ++column) {
            btVector3 corner;
            getVertex(column, row, corner);
            range = column == 0 ? Range(corner[up], corner[up])
                                : Range(std::min(range.min, corner[up]), std::max(range.max, corner[up]));
        }
    }
    btVector3 first;
    getVertex(0, 0, first);
    firstRowAt = first[AlongRows(*this)];
}

bool GroundField::RowsReach(int first, int last, btScalar low, btScalar high) const {
    first = std::max(first, 0);
    last = std::min(last, m_heightStickLength - 1);
    if (first > last) {
        return false;
    }
    // Over all the rows at once: a triangle between a row wholly below and one wholly above passes through.
    Range rows = rowHeights[static_cast<std::size_t>(first)];
    for (int row = first + 1; row <= last; ++row) {
        rows.min = std::min(rows.min, rowHeights[static_cast<std::size_t>(row)].min);
        rows.max = std::max(rows.max, rowHeights[static_cast<std::size_t>(row)].max);
    }
    return rows.overlaps(Range(low, high));
}

void GroundField::WalkUntil(btTriangleCallback& callback, const btVector3& low, const btVector3& high,
                            const bool& stop) const {
    if (rowHeights.empty()) {
        MeasureRows();
    }
    const int along = AlongRows(*this);
    const int up = getUpAxis();
    const btScalar spacing = getLocalScaling()[along];
    // A band's walk takes in a row beyond its box on either side; two more on each make up for rounding.
    constexpr int kRowsBeyond = 3;
    // Held to the field and a row beyond it, where the field's own walk holds a box too.
    const btScalar start = std::max(low[along], firstRowAt - spacing);
    const btScalar end = std::min(high[along], firstRowAt + static_cast<btScalar>(m_heightStickLength) * spacing);
    // A box that the bands cannot step through (of no length there, or not a number) is walked whole.
    if (!(spacing > 0) || !(end > start)) {
        processAllTriangles(&callback, low, high);
        return;
    }
    // Which row of corners lies at a place along the walk, held to the field.
    const auto rowAt = [&](btScalar at) {
        return std::clamp((at - firstRowAt) / spacing, btScalar(-1), static_cast<btScalar>(m_heightStickLength));
    };
    btVector3 bandLow = low;
    btVector3 bandHigh = high;
    btScalar from = start;
    int rows = kFirstBandRows;
    while (true) {
        const btScalar to = std::min(end, from + rows * spacing);
        bandLow[along] = from;
        bandHigh[along] = to;
        const int firstRow = static_cast<int>(std::floor(rowAt(from))) - kRowsBeyond;
        const int lastRow = static_cast<int>(std::ceil(rowAt(to))) + kRowsBeyond;
        if (RowsReach(firstRow, lastRow, low[up], high[up])) {
            processAllTriangles(&callback, bandLow, bandHigh);
            if (stop) {
                return;
            }
        }
        if (to >= end) {
            return;
        }
        from = to;
        rows = kBandRows;
    }
}

} // namespace sitework::engine
