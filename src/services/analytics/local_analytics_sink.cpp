// The analytics events of this machine, appended one JSON line each to a file in the data folder.
#include "services/analytics/local_analytics_sink.h"

#include "data/json/json_text.h"
#include "engine_api/system/log.h"

#include <fmt/format.h>

#include <fstream>

namespace sitework {

// Turns each analytics event into one JSON line and appends it to a size-capped file. Both event
// methods build the whole line and pass it to `Append`, which makes the folder, moves a full file
// aside and writes. Texts go through `JsonText::Escape`, so a quote in an id cannot break the
// line.
void LocalAnalyticsSink::AddDesignEvent(std::string_view eventId, std::optional<float> value) {
    if (value) {
        Append(fmt::format(R"({{"design":"{}","value":{}}})", JsonText::Escape(eventId), *value));
    } else {
        Append(fmt::format(R"({{"design":"{}"}})", JsonText::Escape(eventId)));
    }
}

void LocalAnalyticsSink::AddResourceEvent(AnalyticsFlow flow, std::string_view currency, float amount,
                                          std::string_view itemType, std::string_view itemId) {
    Append(fmt::format(R"({{"resource":{},"currency":"{}","amount":{},"itemType":"{}","itemId":"{}"}})",
                       static_cast<int>(flow), JsonText::Escape(currency), amount, JsonText::Escape(itemType),
                       JsonText::Escape(itemId)));
}

std::filesystem::path LocalAnalyticsSink::PreviousFile() const {
    return file.parent_path() / (file.stem().string() + "-previous" + file.extension().string());
}

void LocalAnalyticsSink::Append(const std::string& line) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::error_code missing;
    const std::uintmax_t bytes = std::filesystem::file_size(file, missing);
    // The 1 counts the newline. With a limit of 1000, a file of 900 bytes still takes a line of 99
    // (1000 in all), while a line of 100 moves the file aside first. A file that does not exist
    // yet skips the check.
    if (!missing && bytes + line.size() + 1 > mostBytes) {
        std::filesystem::rename(file, PreviousFile(), ignored);
    }
    std::ofstream out(file, std::ios::app);
    out << line << '\n';
    if (!out && !warned) {
        warned = true;
        Log::Warning("analytics events cannot be written to {}", file.string());
    }
}

} // namespace sitework
