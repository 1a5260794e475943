/// What the popup manager asks of the HUD's selection windows: whether one is open, in which mode, and to close.
#pragma once

#include <cstdint>

namespace sitework {

class ISelectionWindow {
public:
    virtual bool IsOpen() const = 0;
    virtual std::int32_t Mode() const = 0;
    /// The window's own answer to being closed.
    virtual bool Close() = 0;

protected:
    ~ISelectionWindow() = default;
};

} // namespace sitework
