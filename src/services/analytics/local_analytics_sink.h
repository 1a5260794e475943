/// The analytics events of this machine, appended one JSON line each to a file in the data folder. Nothing is sent
/// anywhere: the file stays on the machine.
#pragma once

#include "services/analytics/i_analytics_sink.h"

#include <filesystem>

namespace sitework {

class LocalAnalyticsSink final : public IAnalyticsSink {
public:
    explicit LocalAnalyticsSink(std::filesystem::path file) : file(std::move(file)) {}

    void AddDesignEvent(std::string_view eventId, std::optional<float> value) override;
    void AddResourceEvent(AnalyticsFlow flow, std::string_view currency, float amount, std::string_view itemType,
                          std::string_view itemId) override;

    const std::filesystem::path& File() const { return file; }

private:
    void Append(const std::string& line);

    std::filesystem::path file;
    /// One warning, not one for every event, when the file cannot be written.
    bool warned = false;
};

} // namespace sitework
