/// Folds the state of a run into one number, to show that two runs went the same way.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace sitework::engine {

/// 64-bit FNV-1a. On the way it counts the numbers that are not finite, which no sound state holds.
class StateHasher {
public:
    /// For numbers and for records of numbers without padding, such as vectors.
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void Add(const T& value) {
        CountNonFinite(value);
        AddBytes(std::as_bytes(std::span(&value, 1)));
    }

    /// Counts what is not finite in the value, as `Add` does, and leaves it out of the hash: for what belongs to the
    /// state without telling two runs apart, such as where the interface lays out its panels.
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void Check(const T& value) {
        CountNonFinite(value);
    }

    void AddText(std::string_view text) { AddBytes(std::as_bytes(std::span(text))); }

    void AddBytes(std::span<const std::byte> bytes) {
        for (const std::byte byte : bytes) {
            hash = (hash ^ static_cast<std::uint64_t>(byte)) * kPrime;
        }
    }

    std::uint64_t Value() const { return hash; }
    /// The numbers added so far that are infinite or not a number: single ones, and the components of vectors and
    /// rotations.
    int NonFiniteCount() const { return nonFinite; }

private:
    void CountReal(double value) { nonFinite += std::isfinite(value) ? 0 : 1; }

    template <class T>
    void CountNonFinite(const T& value) {
        if constexpr (std::is_floating_point_v<T>) {
            CountReal(value);
        } else if constexpr (requires { value.x() + value.y() + value.z(); }) {
            // Read through the accessors: a record kept in four lanes may leave the fourth one unset.
            CountReal(value.x());
            CountReal(value.y());
            CountReal(value.z());
        } else if constexpr (requires { value.x + value.y; }) {
            CountReal(value.x);
            CountReal(value.y);
            if constexpr (requires { value.z; }) {
                CountReal(value.z);
            }
            if constexpr (requires { value.w; }) {
                CountReal(value.w);
            }
        }
    }

    static constexpr std::uint64_t kPrime = 0x100000001b3;
    std::uint64_t hash = 0xcbf29ce484222325;
    int nonFinite = 0;
};

} // namespace sitework::engine
