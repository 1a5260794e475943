/// The analytics events of this machine, appended one JSON line each to a file in the data folder. Nothing is sent
/// anywhere: the file stays on the machine. A file that has grown to its most bytes becomes the previous one, in
/// place of the one before, so that years of play keep no more than two files' worth.
#pragma once

#include "services/analytics/i_analytics_sink.h"

#include <cstdint>
#include <filesystem>

namespace sitework {

class LocalAnalyticsSink final : public IAnalyticsSink {
public:
    static constexpr std::uintmax_t kMostBytes = 1024 * 1024;

    explicit LocalAnalyticsSink(std::filesystem::path file, std::uintmax_t mostBytes = kMostBytes)
        : file(std::move(file)), mostBytes(mostBytes) {}

    void AddDesignEvent(std::string_view eventId, std::optional<float> value) override;
    void AddResourceEvent(AnalyticsFlow flow, std::string_view currency, float amount, std::string_view itemType,
                          std::string_view itemId) override;

    const std::filesystem::path& File() const { return file; }
    /// Beside the file: "events-previous.jsonl" for "events.jsonl".
    std::filesystem::path PreviousFile() const;

private:
    void Append(const std::string& line);

    std::filesystem::path file;
    std::uintmax_t mostBytes;
    /// One warning, not one for every event, when the file cannot be written.
    bool warned = false;
};

} // namespace sitework
