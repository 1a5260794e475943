// Where a log entry comes from: the call stack, as records of its frames or as one text, one line a frame.
#include "devtools/log/stack_trace.h"

#include "engine_api/system/application.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>

#if defined(SITEWORK_HAS_BACKTRACE) && __has_include(<backtrace.h>)
#include <backtrace.h>
// The rest of the file tests this one macro, set only when the build asks for line tables and the
// library's header is there. Without it, frames come from `backtrace` and `dladdr` and carry
// function names alone.
#define SITEWORK_SOURCE_LINES 1
#endif

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace sitework {
namespace {

constexpr std::string_view kMemberSeparator = "::";
constexpr std::string_view kListSeparator = ", ";
constexpr std::string_view kFileMarker = " (at ";
constexpr std::string_view kLineSeparator = ":";
// The log's own frames: its types, its namespace and the capturing calls.
constexpr std::string_view kSkippedTypePrefix = "LogFileWriter";
// Compared as a prefix of the namespace, so nested ones such as "std::chrono" match as well.
constexpr std::string_view kSkippedNamespacePrefix = "std";
constexpr std::string_view kSkippedMethodPrefix = "Capture";
constexpr std::string_view kSkippedType = "StackTraceUtil";
constexpr std::string_view kSkippedNamespace = "sitework";
// This is how the demangler spells an unnamed namespace; `SplitName` steps over it whole, as its
// bracket would otherwise pass for the start of the parameters.
constexpr std::string_view kAnonymousNamespace = "(anonymous namespace)";

// Empty means that `ProjectRoot` answers with the folder it worked out itself. Being a local
// static, it is made on first use, whatever the order in which other statics start.
std::optional<std::string>& RootOverride() {
    static std::optional<std::string> root;
    return root;
}

// `name` must not be null, which the callers check first. A name that does not demangle, such as a
// plain C function's, comes back unchanged.
std::string Demangle(const char* name) {
    int status = 0;
    // The demangler allocates its result with `malloc`, so it has to go back through `free`, not
    // `delete`.
    std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

/// Splits at the top level only: templates and nested brackets keep their separators.
std::vector<std::string> SplitTopLevel(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    int nesting = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<' || c == '(' || c == '[') {
            ++nesting;
        } else if (c == '>' || c == ')' || c == ']') {
            --nesting;
        } else if (nesting == 0 && text.substr(i).starts_with(separator)) {
            parts.emplace_back(text.substr(start, i - start));
            // Stops on the separator's last character, as the loop's own step then moves to the
            // first character of the next part.
            i += separator.size() - 1;
            start = i + 1;
        }
    }
    // An empty rest adds no part, so the arguments of "Stop()" give an empty list rather than one
    // empty parameter. With ", " as separator, "int, std::map<int, float>" gives two parts, as the
    // second comma lies inside the angle brackets.
    if (start < text.size()) {
        parts.emplace_back(text.substr(start));
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        joined += (i ? std::string(separator) : std::string()) + parts[i];
    }
    return joined;
}

} // namespace

std::string StackFrameInfo::ToString() const {
    return fmt::format("{}{}{}{}{}({}){}{}{}{}", nameSpace, kMemberSeparator, typeName, kMemberSeparator, methodName,
                       parameters, kFileMarker, filePath, kLineSeparator, line);
}

// The result ends with a slash, so cutting it off a path leaves no slash in front. A data path of
// "/work/game/build/data" gives "/work/game/"; without a "/build/" in it, the data path itself
// becomes the root. The override is looked at on each call, the worked-out folder only once.
const std::string& StackTraceUtil::ProjectRoot() {
    static const std::string root = [] {
        // The data folder lies in the build folder beside the sources' own folder.
        std::string data = Application::DataPath().generic_string();
        const std::size_t build = data.find("/build/");
        return build == std::string::npos ? data + "/" : data.substr(0, build + 1);
    }();
    return RootOverride() ? *RootOverride() : root;
}

// An empty `root` takes the override away, so an empty root cannot be set. The reference that
// `ProjectRoot` returned for an override must not be used after that.
void StackTraceUtil::SetProjectRootForTests(std::string root) {
    if (root.empty()) {
        RootOverride().reset();
    } else {
        RootOverride() = std::move(root);
    }
}

#ifdef SITEWORK_SOURCE_LINES
namespace {

constexpr std::size_t kMostFrames = 64;

/// The reader of the program's own line tables, made on first use and kept (the library frees none).
backtrace_state* SourceLines() {
    // A program without line tables only loses the files and lines; nothing is logged from inside the log.
    static backtrace_state* const state = backtrace_create_state(nullptr, 1, [](void*, const char*, int) {}, nullptr);
    return state;
}

/// The symbol's whole name, with its namespaces, types and parameters; the line tables hold only the short name.
std::string FunctionAt(std::uintptr_t pc, const char* function) {
    // The callback runs before `backtrace_syminfo` returns, so it can write straight into this
    // local. It stays null when no symbol is found, and the next source is tried.
    const char* symbol = nullptr;
    backtrace_syminfo(
        SourceLines(), pc,
        [](void* data, std::uintptr_t, const char* name, std::uintptr_t, std::uintptr_t) {
            *static_cast<const char**>(data) = name;
        },
        [](void*, const char*, int) {}, &symbol);
    if (symbol != nullptr) {
        return Demangle(symbol);
    }
    // The dynamic symbol table comes second, and the short name from the line tables only last:
    // `SplitName` needs the type in front of the method, which a short name lacks.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(pc), &info) && info.dli_sname) {
        return Demangle(info.dli_sname);
    }
    return function != nullptr ? Demangle(function) : std::string();
}

} // namespace
#endif

// `skip` counts the callers to leave out beyond this call itself. `Capture(1)` from
// `CaptureFrames` therefore begins at the function that called `CaptureFrames`.
std::vector<RawStackFrame> StackTraceUtil::Capture(int skip) {
#ifdef SITEWORK_SOURCE_LINES
    std::vector<RawStackFrame> frames;
    backtrace_full(
        SourceLines(), 1 + skip,
        [](void* data, std::uintptr_t pc, const char* file, int line, const char* function) {
            auto& found = *static_cast<std::vector<RawStackFrame>*>(data);
            RawStackFrame frame;
            frame.function = FunctionAt(pc, function);
            if (file != nullptr) {
                frame.file = file;
                frame.line = line;
            }
            found.push_back(std::move(frame));
            // A result other than zero ends the walk. The frame is already added by then, so a
            // trace holds at most 64 frames.
            return found.size() >= kMostFrames ? 1 : 0;
        },
        [](void*, const char*, int) {}, &frames);
    return frames;
#else
    // The 64 addresses include the skipped ones, so a deep stack gives 63 frames at most here, and
    // fewer with a higher `skip`.
    std::array<void*, 64> addresses{};
    const int count = backtrace(addresses.data(), static_cast<int>(addresses.size()));
    std::vector<RawStackFrame> frames;
    for (int i = 1 + skip; i < count; ++i) {
        RawStackFrame frame;
        Dl_info info{};
        if (dladdr(addresses[static_cast<std::size_t>(i)], &info) && info.dli_sname) {
            frame.function = Demangle(info.dli_sname);
        }
        // An unknown function still adds a frame, with an empty name; `SplitName` finds that
        // invalid and both readers pass over it.
        frames.push_back(std::move(frame));
    }
    return frames;
#endif
}

bool StackTraceUtil::ReadsSourceLines() {
#ifdef SITEWORK_SOURCE_LINES
    return true;
#else
    return false;
#endif
}

std::vector<StackFrameInfo> StackTraceUtil::CaptureFrames() {
    // The 1 leaves this method out of its own trace; `CaptureText` does the same.
    return ParseFrames(Capture(1));
}

std::string StackTraceUtil::CaptureText() {
    return FormatTrace(Capture(1));
}

// Reads a demangled name from both ends of its bracket. "sitework::Crane::Lift(int, float)" opens
// at index 21: the text inside gives "int" and "float", the text before it gives method "Lift",
// type "Crane" and namespace "sitework". `valid` turns true only at the end, so callers must test
// it before using the other fields.
StackTraceUtil::Split StackTraceUtil::SplitName(const std::string& function) {
    Split split;
    // The parameter list opens at the first bracket outside template arguments and after any `operator()`.
    std::size_t open = std::string::npos;
    int angles = 0;
    for (std::size_t i = 0; i < function.size() && open == std::string::npos; ++i) {
        const char c = function[i];
        // A name in an unnamed namespace carries its brackets in the name, not as a parameter list.
        if (std::string_view(function).substr(i).starts_with(kAnonymousNamespace)) {
            i += kAnonymousNamespace.size() - 1;
            continue;
        }
        if (c == '<') {
            ++angles;
        } else if (c == '>') {
            --angles;
        } else if (c == '(' && angles == 0) {
            // In "Job::operator()(int)" the first pair of brackets belongs to the name; stepping
            // over it lets the second one open the parameters.
            const bool callOperator = std::string_view(function).substr(0, i).ends_with("operator") &&
                                      i + 1 < function.size() && function[i + 1] == ')';
            if (callOperator) {
                ++i;
            } else {
                open = i;
            }
        }
    }
    if (function.empty() || open == std::string::npos) {
        return split;
    }
    // The last bracket is the one wanted, as parameters can hold brackets themselves; whatever
    // follows it, such as " const", is dropped.
    const std::size_t close = function.rfind(')');
    const std::string arguments = function.substr(open + 1, close > open ? close - open - 1 : 0);
    for (const std::string& parameter : SplitTopLevel(arguments, kListSeparator)) {
        // "Run(void)" and "Run()" both end up with no parameters.
        if (parameter != "void") {
            split.parameters.push_back(parameter);
        }
    }
    std::vector<std::string> names = SplitTopLevel(std::string_view(function).substr(0, open), kMemberSeparator);
    if (names.size() < 2) {
        return split; // a free function: no type to name
    }
    split.methodName = names.back();
    names.pop_back();
    split.typeName = names.back();
    names.pop_back();
    split.nameSpace = Join(names, kMemberSeparator);
    split.valid = true;
    return split;
}

// The method test looks at the name alone, whatever the type. Only `ParseFrames` asks this;
// `FormatTrace` keeps such frames.
bool StackTraceUtil::IsMachinery(const Split& split) {
    return split.nameSpace.starts_with(kSkippedNamespacePrefix) || split.typeName == kSkippedType ||
           split.methodName.starts_with(kSkippedMethodPrefix);
}

std::vector<StackFrameInfo> StackTraceUtil::ParseFrames(const std::vector<RawStackFrame>& trace) {
    const std::string& root = ProjectRoot();
    std::vector<StackFrameInfo> frames;
    for (const RawStackFrame& raw : trace) {
        const Split split = SplitName(raw.function);
        if (!split.valid || split.typeName.starts_with(kSkippedTypePrefix)) {
            continue;
        }
        // Without line tables no frame has a file, so the result is then empty; `FormatTrace`
        // still gives text for the same trace.
        if (IsMachinery(split) || raw.file.empty()) {
            continue;
        }
        StackFrameInfo info;
        info.nameSpace = split.nameSpace;
        info.typeName = split.typeName;
        info.methodName = split.methodName;
        info.parameters = Join(split.parameters, kListSeparator);
        info.filePath = raw.file;
        // With the root "/work/game/", "/work/game/src/crane.cpp" is shown as "src/crane.cpp"; a
        // file elsewhere keeps its whole path.
        info.relativePath = !root.empty() && raw.file.starts_with(root) ? raw.file.substr(root.size()) : raw.file;
        info.line = raw.line;
        if (!info.typeName.empty()) {
            frames.push_back(std::move(info));
        }
    }
    return frames;
}

// Writes lines such as "sitework::Crane::Lift(int, float) (at src/crane.cpp:42)", each ended by a
// line break, the last one too. An empty trace gives an empty text.
std::string StackTraceUtil::FormatTrace(const std::vector<RawStackFrame>& trace) {
    const std::string& root = ProjectRoot();
    std::string text;
    text.reserve(255);
    for (const RawStackFrame& raw : trace) {
        const Split split = SplitName(raw.function);
        if (!split.valid || split.typeName.starts_with(kSkippedTypePrefix)) {
            continue;
        }
        if (!split.nameSpace.empty()) {
            text += split.nameSpace;
            text += kMemberSeparator;
        }
        text += fmt::format("{}{}{}({})", split.typeName, kMemberSeparator, split.methodName,
                            Join(split.parameters, kListSeparator));
        // This class's own frames keep their line but show no location.
        if (!raw.file.empty() && !(split.typeName == kSkippedType && split.nameSpace == kSkippedNamespace)) {
            const std::string shown =
                !root.empty() && raw.file.starts_with(root) ? raw.file.substr(root.size()) : raw.file;
            text += fmt::format("{}{}{}{})", kFileMarker, shown, kLineSeparator, raw.line);
        }
        text += '\n';
    }
    return text;
}

} // namespace sitework
