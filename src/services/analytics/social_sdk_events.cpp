// App events for the social network's reach figures, through the game's analytics sink.
#include "services/analytics/social_sdk_events.h"

#include "engine_api/system/log.h"
#include "services/analytics/analytics_events.h"

namespace sitework {

void SocialSdkEvents::LogAppEvent(std::string_view name, std::optional<float> value) {
    if (!AnalyticsEvents::Enabled()) {
        return;
    }
    AnalyticsEvents::Sink().AddDesignEvent(name, value);
    if (value) {
        Log::Info("app event {} logged with the value {}", name, *value);
    } else {
        Log::Info("app event {} logged", name);
    }
}

} // namespace sitework
