// The crash reports that the game leaves behind: when the game ends on an exception that nothing caught, what it says
// is written to `<data folder>/crashes/` before the program stops.
#include "services/reports/crash_reports.h"

#include "engine_api/system/application.h"
#include "foundation/io/whole_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <vector>

namespace sitework {

namespace {

/// The folder, found once the handler is installed, so that a crash needs nothing of the engine.
std::filesystem::path& HandlerFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path WriteInto(const std::filesystem::path& folder, std::string_view text) {
    const std::string stamp = DateTime::Now().ToString("%Y%m%d-%H%M%S");
    const std::filesystem::path file = FirstFreePath(folder, fmt::format("crash-{}", stamp), ".txt");
    WriteFileAtomically(file, AsBytes(text));
    return file;
}

void OnTerminate() {
    std::string text = "The game stopped on an error that nothing handled.";
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            text += fmt::format("\n{}", error.what());
        } catch (...) {
            text += "\n(not a standard exception)";
        }
    }
    try {
        WriteInto(HandlerFolder(), text);
    } catch (...) {
        // Nothing more can be done on the way out.
    }
    std::abort();
}

std::vector<std::filesystem::path> ReportFiles() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(CrashReports::Folder(), error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("crash-") && name.ends_with(".txt")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::filesystem::path CrashReports::Folder() {
    return Application::PersistentDataPath() / "crashes";
}

void CrashReports::InstallHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        HandlerFolder() = Folder();
        std::set_terminate(&OnTerminate);
    });
}

std::filesystem::path CrashReports::Write(std::string_view text) {
    return WriteInto(Folder(), text);
}

std::optional<CrashReport> CrashReports::Last() {
    const std::vector<std::filesystem::path> files = ReportFiles();
    if (files.empty()) {
        return std::nullopt;
    }
    const Bytes bytes = ReadFile(files.back());
    std::error_code error;
    const auto written = std::filesystem::last_write_time(files.back(), error);
    return CrashReport{error ? DateTime() : DateTime::FromFileTime(written), std::string(bytes.begin(), bytes.end()),
                       files.back()};
}

void CrashReports::RemoveLast() {
    const std::vector<std::filesystem::path> files = ReportFiles();
    if (!files.empty()) {
        std::error_code error;
        std::filesystem::remove(files.back(), error);
    }
}

} // namespace sitework
