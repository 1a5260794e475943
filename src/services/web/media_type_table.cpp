// The media type under which a file is sent, from its file-name extension: one table for the attachments of the bug
// reports and the files of form uploads.
#include "services/web/media_type_table.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace sitework {

// Finds a media type by binary search over the sorted table. GetMimeType and ForFileName only
// prepare the extension and end here, where it is lowered to match the table, so ".PNG" is looked
// up as ".png".
std::string_view MediaTypeTable::GetMediaType(std::string_view extension) {
    std::string key(extension);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    const std::span<const MediaTypeEntry> entries = media_types::Entries();
    // The search stops at the first entry not less than the key, which may be another extension or
    // the end, so both are checked before the entry is used.
    const auto found = std::lower_bound(entries.begin(), entries.end(), key,
                                        [](const MediaTypeEntry& entry, const std::string& wanted) {
                                            return entry.extension < std::string_view(wanted);
                                        });
    return found != entries.end() && found->extension == key ? found->mediaType : kDefaultType;
}

std::string_view MediaTypeTable::GetMimeType(std::string_view extension) {
    if (extension.empty()) {
        throw std::invalid_argument("extension");
    }
    if (extension.front() == '.') {
        return GetMediaType(extension);
    }
    return GetMediaType("." + std::string(extension));
}

std::string_view MediaTypeTable::ForFileName(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "v1.2/readme" gets the default type, while
    // "a.tar.gz" is looked up as ".gz".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return kDefaultType;
    }
    return GetMediaType(fileName.substr(dot));
}

} // namespace sitework
