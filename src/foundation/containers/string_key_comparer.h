/// Hashing and comparing of name keys: a cheap hash from the first and the last character and the length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sitework {

/// For maps keyed by name: `std::unordered_map<std::string, Stage, StringKeyComparer, StringKeyComparer>`.
struct StringKeyComparer {
    using is_transparent = void;

    /// 0 for the empty text; else 89 x first + 90 x length + last, in 32-bit arithmetic, by character code.
    static std::int32_t Hash(std::string_view key) {
        if (key.empty()) {
            return 0;
        }
        const auto first = static_cast<std::uint32_t>(static_cast<unsigned char>(key.front()));
        const auto last = static_cast<std::uint32_t>(static_cast<unsigned char>(key.back()));
        return static_cast<std::int32_t>(89u * first + 90u * static_cast<std::uint32_t>(key.size()) + last);
    }

    std::size_t operator()(std::string_view key) const { return static_cast<std::uint32_t>(Hash(key)); }
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

} // namespace sitework
