// Gives memory back to the system after a burst of allocations, but only when the heap has grown by a fair amount, so
// that it can be called on every window close and every streaming unload.
#include "foundation/core/memory_util.h"

#include "engine_api/system/engine_static.h"
#include "engine_api/system/system_info.h"

namespace sitework {
namespace {

struct MemoryState {
    std::int64_t lastTotal = 0;
};
EngineStatic<MemoryState> state;

} // namespace

void MemoryUtil::CollectIfGrown() {
    CollectIfGrown(MemoryInfo::HeapUsed());
}

bool MemoryUtil::CollectIfGrown(std::int64_t currentBytes) {
    std::int64_t& lastTotal = state->lastTotal;
    if (currentBytes < lastTotal) {
        lastTotal = currentBytes;
        return false;
    }
    if (currentBytes - lastTotal > kGrowthThreshold) {
        // The size before the release is kept, so the next call sees a smaller heap and only lowers it.
        lastTotal = currentBytes;
        Collect();
        return true;
    }
    return false;
}

void MemoryUtil::Collect() {
    MemoryInfo::ReleaseUnused();
}

std::int64_t MemoryUtil::LastTotal() {
    return state->lastTotal;
}

} // namespace sitework
