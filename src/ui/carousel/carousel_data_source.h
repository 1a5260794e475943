/// What a snapping carousel asks of the owner of its items: how many there are, how large each is along the scroll
/// axis, and a filled cell for one of them.
#pragma once

#include "engine_api/objects/ref.h"

namespace sitework {

class CarouselCell;
class SnapCarousel;

class ICarouselDataSource {
public:
    virtual int GetCount(SnapCarousel& carousel) = 0;
    virtual float GetItemSize(SnapCarousel& carousel, int dataIndex) = 0;
    /// Takes a cell from `SnapCarousel::GetCell` and fills it.
    virtual Ref<CarouselCell> GetItemCell(SnapCarousel& carousel, int dataIndex, int cellIndex) = 0;

protected:
    ~ICarouselDataSource() = default;
};

} // namespace sitework
