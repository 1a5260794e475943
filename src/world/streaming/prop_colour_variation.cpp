// Gives a prop that exists as a scene object a random tint from the prop palette, and places it at a pose.
#include "world/streaming/prop_colour_variation.h"

#include "engine_api/math/random.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"
#include "world/streaming/prop_tint_palette.h"

#include <algorithm>

namespace sitework {

// Overwrites all vertex colours of the mesh in the linked filter with one random palette entry,
// and separately moves the object while remembering where it was put. The colour array is kept
// between calls, so repainting reuses it.
void PropColourVariation::DescribeFields(FieldTable<PropColourVariation>& fields) {
    fields.Add("meshFilter", &PropColourVariation::meshFilter);
}

void PropColourVariation::ApplyRandomColour() {
    if (!meshFilter) {
        return;
    }
    const std::shared_ptr<Mesh>& mesh = meshFilter->GetMesh();
    if (!mesh) {
        return;
    }
    // Only the array's length matters, since the fill replaces every entry. The resize gives a
    // mesh that has no colours yet one entry per vertex.
    if (vertexColours.empty()) {
        vertexColours = mesh->Colors32();
        vertexColours.resize(mesh->Vertices().size());
    }
    const int index = Random::LooksGenerator().Range(0, static_cast<int>(kPropTintPalette.size()));
    std::fill(vertexColours.begin(), vertexColours.end(), kPropTintPalette[static_cast<std::size_t>(index)]);
    mesh->SetColors32(vertexColours);
}

void PropColourVariation::SetPose(const Vector3& position, const Quaternion& rotation) {
    // Kept apart from the transform, so PlacedPosition still gives the last pose set here if
    // something else moves the object.
    placedPosition = position;
    GetTransform().SetPositionAndRotation(position, rotation);
}

SITEWORK_COMPONENT(PropColourVariation);

} // namespace sitework
