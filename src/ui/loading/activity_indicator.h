/// The small spinner near the lower left corner of the screen while the game loads, drawn above everything else.
/// Each showing makes a fresh one; hiding destroys it.
#pragma once

namespace sitework {

class ActivityIndicator {
public:
    static constexpr const char* kPrefab = "ui/loading/activity_indicator";

    /// A second call while shown does nothing.
    static void Show();
    /// Nothing happens while hidden.
    static void Hide();
    static bool IsShown();
};

} // namespace sitework
