/// Asking the processor for memory that a pass reads a few items on, while it works on the item at hand.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sitework::engine {

/// The bytes that the processor fetches at once.
inline constexpr std::size_t kCacheLine = 64;

/// Every line of the `bytes` from `start`.
inline void Prefetch(const void* start, std::size_t bytes = kCacheLine) {
    const auto* at = static_cast<const char*>(start);
    for (std::size_t line = 0; line < bytes; line += kCacheLine) {
        __builtin_prefetch(at + line);
    }
}

/// Every line that holds a byte from `begin` up to `end`, wherever within their lines the two lie.
inline void PrefetchSpan(const void* begin, const void* end) {
    const auto first = reinterpret_cast<std::uintptr_t>(begin) & ~(kCacheLine - 1);
    for (auto line = first; line < reinterpret_cast<std::uintptr_t>(end); line += kCacheLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(line));
    }
}

} // namespace sitework::engine
