/// A carousel cell that shows one item, with the icon handling of every icon cell.
#pragma once

#include "ui/carousel/icon_cell_base.h"

namespace sitework {

template <class Item>
class IconCell : public IconCellBase {
public:
    /// Subclasses call this first, then fill their texts and icons from `item`.
    virtual void SetData(const Item& value, Ref<Trackable> owner) {
        Init(owner);
        item = value;
    }

    const Item& GetItem() const { return item; }

protected:
    Item item{};
};

} // namespace sitework
