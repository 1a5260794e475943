/// The preferences and their file: a line to a value, so that damage costs only the lines that it touches.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace sitework::engine {

class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    /// Reads the file if there is one. Lines that make no sense are left out, with a warning.
    explicit PreferenceStore(std::filesystem::path file);

    const Value* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void Erase(std::string_view key);

    /// Replaces the file in one step. Warns and returns false when that fails.
    bool Save();

    /// Saves if anything changed since the last attempt, so that a full disk is not tried every frame.
    void SaveIfChanged();

private:
    bool ReadLine(std::string_view line);
    std::string Text() const;

    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    bool changed = false;
};

/// For the store behind `Preferences`.
void SaveChangedPreferences();

} // namespace sitework::engine
