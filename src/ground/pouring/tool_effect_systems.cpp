// Names the four particle systems of a pooled tool effect, so that the tool drives them without searching: the stream,
// the burst that the wind pushes, the long burst and the short burst.
#include "ground/pouring/tool_effect_systems.h"

#include "engine_api/particles/particle_system.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void ToolEffectSystems::DescribeFields(FieldTable<ToolEffectSystems>& fields) {
    fields.Add("stream", &ToolEffectSystems::stream);
    fields.Add("windBurst", &ToolEffectSystems::windBurst);
    fields.Add("longBurst", &ToolEffectSystems::longBurst);
    fields.Add("shortBurst", &ToolEffectSystems::shortBurst);
}

SITEWORK_COMPONENT(ToolEffectSystems);

} // namespace sitework
