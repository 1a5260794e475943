// The kinds of small props that the instanced renderer knows: one content file, loaded at the start of play.
#include "world/instancing/instanced_prop_settings.h"

#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/asset_loader.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Ties the keys of the props settings file to the members they fill, one table for each struct.
// The settings list single and group kinds, and a single kind lists its crown parts in turn, so
// the tables nest as the structs do. A key has to match the content files to the letter.
void InstancedCrownPart::DescribeFields(FieldTable<InstancedCrownPart>& fields) {
    fields.Add("heights", &InstancedCrownPart::heights);
    fields.Add("radii", &InstancedCrownPart::radii);
}

// `materials` and `cameraEvents` have no key here because they are filled at load, from the render
// kinds in `assetKinds`.
void InstancedPropKind::DescribeFields(FieldTable<InstancedPropKind>& fields) {
    fields.Add("kind", &InstancedPropKind::kind);
    fields.Add("meshes", &InstancedPropKind::meshes);
    fields.Add("assetKinds", &InstancedPropKind::assetKinds);
    fields.Add("cameraCrown", &InstancedPropKind::cameraCrown);
}

void InstancedGroupKind::DescribeFields(FieldTable<InstancedGroupKind>& fields) {
    fields.Add("kind", &InstancedGroupKind::kind);
    fields.Add("mesh", &InstancedGroupKind::mesh);
    fields.Add("assetKind", &InstancedGroupKind::assetKind);
}

void InstancedPropSettings::DescribeFields(FieldTable<InstancedPropSettings>& fields) {
    fields.Add("singleKinds", &InstancedPropSettings::singleKinds);
    fields.Add("groupKinds", &InstancedPropSettings::groupKinds);
}

SITEWORK_DATA_ASSET(InstancedPropSettings, ".props.yaml");

} // namespace sitework
