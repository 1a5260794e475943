/// What a row of the finance statement tells the dialog that shows it: which categories the player has opened, so
/// that they open again the next time.
#pragma once

#include <cstdint>

namespace sitework {

class IStatementRowsOwner {
public:
    virtual void SetRowExpanded(std::int32_t index, bool expanded) = 0;

protected:
    ~IStatementRowsOwner() = default;
};

} // namespace sitework
