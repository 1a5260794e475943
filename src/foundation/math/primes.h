/// Prime numbers by trial division, for the worker pool's warm-up job.
#pragma once

#include <cstdint>

namespace sitework::Primes {

/// The n-th prime: 1 gives 2, 2 gives 3, 10 gives 29. 0 or less gives 1.
std::int64_t NthPrime(int n);

} // namespace sitework::Primes
