// The engine's log.
#include "engine_api/system/log.h"

#include "engine_api/objects/object.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace sitework {
namespace {

// Sends messages to stderr and to the registered sinks, and counts the serious ones. One shared
// state, made on first use, holds the sinks, the count and the verbose flag. Sinks enter and leave
// the list under the same mutex that a write holds while it calls them, so a sink on another
// thread cannot be destroyed halfway through a write.
struct LogState {
    std::recursive_mutex mutex; // a sink may log
    std::vector<LogSink*> sinks;
    std::atomic<int> errorCount = 0;
    std::atomic<bool> verbose = false;
};

LogState& State() {
    static LogState state;
    return state;
}

std::string_view Label(LogType type) {
    switch (type) {
    case LogType::Error: return "error";
    case LogType::Assert: return "assertion";
    case LogType::Warning: return "warning";
    case LogType::Info: return "info";
    case LogType::Exception: return "exception";
    }
    return "";
}

} // namespace

void Log::Write(LogType type, std::string message, const Object* context) {
    if (context) {
        message += fmt::format(" (in {})", context->Describe());
    }
    LogState& state = State();
    // Errors, assertions and exceptions count. The counter is atomic, so it needs no lock.
    if (type != LogType::Info && type != LogType::Warning) {
        ++state.errorCount;
    }
    const std::scoped_lock lock(state.mutex);
    // Verbosity affects stderr alone; the sinks below receive quiet info messages as well.
    if (type != LogType::Info || state.verbose) {
        std::fputs(fmt::format("{}: {}\n", Label(type), message).c_str(), stderr);
    }
    // Goes by index because a receiver may register another sink, and the vector's growth would
    // invalidate iterators.
    for (std::size_t i = 0; i < state.sinks.size(); ++i) {
        state.sinks[i]->receiver(type, message);
    }
}

void Log::CurrentException(const Object* context) {
    try {
        // Rethrows the exception being handled to learn its type, so this must be called from
        // within a catch block; elsewhere a bare throw ends the program.
        throw;
    } catch (const std::exception& exception) {
        Write(LogType::Exception, exception.what(), context);
    } catch (...) {
        Write(LogType::Exception, "unknown exception", context);
    }
}

int Log::ErrorCount() {
    return State().errorCount;
}

void Log::SetVerbose(bool verbose) {
    State().verbose = verbose;
}

LogSink::LogSink(Receiver receiver) : receiver(std::move(receiver)) {
    const std::scoped_lock lock(State().mutex);
    State().sinks.push_back(this);
}

LogSink::~LogSink() {
    const std::scoped_lock lock(State().mutex);
    std::erase(State().sinks, this);
}

} // namespace sitework
