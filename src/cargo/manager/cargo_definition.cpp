// One cargo type as content writes it: its name, price, prefab, box and load-bed footprint.
#include "cargo/manager/cargo_definition.h"

#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void ReadContent(IntPoint3& value, const ContentNode& node) {
    const auto items = node.Items();
    // The count is checked before the indexing below, so a list of two or four numbers is reported
    // against its node, not padded or cut.
    if (items.size() != 3) {
        node.Fail("a footprint is three whole numbers");
    }
    // Order matters: 2, 1, 3 becomes x 2, y 1, z 3, and CellCount() then gives 6.
    value = {items[0].As<int>(), items[1].As<int>(), items[2].As<int>()};
}

// The quoted names are the keys content uses, so renaming one means changing the content too;
// renaming only the member does not.
void CargoDefinition::DescribeFields(FieldTable<CargoDefinition>& fields) {
    fields.Add("name", &CargoDefinition::name);
    fields.Add("price", &CargoDefinition::price);
    fields.Add("priceFactor", &CargoDefinition::priceFactor);
    fields.Add("prefabPath", &CargoDefinition::prefabPath);
    fields.Add("size", &CargoDefinition::size);
    fields.Add("offset", &CargoDefinition::offset);
    fields.Add("category", &CargoDefinition::category);
    fields.Add("requiredStage", &CargoDefinition::requiredStage);
    fields.Add("cells", &CargoDefinition::cells);
    fields.Add("stripColliders", &CargoDefinition::stripColliders);
    // A piece of kind 4 suits a receiver accepting 6 (4 + 2), but not one accepting 3 (2 + 1).
    fields.Add("kind", &CargoDefinition::kind);
    fields.Add("liftLevel", &CargoDefinition::liftLevel);
}

} // namespace sitework
