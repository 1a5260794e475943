// The preferences and their file: a line to a value, so that damage costs only the lines that it touches.
#include "engine/system/preference_store.h"

#include "engine_api/system/log.h"

#include <fmt/format.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>

namespace sitework::engine {

namespace {

// A line is a type letter, the key and the value, with tabs between them.
constexpr char kSeparator = '\t';
// Indexed by the position of the type in `PreferenceStore::Value`: `Text` looks the letter up with
// `value.index()`. Changing the order of either one alone would write wrong letters.
constexpr char kTypeLetters[] = {'i', 'f', 's'};

// Paired by position with `kEscaped`: the tab at index 1 is written as a backslash and 't'.
constexpr std::string_view kSpecial = "\\\t\n";
constexpr std::string_view kEscaped = "\\tn";

// Leaves no raw tab or newline in the result, so those characters can mark the ends of fields and
// lines.
std::string Escape(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (const std::size_t special = kSpecial.find(c); special != kSpecial.npos) {
            result += {'\\', kEscaped[special]};
        } else {
            result += c;
        }
    }
    return result;
}

std::string Unescape(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that is last, or that precedes an unknown character, stands for itself. The
        // `++i` below consumes the second character of a real escape.
        const bool escapes = text[i] == '\\' && i + 1 < text.size() && kEscaped.find(text[i + 1]) != kEscaped.npos;
        result += escapes ? kSpecial[kEscaped.find(text[++i])] : text[i];
    }
    return result;
}

template <class Number>
std::optional<PreferenceStore::Value> ParseNumber(std::string_view text) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the whole field: "12x" is refused, and so is a value out of the type's
    // range.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

std::optional<PreferenceStore::Value> ParseValue(char typeLetter, std::string_view text) {
    switch (typeLetter) {
    case kTypeLetters[0]: return ParseNumber<int>(text);
    case kTypeLetters[1]: return ParseNumber<float>(text);
    case kTypeLetters[2]: return Unescape(text);
    default: return std::nullopt;
    }
}

/// On failure `errno` says why.
bool WriteToDisk(const std::filesystem::path& path, std::string_view text) {
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    if (!stream) {
        return false;
    }
    // Flushing hands the C library's buffer to the kernel, and fsync waits for the disk. Both come
    // before `Save` renames the file, so that the new name does not point to contents that are
    // still unwritten.
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0 &&
                         fsync(fileno(stream)) == 0;
    // Closes first, so that the stream is released even when writing failed.
    return std::fclose(stream) == 0 && written;
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path path) : file(std::move(path)) {
    // If there is no file, the first getline fails and the store starts empty, without a warning.
    std::ifstream stream(file, std::ios::binary);
    int damagedLines = 0;
    for (std::string line; std::getline(stream, line);) {
        // `Text` ends its lines with a newline, so a line that meets the end of the file without
        // one is incomplete. It could still parse: 1200 cut to "12" would pass as a valid number.
        const bool cutShort = stream.eof();
        if (cutShort || !ReadLine(line)) {
            ++damagedLines;
        }
    }
    if (damagedLines > 0) {
        Log::Warning("{}: left out {} damaged line(s)", file.string(), damagedLines);
    }
}

// For the line "i", tab, "gold", tab, "12", `keyEnd` is 6 and the key is the 4 characters from
// index 2.
bool PreferenceStore::ReadLine(std::string_view line) {
    constexpr std::size_t kKeyStart = 2;
    const std::size_t keyEnd = line.find(kSeparator, kKeyStart);
    // The first test protects the second: a separator found at index 2 or later proves that
    // indices 0 and 1 exist.
    if (keyEnd == line.npos || line[1] != kSeparator) {
        return false;
    }
    std::optional<Value> value = ParseValue(line[0], line.substr(keyEnd + 1));
    if (value) {
        // If a key occurs twice, the later line wins.
        values[Unescape(line.substr(kKeyStart, keyEnd - kKeyStart))] = std::move(*value);
    }
    return value.has_value();
}

std::string PreferenceStore::Text() const {
    std::string text;
    for (const auto& [key, value] : values) {
        // Floats are printed with as many digits as they need to read back as the same value.
        const std::string valueText = std::visit([](const auto& held) { return fmt::to_string(held); }, value);
        text +=
            fmt::format("{1}{0}{2}{0}{3}\n", kSeparator, kTypeLetters[value.index()], Escape(key), Escape(valueText));
    }
    return text;
}

// The map's transparent comparison lets a string_view be looked up without building a string. The
// pointer refers into the map and holds until the key is erased.
const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

void PreferenceStore::Set(std::string_view key, Value value) {
    // Setting an equal value does not cause a write. The variant compares types too, so replacing
    // int 1 with float 1 is a change.
    if (const Value* old = Find(key); !old || *old != value) {
        values[std::string(key)] = std::move(value);
        changed = true;
    }
}

void PreferenceStore::Erase(std::string_view key) {
    changed |= values.erase(std::string(key)) > 0;
}

bool PreferenceStore::Save() {
    changed = false;
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // can replace the old file in one step.
    const std::string temporary = file.string() + ".new";
    if (WriteToDisk(temporary, Text()) && std::rename(temporary.c_str(), file.c_str()) == 0) {
        return true;
    }
    // Comes before the removal below, which could overwrite `errno`.
    Log::Warning("Cannot write {}: {}", file.string(), std::strerror(errno));
    std::remove(temporary.c_str());
    return false;
}

void PreferenceStore::SaveIfChanged() {
    if (changed) {
        Save();
    }
}

} // namespace sitework::engine
