// The lamps, decorations and effect props of one world cell, placed from the object pools when the cell loads.
#include "world/environment/cell_prop_asset.h"

#include "engine_api/resources/asset_loader.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void PrefabPropRecord::DescribeFields(FieldTable<PrefabPropRecord>& fields) {
    fields.Add("kind", &PrefabPropRecord::kind);
    fields.Add("position", &PrefabPropRecord::position);
    fields.Add("rotation", &PrefabPropRecord::rotation);
    fields.Add("haloColor", &PrefabPropRecord::haloColor);
    fields.Add("alwaysOn", &PrefabPropRecord::alwaysOn);
}

void EffectPropRecord::DescribeFields(FieldTable<EffectPropRecord>& fields) {
    fields.Add("position", &EffectPropRecord::position);
    fields.Add("rotation", &EffectPropRecord::rotation);
    fields.Add("kind", &EffectPropRecord::kind);
}

void CellPropAsset::DescribeFields(FieldTable<CellPropAsset>& fields) {
    fields.Add("prefabProps", &CellPropAsset::prefabProps);
    fields.Add("effectProps", &CellPropAsset::effectProps);
}

SITEWORK_DATA_ASSET(CellPropAsset, ".cellprops.yaml");

} // namespace sitework
