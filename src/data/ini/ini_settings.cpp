// The settings file in the player's folder: typed values with defaults, and whole objects whose marked fields are kept
// in it only while they differ from their defaults.
#include "data/ini/ini_settings.h"

#include "data/json/json_number_text.h"
#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "foundation/io/bytes.h"
#include "foundation/text/ascii.h"

#include <fmt/format.h>

namespace sitework {

namespace {

struct SharedFile {
    std::optional<IniFile> file;
};

EngineStatic<SharedFile> shared;

std::optional<std::string> StoredText(std::string_view section, std::string_view key) {
    std::optional<std::string> value;
    IniSettings::GetFile().TryGetValue(section, key, value);
    return value;
}

[[noreturn]] void ThrowNotA(std::string_view kind, std::string_view section, std::string_view key,
                            std::string_view text) {
    throw FormatError(fmt::format("The setting {} of [{}] is not {}: \"{}\"", key, section, kind, text));
}

} // namespace

IniFile& IniSettings::GetFile() {
    if (!shared->file) {
        // The data folder here is the content that comes with the game, which is not written to.
        shared->file.emplace(Application::PersistentDataPath() / kFileName, true);
    }
    return *shared->file;
}

void IniSettings::UseFile(std::filesystem::path path) {
    shared->file.emplace(std::move(path), true);
}

std::string IniSettings::GetString(std::string_view section, std::string_view key, std::string fallback) {
    return StoredText(section, key).value_or(std::move(fallback));
}

bool IniSettings::GetBool(std::string_view section, std::string_view key, bool fallback) {
    const std::optional<std::string> text = StoredText(section, key);
    if (!text) {
        return fallback;
    }
    const std::string word = ToLower(Trim(*text));
    if (word != "true" && word != "false") {
        ThrowNotA("True or False", section, key, *text);
    }
    return word == "true";
}

int IniSettings::GetInt(std::string_view section, std::string_view key, int fallback) {
    const std::optional<std::string> text = StoredText(section, key);
    if (!text) {
        return fallback;
    }
    const std::optional<int> value = ParseJsonInt(*text);
    if (!value) {
        ThrowNotA("a whole number", section, key, *text);
    }
    return *value;
}

float IniSettings::GetFloat(std::string_view section, std::string_view key, float fallback) {
    const std::optional<std::string> text = StoredText(section, key);
    if (!text) {
        return fallback;
    }
    const std::optional<float> value = ParseJsonFloat(*text);
    if (!value) {
        ThrowNotA("a number", section, key, *text);
    }
    return *value;
}

void IniSettings::SetString(std::string_view section, std::string_view key, std::string_view text) {
    if (!text.empty()) {
        GetFile().SetValue(section, key, std::string(text));
    }
}

void IniSettings::SetBool(std::string_view section, std::string_view key, bool value) {
    SetString(section, key, value ? "True" : "False");
}

void IniSettings::SetInt(std::string_view section, std::string_view key, int value) {
    SetString(section, key, std::to_string(value));
}

void IniSettings::SetFloat(std::string_view section, std::string_view key, float value) {
    SetString(section, key, FloatText(value));
}

bool IniSettings::RemoveList(std::string_view section, std::string_view key) {
    const std::string countKey = CountKey(key);
    int count = 0;
    try {
        count = std::clamp(GetInt(section, countKey, 0), 0, kMaxListLength);
    } catch (const FormatError&) {
    }
    bool removed = false;
    for (int i = 0; i < count; ++i) {
        removed |= RemoveKey(section, ElementKey(key, static_cast<std::size_t>(i)));
    }
    return RemoveKey(section, countKey) || removed;
}

bool IniSettings::WriteValue(std::string_view section, std::string_view key, const IniValue& value) {
    const auto writeOne = [&](std::string_view name, const auto& one) {
        using T = std::decay_t<decltype(one)>;
        if constexpr (std::same_as<T, std::string>) {
            SetString(section, name, one);
            return !one.empty();
        } else if constexpr (std::same_as<T, bool>) {
            SetBool(section, name, one);
        } else if constexpr (std::same_as<T, int>) {
            SetInt(section, name, one);
        } else {
            SetFloat(section, name, one);
        }
        return true;
    };
    return std::visit(
        [&](const auto& stored) {
            using T = std::decay_t<decltype(stored)>;
            if constexpr (IniScalar<T>) {
                return writeOne(key, stored);
            } else {
                SetInt(section, CountKey(key), static_cast<int>(stored.size()));
                bool whole = true;
                for (std::size_t i = 0; i < stored.size(); ++i) {
                    const typename T::value_type element = stored[i];
                    whole = writeOne(ElementKey(key, i), element) && whole;
                }
                return whole;
            }
        },
        value);
}

std::string IniSettings::ElementKey(std::string_view key, std::size_t index) {
    return fmt::format("{}{}{}", key, kElementSeparator, index);
}

std::string IniSettings::CountKey(std::string_view key) {
    return fmt::format("{}{}", key, kCountSuffix);
}

std::string IniSettings::FloatText(float value) {
    return fmt::format("{:.7g}", value);
}

bool IniSettings::HasValue(std::string_view section, std::string_view key) {
    return StoredText(section, key).has_value();
}

void IniSettings::ThrowMissing(std::string_view section, std::string_view key) {
    throw FormatError(fmt::format("The setting {} of [{}] is missing and has no default", key, section));
}

void IniSettings::ThrowBadCount(std::string_view section, std::string_view key) {
    throw FormatError(fmt::format("The list length {} of [{}] is out of range", key, section));
}

} // namespace sitework
