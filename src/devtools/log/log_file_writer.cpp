// Keeps every line of the game's log: in memory for the log panel, and in a file in the player's folder beside the file
// of the previous run.
#include "devtools/log/log_file_writer.h"

#include "engine_api/system/application.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace sitework {
namespace {

// Turns log messages into LogEntry records and passes them to readers. Messages come in through
// the sink's callback or through Log and LogWithStack, and these paths meet in Add, which joins
// repeats, writes the file and limits what stays in memory. One mutex guards the entries and the
// revision once the sink is running, so entries are built before the lock is taken and readers get
// copies or finished text.
constexpr std::string_view kTypeSeparator = " ";
constexpr std::string_view kTimeSeparator = "  ";
constexpr std::string_view kLineSeparator = "\n";
constexpr std::string_view kNoErrors = "No errors were logged.\n";

/// Since the log started: lines come from any thread, and some before the engine runs.
std::string TimeText() {
    // Set by the first call, which therefore counts as time zero; C++ makes this initialisation
    // safe between threads.
    static const auto start = std::chrono::steady_clock::now();
    const auto total = static_cast<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    // 3,723,004 ms gives 01:02:03.004. Hours are not wrapped, so a long run simply shows more of
    // them.
    return fmt::format("{:02}:{:02}:{:02}.{:03}", total / 3'600'000, total / 60'000 % 60, total / 1000 % 60,
                       total % 1000);
}

} // namespace

std::string_view LogEntry::TypeName(LogType type) {
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Info: return "Info";
    case LogType::Exception: return "Exception";
    }
    // Reached only for a value outside the enumerators above.
    return "Info";
}

std::string LogEntry::ToString() const {
    std::string text =
        fmt::format("{}{}{}{}{}{}", TypeName(type), kTypeSeparator, time, kTimeSeparator, message, kLineSeparator);
    for (const StackFrameInfo& frame : frames) {
        text += frame.ToString();
        text += kLineSeparator;
    }
    return text;
}

LogFileWriter::LogFileWriter(std::filesystem::path folder) {
    std::error_code error;
    const std::filesystem::path current = folder / kFileName;
    const std::filesystem::path previous = folder / kPreviousFileName;
    // The error_code overloads keep a failed step from throwing, so the log still starts. The
    // older copy is removed first because copy_file refuses an existing target, and the current
    // file is removed because the append mode below would otherwise continue the last run's text.
    if (std::filesystem::exists(current, error)) {
        std::filesystem::remove(previous, error);
        std::filesystem::copy_file(current, previous, error);
        std::filesystem::remove(current, error);
    }
    std::filesystem::create_directories(folder, error);
    file.open(current, std::ios::app | std::ios::binary);
    if (!file.is_open()) {
        // The log goes on in memory; the panel says why the file is missing.
        LogEntry entry;
        entry.time = TimeText();
        entry.type = LogType::Warning;
        entry.message =
            fmt::format("The log cannot be written to {}; it is kept in memory only", current.generic_string());
        entries.push_back(std::move(entry));
        revision = 1;
    }
    // Comes last: from here on messages can arrive, and they need the file and entries in place.
    sink = std::make_unique<LogSink>([this](LogType type, std::string_view message) { OnLogMessage(type, message); });
}

LogFileWriter::~LogFileWriter() {
    // The callback uses this object, so the sink goes before the other members are destroyed.
    sink.reset();
}

LogFileWriter& LogFileWriter::Instance() {
    static LogFileWriter writer(Application::PersistentDataPath());
    return writer;
}

LogType LogFileWriter::LogTypeFromFlags(std::int32_t flags) {
    // Tested first, so flags that match both masks count as an error.
    if (HasFlag(flags, 0x300953)) {
        return LogType::Error;
    }
    return HasFlag(flags, 0x1280) ? LogType::Warning : LogType::Info;
}

std::vector<StackFrameInfo> LogFileWriter::ParseStackTrace(std::string_view text) {
    std::vector<StackFrameInfo> frames;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) {
            continue;
        }
        StackFrameInfo frame;
        const std::size_t open = line.find('(');
        const std::size_t close = open == std::string_view::npos ? open : line.find(')', open);
        const std::string_view name = line.substr(0, open);
        const std::size_t method = name.rfind("::");
        // Without the check for 0, method - 1 would wrap round and search the whole name again.
        const std::size_t type =
            method == std::string_view::npos || method == 0 ? std::string_view::npos : name.rfind("::", method - 1);
        // A line without parentheses or with fewer than two "::", such as "main()", ends the
        // parsing; the frames read so far are kept, followed by one that shows the text.
        if (close == std::string_view::npos || type == std::string_view::npos) {
            StackFrameInfo failed;
            failed.typeName = "(cannot read the frame: " + std::string(line) + ")";
            frames.push_back(std::move(failed));
            break;
        }
        frame.nameSpace = std::string(name.substr(0, type));
        frame.typeName = std::string(name.substr(type + 2, method - type - 2));
        frame.methodName = std::string(name.substr(method + 2));
        frame.parameters = std::string(line.substr(open + 1, close - open - 1));
        std::string_view rest = line.substr(close + 1);
        while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
        frame.line = 0;
        if (rest.starts_with("(at ")) {
            rest.remove_prefix(4);
            // The last colon is the one before the line number; an earlier one, as in "C:/",
            // belongs to the path.
            const std::size_t colon = rest.rfind(':');
            frame.filePath = std::string(rest.substr(0, colon));
            if (colon != std::string_view::npos && rest.ends_with(')')) {
                const std::string number(rest.substr(colon + 1, rest.size() - colon - 2));
                frame.line = std::atoi(number.c_str());
            }
        } else {
            frame.filePath = std::string(rest);
        }
        frame.relativePath = frame.filePath;
        frames.push_back(std::move(frame));
    }
    return frames;
}

void LogFileWriter::OnLogMessage(LogType type, std::string_view message) {
    std::string text(message);
    const bool failure = type == LogType::Error || type == LogType::Assert || type == LogType::Exception;
    // The trace becomes part of the message, which Add compares, so in debug builds equal errors
    // with different traces stay separate entries.
    if (failure && Application::IsDebugBuild()) {
        text += kLineSeparator;
        text += StackTraceUtil::CaptureText();
    }
    LogWithStack(std::move(text), type);
}

void LogFileWriter::Log(std::string message, LogType type) {
    LogEntry entry;
    entry.time = TimeText();
    entry.type = type;
    entry.message = std::move(message);
    Add(std::move(entry));
}

void LogFileWriter::LogWithStack(std::string message, LogType type) {
    LogEntry entry;
    entry.time = TimeText();
    entry.type = type;
    entry.message = std::move(message);
    entry.frames = StackTraceUtil::CaptureFrames();
    entry.hasStack = true;
    Add(std::move(entry));
}

void LogFileWriter::Add(LogEntry entry) {
    const std::scoped_lock lock(mutex);
    // Raised for a repeat too, so that a reader watching the revision sees the new count.
    ++revision;
    if (!entries.empty()) {
        LogEntry& last = entries.back();
        // Only the newest entry is compared: A, A, B, A leaves three entries. Time and frames are
        // ignored, so a joined entry keeps those of its first message, and the repeat adds nothing
        // to the file.
        if (last.message == entry.message && last.hasStack == entry.hasStack && last.type == entry.type) {
            ++last.repeatCount;
            return;
        }
    }
    if (file.is_open()) {
        file << entry.ToString() << '\n';
        // Hands each entry to the system at once, so that it is not lost in the stream's buffer if
        // the game crashes.
        file.flush();
    }
    entries.push_back(std::move(entry));
    if (entries.size() > kMaxEntries) {
        // Drops the oldest entries from memory only; the file keeps them.
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(entries.size() - kMaxEntries));
    }
}

std::vector<LogEntry> LogFileWriter::Entries() const {
    const std::scoped_lock lock(mutex);
    return entries;
}

std::size_t LogFileWriter::EntryCount() const {
    const std::scoped_lock lock(mutex);
    return entries.size();
}

std::uint64_t LogFileWriter::Revision() const {
    const std::scoped_lock lock(mutex);
    return revision;
}

std::string LogFileWriter::GetLogBytes() const {
    const std::scoped_lock lock(mutex);
    std::string bytes;
    for (const LogEntry& entry : entries) {
        bytes += entry.ToString();
    }
    return bytes;
}

std::string LogFileWriter::GetErrorBytes(int maximum) const {
    const std::scoped_lock lock(mutex);
    std::string bytes;
    int taken = 0;
    // Oldest first, and a joined entry counts once towards the maximum however often it was
    // repeated.
    for (const LogEntry& entry : entries) {
        if (taken >= maximum) {
            break;
        }
        if (entry.type == LogType::Error || entry.type == LogType::Exception) {
            bytes += entry.ToString();
            ++taken;
        }
    }
    return taken == 0 ? std::string(kNoErrors) : bytes;
}

void LogFileWriter::Clear() {
    const std::scoped_lock lock(mutex);
    // The file is untouched. The next message starts a new entry even if it equals the last one
    // cleared.
    entries.clear();
}

} // namespace sitework
