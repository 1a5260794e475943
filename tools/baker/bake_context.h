/// What a bake step works with: the content folder to read and the baked folder to fill.
#pragma once

#include "foundation/io/bytes.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string_view>
#include <vector>

namespace sitework::baker {

using Paths = std::vector<std::filesystem::path>;

class BakeContext {
public:
    /// `programTime` is when the baker was built: a newer baker may make other bytes of the same content.
    BakeContext(std::filesystem::path contentFolder, std::filesystem::path bakedFolder,
                std::filesystem::file_time_type programTime);

    const std::filesystem::path& ContentFolder() const { return contentFolder; }

    /// The full paths of all content files with a suffix such as ".texts.yaml", sorted.
    Paths FindSources(std::string_view suffix) const;

    /// Declares a file of the baked folder, and writes what `make` returns if the file is missing or older than a
    /// source. `make` reports bad content by throwing, with file and line; the other files are still baked.
    void Bake(const std::filesystem::path& relativePath, const Paths& sources, const std::function<Bytes()>& make);

    /// Removes the baked files that no step declared.
    void RemoveLeftovers() const;

private:
    bool IsStale(const std::filesystem::path& output, const Paths& sources) const;

    std::filesystem::path contentFolder;
    std::filesystem::path bakedFolder;
    std::filesystem::file_time_type programTime;
    std::set<std::filesystem::path> outputs;
};

} // namespace sitework::baker
