/// The settings file in the player's folder: typed values with defaults, and whole objects whose marked fields are
/// kept in it only while they differ from their defaults.
///
///     struct CameraSettings {
///         float distance = 12;
///         std::vector<int> presets;
///         static void DescribeIniSettings(IniSettingFields<CameraSettings>& fields) {
///             fields.Add("Camera", "distance", &CameraSettings::distance, {12.0f});
///             fields.Add("Camera", "presets", &CameraSettings::presets, {});
///         }
///     };
///     IniSettings::LoadObject(settings);
#pragma once

#include "data/ini/ini_file.h"

#include <functional>
#include <optional>
#include <variant>

namespace sitework {

/// The kinds of value that the file holds; lists are stored as a count and one key for each element.
using IniValue = std::variant<std::string, bool, int, float, std::vector<std::string>, std::vector<bool>,
                              std::vector<int>, std::vector<float>>;

template <class T>
concept IniScalar =
    std::same_as<T, std::string> || std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, float>;

class IniSettings {
public:
    static constexpr std::string_view kFileName = "settings.ini";
    static constexpr std::string_view kCountSuffix = ".Count";
    static constexpr char kElementSeparator = '.';

    /// Text, whole numbers, numbers and flags; lists of them are stored element by element.
    template <class T>
    static constexpr bool IsSupportedType = IniScalar<T>;

    /// The shared file, opened in the player's folder on first use.
    static IniFile& GetFile();
    /// Puts another file in its place, for tools and tests.
    static void UseFile(std::filesystem::path path);

    static std::string GetString(std::string_view section, std::string_view key, std::string fallback);
    /// Throws a `FormatError` when the stored text is not of the kind.
    static bool GetBool(std::string_view section, std::string_view key, bool fallback);
    static int GetInt(std::string_view section, std::string_view key, int fallback);
    static float GetFloat(std::string_view section, std::string_view key, float fallback);

    /// An empty text leaves the file as it is.
    static void SetString(std::string_view section, std::string_view key, std::string_view text);
    static void SetBool(std::string_view section, std::string_view key, bool value);
    static void SetInt(std::string_view section, std::string_view key, int value);
    static void SetFloat(std::string_view section, std::string_view key, float value);

    static bool HasKey(std::string_view section, std::string_view key) { return GetFile().HasKey(section, key); }
    static bool RemoveKey(std::string_view section, std::string_view key) { return GetFile().RemoveKey(section, key); }
    /// The count and every element; whether anything was there.
    static bool RemoveList(std::string_view section, std::string_view key);
    static int RemoveSection(std::string_view section) { return GetFile().RemoveSection(section); }
    static void Clear() { GetFile().Clear(); }
    static void Save() { GetFile().Save(); }

    /// Whether every part was written: an empty text is not.
    static bool WriteValue(std::string_view section, std::string_view key, const IniValue& value);

    /// The stored value, or the fallback when there is none. A list without a fallback is read as far as its count
    /// says, and is empty when there is no count.
    template <class T>
    static T ReadValue(std::string_view section, std::string_view key, const std::optional<T>& fallback);

    template <class Owner>
    static void SaveObject(const Owner& owner);
    template <class Owner>
    static void LoadObject(Owner& owner);

    /// Far beyond any setting; a longer list is taken for a damaged file.
    static constexpr int kMaxListLength = 100'000;

    static std::string ElementKey(std::string_view key, std::size_t index);
    static std::string CountKey(std::string_view key);
    static std::string FloatText(float value);

private:
    static bool HasValue(std::string_view section, std::string_view key);
    [[noreturn]] static void ThrowMissing(std::string_view section, std::string_view key);
    [[noreturn]] static void ThrowBadCount(std::string_view section, std::string_view key);
};

/// The marked fields of a class, in the order of their declaration.
template <class Owner>
class IniSettingFields {
public:
    struct Field {
        std::string section;
        std::string key;
        /// Whether the value equals the defaults, and so needs no entry; none when the field has none.
        std::function<std::optional<bool>(const Owner&)> isDefault;
        std::function<IniValue(const Owner&)> get;
        std::function<void(Owner&)> load;
        bool isList = false;
    };

    template <IniScalar T>
    void Add(std::string section, std::string key, T Owner::* field, std::vector<T> defaults) {
        const std::optional<T> fallback = defaults.empty() ? std::nullopt : std::optional<T>(defaults.front());
        fields.push_back({section, key,
                          [field, fallback](const Owner& owner) -> std::optional<bool> {
                              return fallback ? std::optional<bool>(owner.*field == *fallback) : std::nullopt;
                          },
                          [field](const Owner& owner) { return IniValue(owner.*field); },
                          [=](Owner& owner) { owner.*field = IniSettings::ReadValue<T>(section, key, fallback); }});
    }

    template <IniScalar T>
    void Add(std::string section, std::string key, std::vector<T> Owner::* field, std::vector<T> defaults) {
        const std::optional<std::vector<T>> fallback =
            defaults.empty() ? std::nullopt : std::optional<std::vector<T>>(defaults);
        fields.push_back(
            {section, key,
             [field, fallback](const Owner& owner) -> std::optional<bool> {
                 return fallback ? std::optional<bool>(owner.*field == *fallback) : std::nullopt;
             },
             [field](const Owner& owner) { return IniValue(owner.*field); },
             [=](Owner& owner) { owner.*field = IniSettings::ReadValue<std::vector<T>>(section, key, fallback); },
             true});
    }

    const std::vector<Field>& Fields() const { return fields; }

private:
    std::vector<Field> fields;
};

template <class T>
T IniSettings::ReadValue(std::string_view section, std::string_view key, const std::optional<T>& fallback) {
    if constexpr (IniScalar<T>) {
        if (!fallback && !std::same_as<T, std::string> && !HasValue(section, key)) {
            ThrowMissing(section, key);
        }
        const T none{};
        const T& given = fallback ? *fallback : none;
        if constexpr (std::same_as<T, std::string>) {
            return GetString(section, key, given);
        } else if constexpr (std::same_as<T, bool>) {
            return GetBool(section, key, given);
        } else if constexpr (std::same_as<T, int>) {
            return GetInt(section, key, given);
        } else {
            return GetFloat(section, key, given);
        }
    } else {
        const std::string countKey = CountKey(key);
        if (fallback && !HasKey(section, countKey)) {
            return *fallback;
        }
        T list;
        const int count = GetInt(section, countKey, 0);
        if (count < 0 || count > kMaxListLength) {
            ThrowBadCount(section, countKey);
        }
        for (int i = 0; i < count; ++i) {
            list.push_back(
                ReadValue<typename T::value_type>(section, ElementKey(key, static_cast<std::size_t>(i)), std::nullopt));
        }
        return list;
    }
}

template <class Owner>
void IniSettings::SaveObject(const Owner& owner) {
    IniSettingFields<Owner> table;
    Owner::DescribeIniSettings(table);
    bool changed = false;
    for (const auto& field : table.Fields()) {
        if (field.isDefault(owner).value_or(false)) {
            changed |= field.isList ? RemoveList(field.section, field.key) : RemoveKey(field.section, field.key);
        } else {
            WriteValue(field.section, field.key, field.get(owner));
            changed = true;
        }
    }
    if (changed) {
        Save();
    }
}

template <class Owner>
void IniSettings::LoadObject(Owner& owner) {
    IniSettingFields<Owner> table;
    Owner::DescribeIniSettings(table);
    for (const auto& field : table.Fields()) {
        field.load(owner);
    }
}

} // namespace sitework
