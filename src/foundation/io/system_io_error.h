/// A file operation that the system refused, with the system's answer, so that a caller can tell a full disk from a
/// folder that may not be written to.
#pragma once

#include "foundation/io/bytes.h"

#include <string>
#include <system_error>

namespace sitework {

struct SystemIoError : IoError {
    SystemIoError(const std::string& what, std::error_code code) : IoError(what), code(code) {}

    std::error_code code;
};

/// The system's answer that an `IoError` carries; none when it carries none.
inline std::error_code SystemAnswer(const IoError& error) {
    const auto* system = dynamic_cast<const SystemIoError*>(&error);
    return system ? system->code : std::error_code();
}

} // namespace sitework
