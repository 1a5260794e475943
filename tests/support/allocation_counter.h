/// Counts heap allocations, for the paths that must make none.
#pragma once

#include <cstddef>

namespace sitework::test {

/// Calls of `operator new` on this thread since the counter was made.
class AllocationCounter {
public:
    AllocationCounter();
    std::size_t Count() const;

private:
    std::size_t start;
};

} // namespace sitework::test
