/// Layout for code that cannot wait for the end of the frame.
#pragma once

namespace sitework {

class RectTransform;

class LayoutRebuilder {
public:
    /// Lays out the rectangle and all that is active below it.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

} // namespace sitework
