/// One marker of the HUD's minimap: a pivot turned to the bearing of a point of the world, and a pin along it that
/// carries the icon, placed by the point's distance from the machine.
#pragma once

#include "engine_api/math/vector3.h"
#include "foundation/core/managed_behaviour.h"

namespace sitework {

class Image;
class Transform;

class MinimapMarker : public ManagedBehaviour {
public:
    Ref<Transform> pivot;
    /// A child of `pivot`, moved along it.
    Ref<Transform> pin;
    Ref<Image> icon;
    /// The point of the world that the marker stands for.
    Vector3 worldPosition;

    static void DescribeFields(FieldTable<MinimapMarker>& fields);
};

} // namespace sitework
