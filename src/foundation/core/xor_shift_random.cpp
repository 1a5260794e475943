// The game's own fast random numbers: xorshift with 128 bits of state, the same sequence for the same seed.
#include "foundation/core/xor_shift_random.h"

#include "engine_api/time/time.h"

#include <fmt/format.h>

#include <stdexcept>

namespace sitework {

// Draws numbers by stepping four 32-bit words of state and mapping the output to the range asked
// for. Most draws take one step; Next may repeat, FillBytes takes one per four bytes, and NextFlag
// one per 32 flags. Equal seeds therefore give equal results only while the same calls follow in
// the same order.
XorShiftRandom::XorShiftRandom() : XorShiftRandom(Time::TickCount()) {}

XorShiftRandom::XorShiftRandom(std::int32_t seed) {
    Reinitialise(seed);
}

void XorShiftRandom::Reinitialise(std::int32_t seed) {
    // Only this word takes the seed. The others restart at nonzero constants, so even seed 0
    // avoids the all-zero state, which Step could never leave.
    x = static_cast<std::uint32_t>(seed);
    y = kSeedY;
    z = kSeedZ;
    w = kSeedW;
}

std::uint32_t XorShiftRandom::Step() {
    const std::uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
}

std::int32_t XorShiftRandom::Next() {
    constexpr std::uint32_t kMask = 0x7FFFFFFF;
    while ((Step() & kMask) == kMask) {
    }
    return static_cast<std::int32_t>(w & kMask);
}

std::int32_t XorShiftRandom::NextNonNegative() {
    return static_cast<std::int32_t>(Step() & 0x7FFFFFFF);
}

std::uint32_t XorShiftRandom::NextUnsigned() {
    return Step();
}

double XorShiftRandom::NextFraction() {
    return static_cast<double>(Step() & 0x7FFFFFFF) * kPerInt31;
}

std::int32_t XorShiftRandom::NextBelow(std::int32_t upper) {
    if (upper < 0) {
        throw std::out_of_range(fmt::format("upper is {}, below 0", upper));
    }
    return static_cast<std::int32_t>(static_cast<double>(Step() & 0x7FFFFFFF) * kPerInt31 * upper);
}

std::int32_t XorShiftRandom::NextRange(std::int32_t lower, std::int32_t upper) {
    if (upper < lower) {
        throw std::out_of_range(fmt::format("upper is {}, below lower {}", upper, lower));
    }
    // Unsigned subtraction wraps where signed would overflow. A span above 2^31 - 1 comes out
    // negative: -2000000000 to 2000000000 gives -294967296, which selects the 64-bit width and all
    // 32 random bits below.
    const auto range = static_cast<std::int32_t>(static_cast<std::uint32_t>(upper) - static_cast<std::uint32_t>(lower));
    Step();
    if (range >= 0) {
        return lower + static_cast<std::int32_t>(static_cast<double>(w & 0x7FFFFFFF) * kPerInt31 * range);
    }
    const auto wide = static_cast<std::int64_t>(upper) - static_cast<std::int64_t>(lower);
    return static_cast<std::int32_t>(
        lower + static_cast<std::int64_t>(static_cast<double>(w) * kPerUint32 * static_cast<double>(wide)));
}

void XorShiftRandom::FillBytes(std::span<std::uint8_t> buffer) {
    std::size_t i = 0;
    while (i < buffer.size()) {
        std::uint32_t word = Step();
        // Low byte first. Five bytes take two steps, and the second word's other three bytes are
        // dropped.
        for (int byte = 0; byte < 4 && i < buffer.size(); ++byte, ++i) {
            buffer[i] = static_cast<std::uint8_t>(word);
            word >>= 8;
        }
    }
}

bool XorShiftRandom::NextFlag() {
    // The mask walks from the top bit down to bit 0, so a mask of 1 means the last flag has been
    // handed out.
    if (flagBit == kWordUsedUp) {
        flagWord = Step();
        flagBit = 0x80000000u;
        return (flagWord & flagBit) == 0;
    }
    flagBit >>= 1;
    return (flagWord & flagBit) == 0;
}

} // namespace sitework
