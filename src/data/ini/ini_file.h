/// A small text file of sections and `key=value` lines, held in memory and written back as a whole.
///
///     [Camera]
///     distance=12.5
///     invert=False
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sitework {

/// Lines are read as they stand: there are no comments and quotes are part of the text. Keys and sections match
/// exactly, with the case; lookups trim the names they are given.
class IniFile {
public:
    /// Where the keys before the first header go.
    static constexpr std::string_view kDefaultSection = "General";

    struct Entry {
        std::string section;
        std::string key;
        /// None for a line without "=".
        std::optional<std::string> value;
    };

    IniFile() = default;
    /// Reads the file. With `create`, a missing folder and file are made; without, a missing file is logged and the
    /// entries start empty.
    IniFile(std::filesystem::path path, bool create);

    /// The entries of the file, none when it is missing. Throws an `IoError` when it cannot be read.
    static std::vector<Entry> Load(const std::filesystem::path& path);
    static std::vector<Entry> Parse(std::string_view text);

    /// True when the key is there, even with no value.
    bool TryGetValue(std::string_view section, std::string_view key, std::optional<std::string>& value) const;
    bool HasKey(std::string_view section, std::string_view key) const;
    /// A new key goes last; a key that is there keeps its place.
    void SetValue(std::string_view section, std::string_view key, std::optional<std::string> value);
    bool RemoveKey(std::string_view section, std::string_view key);
    /// How many keys went with it.
    int RemoveSection(std::string_view section);
    void Clear();

    const std::vector<Entry>& Entries() const { return entries; }

    /// Each section once, in the order of its first key, followed by an empty line.
    std::string ToText() const;
    /// Replaces the file as a whole, making its folder when it is missing. Throws an `IoError`.
    void Save() const { SaveAs(path); }
    void SaveAs(const std::filesystem::path& target) const;

private:
    std::size_t Find(std::string_view section, std::string_view key) const;
    void Reindex();

    std::filesystem::path path;
    std::vector<Entry> entries;
    /// From section and key, joined by a character that neither can hold, to the place in `entries`.
    std::unordered_map<std::string, std::size_t> places;
};

} // namespace sitework
