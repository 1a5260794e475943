/// A cell of a ground layer as content names it: its column and its row.
#pragma once

#include <cstdint>

namespace sitework {

template <class Owner>
class FieldTable;

struct CellPoint {
    std::int32_t col = 0;
    std::int32_t row = 0;

    static void DescribeFields(FieldTable<CellPoint>& fields);
};

} // namespace sitework
