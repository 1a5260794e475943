/// One of the hidden places of the world where a collectible waits to be found.
#pragma once

#include "engine_api/math/vector3.h"

namespace sitework {

template <class T>
class FieldTable;

struct CollectibleSpot {
    Vector3 position;
    /// The player has found it; saved.
    bool collected = false;
    /// An object is, or should be, shown here; not saved.
    bool visible = false;

    static void DescribeFields(FieldTable<CollectibleSpot>& fields);
};

} // namespace sitework
