/// The media type under which a file is sent, from its file-name extension: one table for the attachments of the
/// bug reports and the files of form uploads. Unknown extensions are sent as generic binary data.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sitework {

struct MediaTypeEntry {
    std::string_view extension;
    std::string_view mediaType;
};

namespace media_types {
/// Sorted by extension, lower case, each with its leading dot.
std::span<const MediaTypeEntry> Entries();
} // namespace media_types

class MediaTypeTable {
public:
    static constexpr std::string_view kDefaultType = "application/octet-stream";

    /// An extension with its leading dot, in any letter case; one without the dot, or an empty one, is not found.
    static std::string_view GetMediaType(std::string_view extension);
    /// The same look-up for an extension given with or without its dot. An empty one is an argument error
    /// (`std::invalid_argument`).
    static std::string_view GetMimeType(std::string_view extension);
    /// The type of a file by its name's extension.
    static std::string_view ForFileName(std::string_view fileName);
};

} // namespace sitework
