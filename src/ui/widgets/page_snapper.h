/// What a scrolling list tells the page snapper that may ride on it: when a drag that the list handles starts and
/// ends, so that the snapper leaves the content alone meanwhile.
#pragma once

namespace sitework {

class IPageSnapper {
public:
    virtual void InitializeSnapper() = 0;
    virtual void SetDragging(bool dragging) = 0;

protected:
    ~IPageSnapper() = default;
};

} // namespace sitework
