/// Reads and writes files in one piece. Failures throw an `IoError` that names the file.
#pragma once

#include "foundation/io/bytes.h"

#include <filesystem>
#include <string_view>

namespace sitework {

Bytes ReadFile(const std::filesystem::path& path);

/// Makes the file's folder if it is missing. However the write ends, be it by a full disk or a killed process, the
/// path holds either the whole old file or the whole new one.
void WriteFileAtomically(const std::filesystem::path& path, ByteSpan bytes);

/// Makes the file's folder if it is missing, writes the file in place and flushes its bytes to the disk, but not the
/// folder's entry for it: for a file of a set that counts only once a mark written after it names the set, with
/// `FlushFolder` once for the whole set before the mark. A failed write can leave part of the file.
void WriteFileToDisk(const std::filesystem::path& path, ByteSpan bytes);

/// Makes the names written in the folder outlast a power cut, where the file system can.
void FlushFolder(const std::filesystem::path& folder);

/// The first name in the folder that nothing stands at yet: `stem` and `extension`, else `stem-1`, `stem-2` and on,
/// each with the extension (which may be empty).
std::filesystem::path FirstFreePath(const std::filesystem::path& folder, std::string_view stem,
                                    std::string_view extension);

} // namespace sitework
