// The files of one save of a slot, switched to together: the career save, the ground of its load beds and its ground
// tiles, so that a kill or a full disk leaves the previous set or the new one and never a mix.
#include "data/save/save_generation.h"

#include "engine_api/system/log.h"
#include "foundation/io/system_io_error.h"
#include "foundation/io/whole_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <sstream>

namespace sitework {

namespace {

SaveGeneration* open = nullptr;
std::filesystem::path openFolder;

std::filesystem::path NextOf(const std::filesystem::path& path) {
    std::filesystem::path next = path;
    next += SaveGeneration::kNextSuffix;
    return next;
}

/// A file of the folder itself, not of a folder below it nor beside it.
bool InFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return std::distance(relative.begin(), relative.end()) == 1 && relative != "." && relative != "..";
}

/// The names that a list holds, each a file of the folder; a line that leaves it is no name of ours.
std::vector<std::filesystem::path> ReadList(const std::filesystem::path& folder) {
    const Bytes bytes = ReadFile(folder / SaveGeneration::kCommitFile);
    std::istringstream lines(std::string(AsText(bytes)));
    std::vector<std::filesystem::path> names;
    for (std::string line; std::getline(lines, line);) {
        const std::filesystem::path path = folder / line;
        if (!line.empty() && InFolder(path, folder)) {
            names.push_back(path);
        }
    }
    return names;
}

} // namespace

SaveGeneration::SaveGeneration(std::filesystem::path folder) : folder(std::move(folder)) {
    Recover(this->folder);
    open = this;
    openFolder = this->folder;
}

SaveGeneration::~SaveGeneration() {
    if (!committed) {
        Discard();
    }
    if (open == this) {
        open = nullptr;
        openFolder.clear();
    }
}

void SaveGeneration::Write(const std::filesystem::path& path, ByteSpan bytes) {
    // A `.next` file counts only once the list names it, so it is written in place; the folder's entries are
    // flushed once for the whole set, before the list.
    try {
        WriteFileToDisk(NextOf(path), bytes);
    } catch (const IoError& failure) {
        spoilt = true;
        if (!spoiltBy) {
            spoiltBy = SystemAnswer(failure);
        }
        std::error_code error;
        std::filesystem::remove(NextOf(path), error);
        throw;
    }
    if (std::find(written.begin(), written.end(), path) == written.end()) {
        written.push_back(path);
    }
}

void SaveGeneration::Commit() {
    if (spoilt) {
        Discard();
        throw SystemIoError(
            fmt::format("A file of the save in {} could not be written; the previous save stays", folder.string()),
            spoiltBy);
    }
    std::string list;
    for (const std::filesystem::path& path : written) {
        list += path.lexically_relative(folder).generic_string() + "\n";
    }
    // Every file of the set is the folder's own: its entries are flushed once, before the list names them.
    if (!written.empty()) {
        FlushFolder(folder);
    }
    try {
        WriteFileAtomically(folder / kCommitFile, AsBytes(list));
    } catch (const IoError&) {
        Discard();
        throw;
    }
    committed = true;
    Recover(folder);
}

void SaveGeneration::WriteFile(const std::filesystem::path& path, ByteSpan bytes) {
    if (open && InFolder(path, openFolder)) {
        open->Write(path, bytes);
    } else {
        WriteFileAtomically(path, bytes);
    }
}

void SaveGeneration::Recover(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path list = folder / kCommitFile;
    try {
        if (std::filesystem::is_regular_file(list, error)) {
            // The new set holds: every file of it that has not taken its place yet does so now.
            for (const std::filesystem::path& path : ReadList(folder)) {
                if (std::filesystem::exists(NextOf(path), error)) {
                    std::filesystem::rename(NextOf(path), path);
                }
            }
            std::filesystem::remove(list);
        }
        // What is left with the suffix belongs to a set that never reached its list. A set's files are the folder's
        // own: the folders below it, such as the backups with their ground, hold none.
        if (std::filesystem::is_directory(folder, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
                if (entry.path().extension() == kNextSuffix && entry.is_regular_file(error)) {
                    std::filesystem::remove(entry.path(), error);
                }
            }
        }
    } catch (const std::exception& failure) {
        Log::Error("The save in {} could not be set in order: {}", folder.string(), failure.what());
    }
}

void SaveGeneration::Discard() noexcept {
    std::error_code error;
    for (const std::filesystem::path& path : written) {
        std::filesystem::remove(NextOf(path), error);
    }
    written.clear();
}

} // namespace sitework
