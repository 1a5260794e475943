// Prime numbers by trial division, for the worker pool's warm-up job.
#include "foundation/math/primes.h"

namespace sitework::Primes {

std::int64_t NthPrime(int n) {
    int count = 0;
    std::int64_t candidate = 2;
    while (count < n) {
        for (std::int64_t divisor = 2;; ++divisor) {
            if (candidate < divisor * divisor) {
                ++count;
                break;
            }
            if (candidate % divisor == 0) {
                break;
            }
        }
        ++candidate;
    }
    return candidate - 1;
}

} // namespace sitework::Primes
