/// A 128-bit identifier that is unique for all practical purposes.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sitework {

struct Guid {
    /// In the order of the text form.
    std::array<std::uint8_t, 16> bytes{};

    /// A random one; in a repeatable run the seed decides the series. Main thread only.
    static Guid NewGuid();

    /// Reads the form that `ToString` writes, in either case.
    static std::optional<Guid> Parse(std::string_view text);

    /// Such as "0f8fad5b-d9cb-469f-a165-70867728950e".
    std::string ToString() const;

    bool IsEmpty() const { return *this == Guid{}; }
    auto operator<=>(const Guid&) const = default;
};

} // namespace sitework
