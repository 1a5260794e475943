/// The engine's log. Any thread may write to it; errors and caught exceptions are counted and fail a replay.
#pragma once

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>

namespace sitework {

class Object;

enum class LogType { Error = 0, Assert = 1, Warning = 2, Info = 3, Exception = 4 };

class Log {
public:
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogType::Info, fmt::vformat(format, fmt::make_format_args(args...)));
    }

    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogType::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
    }

    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogType::Error, fmt::vformat(format, fmt::make_format_args(args...)));
    }

    /// With a context, the line also says where in the hierarchy that object is.
    template <class... Args>
    static void Warning(const Object& context, fmt::format_string<Args...> format, Args&&... args) {
        Write(LogType::Warning, fmt::vformat(format, fmt::make_format_args(args...)), &context);
    }

    template <class... Args>
    static void Error(const Object& context, fmt::format_string<Args...> format, Args&&... args) {
        Write(LogType::Error, fmt::vformat(format, fmt::make_format_args(args...)), &context);
    }

    static void Write(LogType type, std::string message, const Object* context = nullptr);

    /// Logs the exception that is being handled. Only for use inside a catch block.
    static void CurrentException(const Object* context = nullptr);

    /// Errors, assertions and exceptions since the program started.
    static int ErrorCount();

    /// Whether information lines are printed. Sinks get them either way.
    static void SetVerbose(bool verbose);
};

/// Receives every log line for as long as it lives, on the thread that wrote the line.
class LogSink {
public:
    using Receiver = std::function<void(LogType type, std::string_view message)>;

    explicit LogSink(Receiver receiver);
    ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

private:
    friend class Log;
    Receiver receiver;
};

/// Runs game code so that a failure ends only this call: the exception is logged and play goes on.
template <class Function>
void RunGuarded(Function&& function, const Object* context = nullptr) noexcept {
    try {
        function();
    } catch (...) {
        Log::CurrentException(context);
    }
}

} // namespace sitework
