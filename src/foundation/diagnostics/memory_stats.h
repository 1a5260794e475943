/// The program's memory as the developer overlay shows it: the heap in use and held, and the memory resident.
#pragma once

#include <cstdint>

namespace sitework {

struct MemoryStats {
    /// Bytes.
    std::uint64_t heapSize = 0;
    std::uint64_t heapUsed = 0;
    /// Percent of the heap in use.
    float usedShare = 0.0f;
    std::uint64_t totalReserved = 0;
    std::uint64_t totalAllocated = 0;
    float allocatedShare = 0.0f;
    /// Megabytes.
    int managedTotal = 0;

    /// Reads the figures now.
    void Collect();
};

} // namespace sitework
