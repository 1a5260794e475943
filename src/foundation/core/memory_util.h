/// Gives memory back to the system after a burst of allocations, but only when the heap has grown by a fair amount,
/// so that it can be called on every window close and every streaming unload.
#pragma once

#include <cstdint>

namespace sitework {

class MemoryUtil {
public:
    static constexpr std::int64_t kGrowthThreshold = 3 * 1024 * 1024; // bytes

    /// Releases the allocator's free pages when the heap is more than the threshold above the size remembered at the
    /// last release; a smaller heap only lowers the remembered size.
    static void CollectIfGrown();
    /// The same for a heap of `currentBytes`; true when it released.
    static bool CollectIfGrown(std::int64_t currentBytes);

    static void Collect();

    /// The heap size remembered at the last release, or the last drop.
    static std::int64_t LastTotal();
};

} // namespace sitework
