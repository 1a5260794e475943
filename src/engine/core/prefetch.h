/// Asking the processor for memory that a pass reads a few items on, while it works on the item at hand.
#pragma once

#include <cstddef>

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

} // namespace sitework::engine
