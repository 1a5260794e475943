/// An analytics sink for tests that keeps each event as one line: "design Level:3 = 0",
/// "resource 2 Money 500 Machine Tipper".
#pragma once

#include "services/analytics/i_analytics_sink.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitework::test {

class RecordingAnalyticsSink final : public IAnalyticsSink {
public:
    void AddDesignEvent(std::string_view id, std::optional<float> value) override {
        events.push_back(value ? fmt::format("design {} = {}", id, *value) : fmt::format("design {}", id));
    }
    void AddResourceEvent(AnalyticsFlow flow, std::string_view currency, float amount, std::string_view itemType,
                          std::string_view itemId) override {
        events.push_back(
            fmt::format("resource {} {} {} {} {}", static_cast<int>(flow), currency, amount, itemType, itemId));
    }
    std::vector<std::string> events;
};

} // namespace sitework::test
