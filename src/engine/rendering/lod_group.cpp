// Shows one of several sets of renderers, by how large the object appears.
#include "engine_api/rendering/lod_group.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"

#include <algorithm>

namespace sitework {

// Chooses one level of detail by the share of the view that the group fills. Claim writes the
// group, or null, into each listed renderer, and Shows tells for one renderer whether the chosen
// level holds it.
void LOD::DescribeFields(FieldTable<LOD>& fields) {
    fields.Add("screenHeight", &LOD::screenHeight);
    fields.Add("renderers", &LOD::renderers);
}

void LODGroup::DescribeFields(FieldTable<LODGroup>& fields) {
    fields.Add("levels", &LODGroup::levels);
    fields.Add("size", &LODGroup::size);
}
SITEWORK_COMPONENT(LODGroup);

void LODGroup::SetLevels(std::vector<LOD> value) {
    const bool claimed = IsActiveAndEnabled();
    // The old list is let go of before it is replaced; a renderer missing from the new list would
    // otherwise still point to this group.
    if (claimed) {
        Claim(nullptr);
    }
    levels = std::move(value);
    if (claimed) {
        Claim(this);
    }
}

void LODGroup::Claim(Ref<LODGroup> owner) {
    for (const LOD& level : levels) {
        for (const Ref<Renderer>& renderer : level.renderers) {
            if (renderer) {
                renderer->group = owner;
            }
        }
    }
}

bool LODGroup::Shows(const Renderer& renderer, float viewHeight) const {
    const Vector3 scale = GetTransform().LossyScale();
    const float extent = size * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const float share = viewHeight > 0 ? extent * QualitySettings::Current().lodBias / viewHeight : 1.0f;
    // The first threshold reached wins, so levels belong in falling order: with 0.5 and 0.1, a
    // share of 0.3 takes the second level and 0.05 shows nothing.
    for (const LOD& level : levels) {
        if (share >= level.screenHeight) {
            return std::any_of(level.renderers.begin(), level.renderers.end(),
                               [&](const Ref<Renderer>& member) { return member.Get() == &renderer; });
        }
    }
    return false;
}

} // namespace sitework
