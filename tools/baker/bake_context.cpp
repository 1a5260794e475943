/*
 * Brings the baked folder up to date with the content. Steps look up their sources and declare
 * each output through Bake, which rewrites only stale files; RemoveLeftovers then deletes whatever
 * was not declared, so it must run after the last Bake.
 */
#include "baker/bake_context.h"

#include "engine_api/system/log.h"
#include "foundation/io/whole_file.h"

#include <algorithm>

namespace sitework::baker {
namespace {

namespace fs = std::filesystem;

// A missing folder gives an empty list. Paths are normalised to match the declared outputs, and
// sorted because directory iteration has no fixed order.
Paths FilesBelow(const fs::path& folder) {
    Paths files;
    if (fs::is_directory(folder)) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path().lexically_normal());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

BakeContext::BakeContext(fs::path contentFolder, fs::path bakedFolder, fs::file_time_type programTime)
    : contentFolder(std::move(contentFolder)), bakedFolder(std::move(bakedFolder)), programTime(programTime) {}

Paths BakeContext::FindSources(std::string_view suffix) const {
    Paths files = FilesBelow(contentFolder);
    std::erase_if(files, [suffix](const fs::path& file) { return !file.native().ends_with(suffix); });
    return files;
}

void BakeContext::Bake(const fs::path& relativePath, const Paths& sources, const std::function<Bytes()>& make) {
    const fs::path output = (bakedFolder / relativePath).lexically_normal();
    // The output is recorded before the staleness check, so a file that is up to date or fails to
    // bake is still kept by RemoveLeftovers.
    if (!outputs.insert(output).second) {
        Log::Error("{} is baked twice", relativePath.string());
    } else if (IsStale(output, sources)) {
        // The bytes are made before writing begins, so a throw from make leaves an earlier file as
        // it was.
        RunGuarded([&] { WriteFileAtomically(output, make()); });
    }
}

void BakeContext::RemoveLeftovers() const {
    for (const fs::path& file : FilesBelow(bakedFolder)) {
        if (!outputs.contains(file)) {
            fs::remove(file);
        }
    }
}

bool BakeContext::IsStale(const fs::path& output, const Paths& sources) const {
    if (!fs::exists(output)) {
        return true;
    }
    const fs::file_time_type bakedAt = fs::last_write_time(output);
    // Equal times count as stale, since a source may change within the same clock tick as the
    // bake.
    return programTime >= bakedAt || std::any_of(sources.begin(), sources.end(), [bakedAt](const fs::path& source) {
               return fs::last_write_time(source) >= bakedAt;
           });
}

} // namespace sitework::baker
