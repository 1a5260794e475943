// Reads and writes files in one piece.
#include "foundation/io/whole_file.h"

#include "foundation/io/file_stream.h"
#include "foundation/io/system_io_error.h"

#include <fmt/format.h>

#include <system_error>

namespace sitework {

// Reads a file whole, or replaces one by way of a temporary neighbour. A replacement flushes the
// new bytes, renames them over the old file and then flushes the folder; the order matters, since
// a rename ahead of the flush could leave the name on unfinished data after a power cut.
Bytes ReadFile(const std::filesystem::path& path) {
    // A folder can be opened for reading, so it is refused here; an error in this check is left
    // for the open to report.
    if (std::error_code reportedByOpen; std::filesystem::is_directory(path, reportedByOpen)) {
        throw IoError(fmt::format("Cannot read {}: it is a folder", path.string()));
    }
    return FileStream(path).ReadToEnd();
}

void WriteFileAtomically(const std::filesystem::path& path, ByteSpan bytes) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // A fixed name, so that what a killed process leaves behind is reused by the next write.
    const std::filesystem::path temporary = path.string() + ".new";

    std::error_code error;
    try {
        WriteFileToDisk(temporary, bytes);
        std::filesystem::rename(temporary, path, error);
        if (error) {
            throw SystemIoError(fmt::format("Cannot replace {}: {}", path.string(), error.message()), error);
        }
    } catch (const IoError&) {
        // This overwrites error, but the exception being rethrown has its own copy of the code.
        std::filesystem::remove(temporary, error);
        throw;
    }
    FlushFolder(folder);
}

void WriteFileToDisk(const std::filesystem::path& path, ByteSpan bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.has_parent_path() ? path.parent_path() : ".", error);
    FileStream file(path, FileMode::Truncate);
    file.Write(bytes);
    file.FlushToDisk();
}

void FlushFolder(const std::filesystem::path& folder) {
    // The files are in place already, and some file systems cannot do this.
    try {
        FileStream(folder).FlushToDisk();
    } catch (const IoError&) {
    }
}

std::filesystem::path FirstFreePath(const std::filesystem::path& folder, std::string_view stem,
                                    std::string_view extension) {
    std::filesystem::path path;
    // Only looks and creates nothing, so two calls in a row give the same path unless the caller
    // makes the file in between.
    for (int n = 0;; ++n) {
        path = folder / (n == 0 ? fmt::format("{}{}", stem, extension) : fmt::format("{}-{}{}", stem, n, extension));
        if (!std::filesystem::exists(path)) {
            return path;
        }
    }
}

} // namespace sitework
