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
