/// Keeps every line of the game's log: in memory for the log panel, and in a file in the player's folder beside the
/// file of the previous run.
#pragma once

#include "devtools/log/stack_trace.h"
#include "engine_api/system/log.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sitework {

struct LogEntry {
    std::string time; ///< "hh:mm:ss.mmm" since the start.
    LogType type = LogType::Info;
    std::string message;
    std::vector<StackFrameInfo> frames;
    int repeatCount = 1;
    bool hasStack = false;

    /// The type, the time, the message and a line for each frame.
    std::string ToString() const;
    static std::string_view TypeName(LogType type);
};

class LogFileWriter {
public:
    static constexpr std::string_view kFileName = "log.txt";
    static constexpr std::string_view kPreviousFileName = "log-previous.txt";
    /// The oldest entries go once there are this many, so that a long run keeps its memory.
    static constexpr std::size_t kMaxEntries = 5000;

    /// Starts keeping the log in `folder`: the file of the last run there becomes the previous one. A file that
    /// cannot be written leaves the entries in memory only, with a warning among them.
    explicit LogFileWriter(std::filesystem::path folder);
    ~LogFileWriter();
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;

    /// The writer of the game's own log, in the player's folder, started on first use.
    static LogFileWriter& Instance();

    void Log(std::string message, LogType type = LogType::Info);
    void LogWithStack(std::string message, LogType type = LogType::Info);

    /// A copy, as lines may come from other threads.
    std::vector<LogEntry> Entries() const;
    std::size_t EntryCount() const;
    /// Counts the entries added since the writer started, the dropped ones too: the log panel refreshes on it.
    std::uint64_t Revision() const;
    std::string GetLogBytes() const;
    /// The first errors and exceptions, at most `maximum`.
    std::string GetErrorBytes(int maximum) const;
    void Clear();
    bool IsWritingFile() const { return file.is_open(); }

    static bool HasFlag(std::int32_t value, std::int32_t mask) { return (value & mask) != 0; }
    static bool HasPositiveFlag(std::int32_t value, std::int32_t mask) { return (value & mask) > 0; }
    static LogType LogTypeFromFlags(std::int32_t flags);
    /// The frames of a trace in the form `StackTraceUtil::FormatTrace` writes; a line that does not read stops the
    /// parse with a frame that says why.
    static std::vector<StackFrameInfo> ParseStackTrace(std::string_view text);

private:
    void OnLogMessage(LogType type, std::string_view message);
    void Add(LogEntry entry);

    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
    std::uint64_t revision = 0;
    std::ofstream file;
    std::unique_ptr<LogSink> sink;
};

} // namespace sitework
