// Colours left on scene objects, and the box round an object's most detailed level.
#include "devtools/markers/color_markers.h"

#include "engine_api/rendering/debug_draw.h"
#include "engine_api/rendering/lod_group.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

namespace sitework {

void ColorMarkerA::DescribeFields(FieldTable<ColorMarkerA>& fields) {
    fields.Add("color", &ColorMarkerA::color);
}

void ColorMarkerB::DescribeFields(FieldTable<ColorMarkerB>& fields) {
    fields.Add("color", &ColorMarkerB::color);
}

void ColorMarkerC::DescribeFields(FieldTable<ColorMarkerC>& fields) {
    fields.Add("color", &ColorMarkerC::color);
}

SITEWORK_COMPONENT(ColorMarkerA);
SITEWORK_COMPONENT(ColorMarkerB);
SITEWORK_COMPONENT(ColorMarkerC);

// The colour is set before the checks, so that call is made even when the result is false.
bool LodBoundsGizmo::Draw(const Component& component) {
    Gizmos::SetColor(Color::Magenta());
    const Ref<LODGroup> group = component.GetComponent<LODGroup>();
    // The order matters: each test makes the next one valid, as `front()` must not be called on an
    // empty list. The last test covers a renderer slot that is there but empty.
    if (!group || group->Levels().empty() || group->Levels().front().renderers.empty() ||
        !group->Levels().front().renderers.front()) {
        Log::Warning(component.GetGameObject(), "no renderer in a first level of detail to draw a box round");
        return false;
    }
    // Only the first renderer counts; a level made of several parts gets a box round that one
    // part.
    const Bounds bounds = group->Levels().front().renderers.front()->GetBounds();
    Gizmos::DrawWireCube(bounds.center, bounds.Size());
    return true;
}

} // namespace sitework
