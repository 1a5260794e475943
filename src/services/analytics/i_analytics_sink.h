/// Where analytics events go: the one interface between the game's reports and whatever records or sends them.
#pragma once

#include <optional>
#include <string_view>

namespace sitework {

enum class AnalyticsFlow {
    /// Money or points coming in.
    Source = 1,
    /// Going out.
    Sink = 2,
};

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;

    /// An event with no value and one with the value 0 are different events.
    virtual void AddDesignEvent(std::string_view eventId, std::optional<float> value) = 0;
    virtual void AddResourceEvent(AnalyticsFlow flow, std::string_view currency, float amount,
                                  std::string_view itemType, std::string_view itemId) = 0;
};

} // namespace sitework
