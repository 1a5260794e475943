/// The base of the data records that the menu lists show.
#pragma once

namespace sitework {

struct ListItemData {
    virtual ~ListItemData() = default;
};

} // namespace sitework
