// The screen resolution levels that keep the frame rate on slower devices: the level that matches the device, and up to
// three steps below it, each a width with the height of the device's aspect ratio.
#include "camera_input/camera/resolution_scaler.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/system/screen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sitework {

void ResolutionLevel::DescribeFields(FieldTable<ResolutionLevel>& fields) {
    fields.Add("name", &ResolutionLevel::name);
    fields.Add("width", &ResolutionLevel::width);
}

void ResolutionScaler::DescribeFields(FieldTable<ResolutionScaler>& fields) {
    fields.Add("levels", &ResolutionScaler::levels);
}

void ResolutionScaler::Init() {
    nativeHeight = Screen::Height();
    nativeWidth = Screen::Width();
    FindDefaultLevel();
    currentLevel = defaultLevel;
}

void ResolutionScaler::FindDefaultLevel() {
    const int width = Screen::Width();
    aspect = static_cast<double>(Screen::Height()) / width;
    defaultLevel = 0;
    int best = std::numeric_limits<int>::max();
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const int d = width - levels[static_cast<std::size_t>(i)].width;
        if (d < best && d >= 0) {
            defaultLevel = i;
            best = d;
        }
    }
}

std::pair<int, int> ResolutionScaler::GetLevelSize(int level) const {
    const int width = levels.at(static_cast<std::size_t>(level)).width;
    // Halves go to the even neighbour, as the default rounding mode does.
    return {width, static_cast<int>(std::nearbyint(width * aspect))};
}

void ResolutionScaler::ApplyLevel(int index) {
    const ResolutionLevel& level = levels.at(static_cast<std::size_t>(index));
    const auto [width, height] = index == defaultLevel ? std::pair{nativeWidth, nativeHeight} : GetLevelSize(index);
    Log::Info("resolution level {}: {} x {}", level.name, width, height);
    if (width == Screen::Width() && height == Screen::Height()) {
        return;
    }
    Screen::SetResolution(width, height);
}

void ResolutionScaler::StepUp() {
    currentLevel = std::min(currentLevel + 1, static_cast<int>(levels.size()) - 1);
    ApplyLevel(currentLevel);
}

void ResolutionScaler::StepDown() {
    currentLevel = std::max(currentLevel - 1, 0);
    ApplyLevel(currentLevel);
}

void ResolutionScaler::ApplyBelowDefault(int steps) {
    if (defaultLevel == -1) {
        FindDefaultLevel();
    }
    ApplyBelowDefaultKnown(steps);
}

void ResolutionScaler::ApplyBelowDefaultKnown(int steps) {
    const int index = std::max(defaultLevel - steps, 0);
    ApplyLevel(index);
    currentLevel = index;
}

void ResolutionScaler::FollowNativeSize(int steps) {
    Init();
    ApplyBelowDefaultKnown(steps);
}

} // namespace sitework
