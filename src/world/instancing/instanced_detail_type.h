/// One kind of ground clutter: its mesh, the render kind that gives its material, and the lowest quality that shows it.
#pragma once

#include <cstdint>
#include <memory>

namespace sitework {

template <class T>
class FieldTable;
class Mesh;

struct InstancedDetailType {
    static void DescribeFields(FieldTable<InstancedDetailType>& fields);

    std::int32_t typeId = 0;
    std::shared_ptr<Mesh> mesh;
    std::int32_t kind = 0;
    /// The highest quality preset number (0 is the best) at which the type is drawn.
    std::int32_t level = 0;
};

} // namespace sitework
