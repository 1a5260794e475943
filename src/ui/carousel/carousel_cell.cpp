// The base of every cell of a snapping carousel.
#include "ui/carousel/carousel_cell.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

void CarouselCell::DescribeFields(FieldTable<CarouselCell>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("poolKey", &CarouselCell::poolKey);
}

SITEWORK_COMPONENT(CarouselCell);

} // namespace sitework
