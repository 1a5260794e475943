/// Conversion between 32-bit floats and the 16-bit floats of the binary mesh format, by five lookup tables built
/// once. Conversion to half truncates: it never rounds to the nearest half.
#pragma once

#include <cstdint>

namespace sitework::HalfFloat {

/// `half` above 0xFFFF throws `std::out_of_range`.
float ToSingle(std::uint32_t half);
std::uint16_t FromSingle(float value);
/// The float bit pattern of the subnormal half with mantissa `mantissa` (0..1023), normalised.
std::uint32_t ConvertMantissa(std::uint32_t mantissa);

} // namespace sitework::HalfFloat
