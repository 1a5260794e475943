/// Folds the state of a run into one number, to show that two runs went the same way.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace sitework::engine {

/// 64-bit FNV-1a.
class StateHasher {
public:
    /// For numbers and for records of numbers without padding, such as vectors.
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void Add(const T& value) {
        AddBytes(std::as_bytes(std::span(&value, 1)));
    }

    void AddText(std::string_view text) { AddBytes(std::as_bytes(std::span(text))); }

    void AddBytes(std::span<const std::byte> bytes) {
        for (const std::byte byte : bytes) {
            hash = (hash ^ static_cast<std::uint64_t>(byte)) * kPrime;
        }
    }

    std::uint64_t Value() const { return hash; }

private:
    static constexpr std::uint64_t kPrime = 0x100000001b3;
    std::uint64_t hash = 0xcbf29ce484222325;
};

} // namespace sitework::engine
