/// The crash reports that the game leaves behind: when the game ends on an exception that nothing caught, what it
/// says is written to `<data folder>/crashes/` before the program stops. The next run offers the newest one to be
/// sent (`CrashReportSender`), and a report that was sent is removed.
#pragma once

#include "engine_api/system/date_time.h"

#include <filesystem>
#include <optional>
#include <string>

namespace sitework {

struct CrashReport {
    DateTime time;
    std::string text;
    std::filesystem::path file;
};

class CrashReports {
public:
    static std::filesystem::path Folder();
    /// Writes a report of the exception that ends the program, then ends it as it would have. Once per process.
    static void InstallHandler();
    /// Writes a report now; the file's path.
    static std::filesystem::path Write(std::string_view text);
    /// The newest report; none when none is stored.
    static std::optional<CrashReport> Last();
    /// The newest report goes; nothing happens when none is stored.
    static void RemoveLast();
};

} // namespace sitework
