/// App events for the social network's reach figures: a name and an optional value. They go to the game's analytics
/// sink as design events, and a line to the log, only while analytics is switched on (`AnalyticsEvents::Enabled`).
#pragma once

#include <optional>
#include <string_view>

namespace sitework {

class SocialSdkEvents {
public:
    static void LogAppEvent(std::string_view name, std::optional<float> value = std::nullopt);
};

} // namespace sitework
