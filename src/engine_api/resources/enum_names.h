/// The names of an enumeration's values, for content files, text keys and messages.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace sitework {

// Pairs the names of an enumeration's values with their numbers, so that generic code can turn one
// into the other. The macro below defines an `EnumTableOf` overload for one enumeration, which
// builds its table on the first call and returns that same table from then on. The templates at
// the end pick the overload by the enumeration's type and cast to and from `std::int64_t`, as the
// table itself knows nothing of the type.
class EnumTable {
public:
    struct Entry {
        // A view that owns no text: what it points into must outlive the table, as the macro's
        // string literals do.
        std::string_view name;
        std::int64_t value;
    };

    /// `names` is the comma-separated list that `values` was written as.
    template <class Enum>
    EnumTable(std::string_view typeName, std::string_view names, std::initializer_list<Enum> values)
        : typeName(typeName) {
        for (const Enum value : values) {
            // `names` goes by reference and no index is passed, so it alone carries the place in
            // the list from one value to the next.
            AddNext(names, static_cast<std::int64_t>(value));
        }
    }

    std::string_view TypeName() const { return typeName; }
    std::span<const Entry> Entries() const { return entries; }
    std::string_view NameOf(std::int64_t value) const;
    std::optional<std::int64_t> ValueOf(std::string_view name) const;

private:
    void AddNext(std::string_view& names, std::int64_t value);

    std::string_view typeName;
    std::vector<Entry> entries;
};

/// Goes after the enumeration, at namespace scope: `SITEWORK_ENUM_NAMES(InitMode, None, OnAwake, OnStart);`
#define SITEWORK_ENUM_NAMES(Enum, ...)                                                                                 \
    [[maybe_unused]] inline const ::sitework::EnumTable& EnumTableOf(Enum) {                                           \
        using enum Enum;                                                                                               \
        static const ::sitework::EnumTable table(#Enum, #__VA_ARGS__, {__VA_ARGS__});                                  \
        return table;                                                                                                  \
    }                                                                                                                  \
    static_assert(true)

// Argument-dependent lookup finds `EnumTableOf`, so the macro has to stand in the enumeration's
// own namespace.
template <class Enum>
concept NamedEnum = requires(Enum value) { EnumTableOf(value); };

/// Empty for a value that has no name.
template <NamedEnum Enum>
std::string_view EnumName(Enum value) {
    return EnumTableOf(value).NameOf(static_cast<std::int64_t>(value));
}

template <NamedEnum Enum>
std::optional<Enum> ParseEnum(std::string_view name) {
    // `Enum{}` only selects the overload, which ignores its argument; zero need not be a named
    // value.
    const auto value = EnumTableOf(Enum{}).ValueOf(name);
    return value ? std::optional(static_cast<Enum>(*value)) : std::nullopt;
}

template <NamedEnum Enum>
std::vector<Enum> EnumValues() {
    std::vector<Enum> values;
    for (const EnumTable::Entry& entry : EnumTableOf(Enum{}).Entries()) {
        values.push_back(static_cast<Enum>(entry.value));
    }
    return values;
}

} // namespace sitework
