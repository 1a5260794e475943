// The kinds of ground clutter that the detail renderer draws: one content file, loaded when the world starts.
#include "world/instancing/instanced_detail_settings.h"

#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/asset_loader.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void InstancedDetailType::DescribeFields(FieldTable<InstancedDetailType>& fields) {
    fields.Add("typeId", &InstancedDetailType::typeId);
    fields.Add("mesh", &InstancedDetailType::mesh);
    fields.Add("kind", &InstancedDetailType::kind);
    fields.Add("level", &InstancedDetailType::level);
}

void InstancedDetailSettings::DescribeFields(FieldTable<InstancedDetailSettings>& fields) {
    fields.Add("types", &InstancedDetailSettings::types);
    fields.Add("cullRadius", &InstancedDetailSettings::cullRadius);
}

SITEWORK_DATA_ASSET(InstancedDetailSettings, ".detail.yaml");

} // namespace sitework
