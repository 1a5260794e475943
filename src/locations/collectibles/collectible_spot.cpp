// One of the hidden places of the world where a collectible waits to be found.
#include "locations/collectibles/collectible_spot.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void CollectibleSpot::DescribeFields(FieldTable<CollectibleSpot>& fields) {
    fields.Add("position", &CollectibleSpot::position);
}

} // namespace sitework
