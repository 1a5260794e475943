// Meshes drawn again in one colour.
#include "world/effects/mesh_highlighter.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"

#include <stdexcept>

namespace sitework {

namespace {
/// Full strength: the highlight material fades its colour in by this.
const PropertyId kHighlightAmount("highlightAmount");
} // namespace

void MeshHighlighter::DescribeFields(FieldTable<MeshHighlighter>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("visible", &MeshHighlighter::visible);
    fields.Add("colour", &MeshHighlighter::colour);
    fields.Add("material", &MeshHighlighter::material);
    fields.Add("meshFilters", &MeshHighlighter::meshFilters);
}
SITEWORK_COMPONENT(MeshHighlighter);

// Runs from LateUpdate every frame. The visibility test comes first, so a faulty set-up throws
// only once the highlight is shown.
void MeshHighlighter::Draw() {
    if (!visible) {
        return;
    }
    if (!material) {
        throw std::logic_error(GetGameObject().Name() + ": the highlighter has no material");
    }
    // Both values are written into the material itself, so whatever else draws with the same
    // material takes them too.
    material->SetColor(colour);
    material->SetFloat(kHighlightAmount, 1);
    for (auto filter = meshFilters.rbegin(); filter != meshFilters.rend(); ++filter) {
        // Checked entry by entry while drawing: with a hole in the middle of three entries, the
        // last mesh is already queued when this throws.
        if (!*filter || !(*filter)->SharedMesh()) {
            throw std::logic_error(GetGameObject().Name() + ": a highlighted mesh is missing");
        }
        Graphics::DrawMesh((*filter)->SharedMesh(), (*filter)->GetTransform().LocalToWorldMatrix(), material);
    }
}

} // namespace sitework
