/// The game's own fast random numbers: xorshift with 128 bits of state, the same sequence for the same seed.
#pragma once

#include <cstdint>
#include <span>

namespace sitework {

class XorShiftRandom {
public:
    /// Seeded from the millisecond clock.
    XorShiftRandom();
    explicit XorShiftRandom(std::int32_t seed);

    /// A new sequence; random bits already drawn for `NextFlag` are still handed out.
    void Reinitialise(std::int32_t seed);

    /// 0 to 2^31 - 2.
    std::int32_t Next();
    /// 0 up to `upper`, without it. Throws `std::out_of_range` for a negative bound, and then draws nothing.
    std::int32_t NextBelow(std::int32_t upper);
    /// `lower` up to `upper`, without it. Throws `std::out_of_range` when `upper` is below `lower`.
    std::int32_t NextRange(std::int32_t lower, std::int32_t upper);
    /// 0 up to 1, without it.
    double NextFraction();
    void FillBytes(std::span<std::uint8_t> buffer);
    std::uint32_t NextUnsigned();
    /// 0 to 2^31 - 1.
    std::int32_t NextNonNegative();
    /// One generator step gives 32 of these.
    bool NextFlag();

private:
    static constexpr std::uint32_t kSeedY = 842502087;
    static constexpr std::uint32_t kSeedZ = 3579807591;
    static constexpr std::uint32_t kSeedW = 273326509;
    static constexpr double kPerInt31 = 1.0 / 2147483648.0;  // 2^-31
    static constexpr double kPerUint32 = 1.0 / 4294967296.0; // 2^-32
    static constexpr std::uint32_t kWordUsedUp = 1;

    std::uint32_t Step();

    std::uint32_t x = 0;
    std::uint32_t y = kSeedY;
    std::uint32_t z = kSeedZ;
    std::uint32_t w = kSeedW;
    std::uint32_t flagWord = 0;
    std::uint32_t flagBit = kWordUsedUp;
};

} // namespace sitework
