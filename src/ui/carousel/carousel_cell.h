/// The base of every cell of a snapping carousel. Cells of one pool key are interchangeable, so a cell that scrolls
/// out is handed out again for another item.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>

namespace sitework {

class SnapCarousel;

class CarouselCell : public ManagedBehaviour {
public:
    /// Redraws the cell from its item as it is now.
    virtual void Refresh() {}
    virtual void OnActiveChanged(bool /*active*/) {}
    virtual void OnScrollingChanged(bool /*scrolling*/) {}

    std::string poolKey;
    Ref<SnapCarousel> carousel;
    std::int32_t cellIndex = 0;
    std::int32_t dataIndex = 0;
    /// In use by the carousel.
    bool active = false;

    static void DescribeFields(FieldTable<CarouselCell>& fields);
};

} // namespace sitework
