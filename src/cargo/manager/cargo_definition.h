/// One cargo type: its name, price, prefab, box and load-bed footprint. The cargo manager lists them in the scene
/// and searches them in that order.
#pragma once

#include "engine_api/math/vector3.h"
#include "foundation/math/int_point3.h"

#include <cstdint>
#include <string>

namespace sitework {

class ContentNode;
template <class T>
class FieldTable;

/// A footprint in content is a list of three whole numbers: cells across, in layers and along.
void ReadContent(IntPoint3& value, const ContentNode& node);

struct CargoDefinition {
    /// Compared exactly.
    std::string name;
    std::int32_t price = 42;
    float priceFactor = 1.0f;
    std::string prefabPath;
    /// Metres: the type's box, and the offset from the piece's position to its low corner.
    Vector3 size;
    Vector3 offset;
    /// The shop offers the types whose category equals the kind of the place it opens at.
    std::int32_t category = 2;
    std::int32_t requiredStage = 1;
    /// Load-bed cells across, in layers and along.
    IntPoint3 cells{1, 1, 1};
    /// A display copy loses its solid colliders.
    bool stripColliders = false;
    /// One bit; a receiver takes the piece when this bit is among its accepted kinds.
    std::int32_t kind = 1;
    /// The level of the lifting feature that a machine needs to lift a piece.
    std::int32_t liftLevel = 1;

    std::int32_t GetPrice() const { return price; }
    float GetPriceFactor() const { return priceFactor; }
    std::int32_t CellCount() const { return cells.x * cells.y * cells.z; }

    static void DescribeFields(FieldTable<CargoDefinition>& fields);
};

} // namespace sitework
