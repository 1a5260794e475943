/// Where a log entry comes from: the call stack, as records of its frames or as one text, one line a frame.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sitework {

struct StackFrameInfo {
    std::string nameSpace;
    std::string typeName;
    std::string methodName;
    std::string parameters;
    std::string filePath;
    /// The file below the project folder, or the whole path when it lies elsewhere.
    std::string relativePath;
    int line = -1;

    std::string ToString() const;
};

/// A frame as the platform gives it: a function's full name and, when known, its source.
struct RawStackFrame {
    std::string function; ///< "name::space::Type::Method(int, float)", or empty when unknown.
    std::string file;
    int line = 0;
};

class StackTraceUtil {
public:
    /// The stack of the caller, without this call.
    static std::vector<RawStackFrame> Capture(int skip = 0);
    static std::vector<StackFrameInfo> CaptureFrames();
    /// Whether this build reads source files and lines off the stack (a build with the compiler's unwinder library
    /// and line tables); without, frames carry their functions only.
    static bool ReadsSourceLines();
    static std::string CaptureText();

    /// Frames of the logging machinery, and frames without a source file, are left out.
    static std::vector<StackFrameInfo> ParseFrames(const std::vector<RawStackFrame>& trace);
    /// Frames without a file keep their line, without a location.
    static std::string FormatTrace(const std::vector<RawStackFrame>& trace);

    /// The folder that holds the sources, worked out once.
    static const std::string& ProjectRoot();
    static void SetProjectRootForTests(std::string root);

private:
    struct Split {
        std::string nameSpace;
        std::string typeName;
        std::string methodName;
        std::vector<std::string> parameters;
        bool valid = false;
    };
    static Split SplitName(const std::string& function);
    static bool IsMachinery(const Split& split);
};

} // namespace sitework
