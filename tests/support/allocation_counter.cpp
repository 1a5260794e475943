#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t allocations = 0;
}

// The address sanitizer brings its own allocator, whose checks are worth more than the count.
#ifndef SITEWORK_SANITIZE
void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif

namespace sitework::test {

AllocationCounter::AllocationCounter() : start(allocations) {}

std::size_t AllocationCounter::Count() const {
    return allocations - start;
}

} // namespace sitework::test
