/// A part whose texture scrolls, such as a conveyor belt, at a speed its owner sets.
#pragma once

namespace sitework {

class IScrollingPart {
public:
    /// Texture lengths a second; negative runs backwards.
    virtual void SetScrollSpeed(float speed) = 0;

protected:
    ~IScrollingPart() = default;
};

} // namespace sitework
