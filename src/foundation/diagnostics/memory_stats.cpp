// The program's memory as the developer overlay shows it: the heap in use and held, and the memory resident.
#include "foundation/diagnostics/memory_stats.h"

#include "engine_api/system/system_info.h"

namespace sitework {

namespace {

constexpr int kMegabyteShift = 20;

float Share(std::uint64_t part, std::uint64_t whole) {
    // An empty whole has no share rather than a division by zero.
    if (whole == 0) {
        return 0.0f;
    }
    return (1.0f - static_cast<float>(whole - part) / static_cast<float>(whole)) * 100.0f;
}

} // namespace

void MemoryStats::Collect() {
    heapUsed = static_cast<std::uint64_t>(MemoryInfo::HeapUsed());
    heapSize = static_cast<std::uint64_t>(MemoryInfo::HeapSize());
    usedShare = Share(heapUsed, heapSize);
    totalReserved = static_cast<std::uint64_t>(MemoryInfo::PeakResident());
    totalAllocated = static_cast<std::uint64_t>(MemoryInfo::Resident());
    allocatedShare = Share(totalAllocated, totalReserved);
    managedTotal = static_cast<int>(heapSize >> kMegabyteShift);
}

} // namespace sitework
