/// Reads and writes files in one piece. Failures throw an `IoError` that names the file.
#pragma once

#include "foundation/io/bytes.h"

#include <filesystem>

namespace sitework {

Bytes ReadFile(const std::filesystem::path& path);

/// Makes the file's folder if it is missing. However the write ends, be it by a full disk or a killed process, the
/// path holds either the whole old file or the whole new one.
void WriteFileAtomically(const std::filesystem::path& path, ByteSpan bytes);

} // namespace sitework
