/// Gives a prop that exists as a scene object a random tint from the prop palette, and places it at a pose.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/behaviour.h"

#include <vector>

namespace sitework {

class MeshFilter;

class PropColourVariation final : public Behaviour {
public:
    static void DescribeFields(FieldTable<PropColourVariation>& fields);

    Ref<MeshFilter> meshFilter;

    /// Paints every vertex of the prop's own mesh with one palette colour.
    void ApplyRandomColour();
    void SetPose(const Vector3& position, const Quaternion& rotation);
    const Vector3& PlacedPosition() const { return placedPosition; }

private:
    Vector3 placedPosition;
    std::vector<Color32> vertexColours;
};

} // namespace sitework
