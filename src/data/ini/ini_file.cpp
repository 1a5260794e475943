// A small text file of sections and `key=value` lines, held in memory and written back as a whole.
#include "data/ini/ini_file.h"

#include "engine_api/system/log.h"
#include "foundation/io/whole_file.h"
#include "foundation/text/ascii.h"

namespace sitework {

namespace {

constexpr char kSectionStart = '[';
constexpr char kSectionEnd = ']';
constexpr char kSeparator = '=';

/// Lines never hold a line break, so neither does a section or a key.
std::string PlaceKey(std::string_view section, std::string_view key) {
    std::string joined(section);
    joined += '\n';
    joined += key;
    return joined;
}

} // namespace

IniFile::IniFile(std::filesystem::path file, bool create) : path(std::move(file)) {
    std::error_code error;
    if (create) {
        if (path.has_parent_path()) {
            std::filesystem::create_directories(path.parent_path(), error);
        }
        if (!std::filesystem::exists(path, error)) {
            try {
                WriteFileAtomically(path, {});
            } catch (const IoError& failure) {
                Log::Error("{}", failure.what());
            }
        }
    }
    if (!std::filesystem::is_regular_file(path, error)) {
        Log::Error("There is no settings file at {}", path.string());
        return;
    }
    entries = Load(path);
    Reindex();
}

std::vector<IniFile::Entry> IniFile::Load(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return {};
    }
    const Bytes bytes = ReadFile(path);
    return Parse(AsText(bytes));
}

std::vector<IniFile::Entry> IniFile::Parse(std::string_view text) {
    std::vector<Entry> lines;
    std::unordered_map<std::string, std::size_t> lastLine;
    std::string section(kDefaultSection);
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == text.npos ? text.size() : end + 1);
        if (line.empty()) {
            continue;
        }
        if (line.size() >= 2 && line.front() == kSectionStart && line.back() == kSectionEnd) {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t separator = line.find(kSeparator);
        Entry& entry = lines.emplace_back(Entry{section, std::string(Trim(line.substr(0, separator))), std::nullopt});
        if (separator != line.npos) {
            entry.value = std::string(line.substr(separator + 1));
        }
        lastLine[PlaceKey(entry.section, entry.key)] = lines.size() - 1;
    }
    // A key that comes again replaces the earlier one and takes its own place.
    std::vector<Entry> kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lastLine[PlaceKey(lines[i].section, lines[i].key)] == i) {
            kept.push_back(std::move(lines[i]));
        }
    }
    return kept;
}

bool IniFile::TryGetValue(std::string_view section, std::string_view key, std::optional<std::string>& value) const {
    const std::size_t place = Find(section, key);
    value = place < entries.size() ? entries[place].value : std::nullopt;
    return place < entries.size();
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
    return Find(section, key) < entries.size();
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::optional<std::string> value) {
    section = Trim(section);
    key = Trim(key);
    if (const std::size_t place = Find(section, key); place < entries.size()) {
        entries[place].value = std::move(value);
        return;
    }
    places.emplace(PlaceKey(section, key), entries.size());
    entries.push_back({std::string(section), std::string(key), std::move(value)});
}

bool IniFile::RemoveKey(std::string_view section, std::string_view key) {
    const std::size_t place = Find(section, key);
    if (place >= entries.size()) {
        return false;
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(place));
    Reindex();
    return true;
}

int IniFile::RemoveSection(std::string_view section) {
    section = Trim(section);
    const auto removed = std::erase_if(entries, [&](const Entry& entry) { return entry.section == section; });
    Reindex();
    return static_cast<int>(removed);
}

void IniFile::Clear() {
    entries.clear();
    places.clear();
}

std::string IniFile::ToText() const {
    std::vector<std::string_view> sections;
    std::unordered_map<std::string_view, std::vector<const Entry*>> keysOf;
    for (const Entry& entry : entries) {
        auto& keys = keysOf[entry.section];
        if (keys.empty()) {
            sections.push_back(entry.section);
        }
        keys.push_back(&entry);
    }
    std::string text;
    for (const std::string_view section : sections) {
        text += kSectionStart;
        text += section;
        text += kSectionEnd;
        text += '\n';
        for (const Entry* entry : keysOf[section]) {
            text += entry->key;
            if (entry->value) {
                text += kSeparator;
                text += *entry->value;
            }
            text += '\n';
        }
        text += '\n';
    }
    return text;
}

void IniFile::SaveAs(const std::filesystem::path& target) const {
    WriteFileAtomically(target, AsBytes(ToText()));
}

std::size_t IniFile::Find(std::string_view section, std::string_view key) const {
    const auto found = places.find(PlaceKey(Trim(section), Trim(key)));
    return found == places.end() ? entries.size() : found->second;
}

void IniFile::Reindex() {
    places.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        places.emplace(PlaceKey(entries[i].section, entries[i].key), i);
    }
}

} // namespace sitework
