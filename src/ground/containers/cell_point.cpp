// A cell of a ground layer as content names it: its column and its row.
#include "ground/containers/cell_point.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void CellPoint::DescribeFields(FieldTable<CellPoint>& fields) {
    fields.Add("col", &CellPoint::col);
    fields.Add("row", &CellPoint::row);
}

} // namespace sitework
