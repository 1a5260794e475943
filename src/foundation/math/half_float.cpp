// Conversion between 32-bit floats and the 16-bit floats of the binary mesh format, by five lookup tables built once.
#include "foundation/math/half_float.h"

#include <array>
#include <bit>
#include <stdexcept>

namespace sitework::HalfFloat {

namespace {

// Both conversions use the sign and exponent bits as table indexes, so subnormals, infinities and
// NaN need no branches of their own at run time. `ToSingle` adds a mantissa entry and an exponent
// entry to form the float's bit pattern; `FromSingle` adds a shifted mantissa to a base.
// `BuildTables` is evaluated as a constant expression, so the functions share only read-only data
// and need no set-up call.
constexpr std::uint32_t kSignBit = 1u << 31;
constexpr std::uint32_t kMantissaBits = (1u << 23) - 1;

constexpr std::uint32_t Mantissa(std::uint32_t i) {
    std::uint32_t m = i << 13;
    // 113 is the float exponent field of 2^-14. For i = 1 ten shifts bring it down to 103, which
    // is 2^-24, the smallest subnormal half.
    std::uint32_t e = 113u << 23;
    if ((i & 0x400u) == 0) {
        // Shift the subnormal's leading one into the implicit bit, lowering the exponent for each step.
        do {
            e -= 1u << 23;
            m <<= 1;
        } while ((m & 0x800000u) == 0);
    }
    return e | (m & ~0x800000u);
}

struct Tables {
    std::array<std::uint32_t, 2048> mantissa{};
    std::array<std::uint32_t, 64> exponent{};
    std::array<std::uint16_t, 64> offset{};
    std::array<std::uint16_t, 512> base{};
    std::array<std::uint8_t, 512> shift{};
};

constexpr Tables BuildTables() {
    Tables t;
    // Starts at 1 because zero has no leading one for the loop in `Mantissa` to find; entry 0
    // stays 0.
    for (std::uint32_t i = 1; i < 1024; ++i) {
        t.mantissa[i] = Mantissa(i);
    }
    for (std::uint32_t i = 0; i < 1024; ++i) {
        // 112 is the difference of the exponent biases, 127 - 15. For 0x3C00 the exponent entry
        // adds 15, giving 127, which is 1.0.
        t.mantissa[1024 + i] = (112u << 23) + (i << 13);
    }
    for (std::uint32_t i = 1; i < 31; ++i) {
        t.exponent[i] = i << 23;
        t.exponent[32 + i] = kSignBit + (i << 23);
    }
    // 143 + 112 = 255, the exponent field of infinity and NaN.
    t.exponent[31] = 143u << 23;
    t.exponent[32] = kSignBit;
    t.exponent[63] = kSignBit + (143u << 23);
    for (std::size_t i = 0; i < 64; ++i) {
        t.offset[i] = (i == 0 || i == 32) ? 0 : 1024;
    }
    for (int i = 0; i < 256; ++i) {
        const int e = i - 127;
        std::uint16_t base = 0;
        std::uint8_t shift = 0;
        if (e < -24) {
            base = 0x0000;
            shift = 24;
        } else if (e < -14) {
            // The implicit leading one becomes an explicit bit: e = -15 gives base 0x200 and shift
            // 14.
            base = static_cast<std::uint16_t>(0x0400 >> (-e - 14));
            shift = static_cast<std::uint8_t>(-e - 1);
        } else if (e <= 15) {
            base = static_cast<std::uint16_t>((e + 15) << 10);
            shift = 13;
        } else if (e < 128) {
            base = 0x7C00;
            shift = 24;
        } else {
            base = 0x7C00;
            shift = 13;
        }
        const auto index = static_cast<std::size_t>(i);
        t.base[index] = base;
        t.base[index + 256] = static_cast<std::uint16_t>(base | 0x8000);
        t.shift[index] = shift;
        t.shift[index + 256] = shift;
    }
    return t;
}

constexpr Tables kTables = BuildTables();

} // namespace

std::uint32_t ConvertMantissa(std::uint32_t mantissa) {
    return Mantissa(mantissa);
}

float ToSingle(std::uint32_t half) {
    const std::uint32_t high = half >> 10;
    if (high >= 64) {
        throw std::out_of_range("a half float has 16 bits");
    }
    const std::uint32_t bits = kTables.mantissa[kTables.offset[high] + (half & 0x3FFu)] + kTables.exponent[high];
    return std::bit_cast<float>(bits);
}

std::uint16_t FromSingle(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t k = bits >> 23;
    // For 1.5, k is 127: base 0x3C00 plus 0x400000 >> 13 = 0x200 gives 0x3E00.
    return static_cast<std::uint16_t>((kTables.base[k] + ((bits & kMantissaBits) >> kTables.shift[k])) & 0xFFFFu);
}

} // namespace sitework::HalfFloat
