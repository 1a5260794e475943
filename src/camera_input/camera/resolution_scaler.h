/// The screen resolution levels that keep the frame rate on slower devices: the level that matches the device, and
/// up to three steps below it, each a width with the height of the device's aspect ratio.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;

struct ResolutionLevel {
    /// A short label for the log.
    std::string name;
    int width = 0;

    static void DescribeFields(FieldTable<ResolutionLevel>& fields);
};

class ResolutionScaler {
public:
    /// The lowest level lies this many steps below the device's.
    static constexpr int kMaxStepsBelow = 3;

    /// Takes the native size and finds the device's level; it is the level in use.
    void Init();
    /// The widest level not wider than the screen; level 0 when every level is wider.
    void FindDefaultLevel();
    std::pair<int, int> GetLevelSize(int level) const;
    /// Switches the screen to the level; the device's level is the exact native size. Nothing when already there.
    void ApplyLevel(int index);
    void StepUp();
    void StepDown();
    bool CanStepUp() const { return currentLevel < defaultLevel; }
    bool CanStepDown() const { return currentLevel > 0 && currentLevel > defaultLevel - kMaxStepsBelow; }
    void ApplyBelowDefault(int steps);
    void ApplyBelowDefaultKnown(int steps);
    /// The window took another size, which is the native size from now on: finds the device's level for it again and
    /// draws the same steps below that.
    void FollowNativeSize(int steps);
    int GetNativeWidth() const { return nativeWidth; }
    int GetNativeHeight() const { return nativeHeight; }
    int GetDefaultLevel() const { return defaultLevel; }
    int GetCurrentLevel() const { return currentLevel; }

    /// Ascending by width.
    std::vector<ResolutionLevel> levels;

    static void DescribeFields(FieldTable<ResolutionScaler>& fields);

private:
    int defaultLevel = -1;
    int currentLevel = 0;
    double aspect = 0;
    int nativeWidth = 0;
    int nativeHeight = 0;
};

} // namespace sitework
