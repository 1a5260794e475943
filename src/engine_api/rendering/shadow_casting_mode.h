/// Whether a surface throws a shadow.
#pragma once

#include <cstdint>

namespace sitework {

/// One byte, as it lies among a renderer's flags.
enum class ShadowCastingMode : std::uint8_t { Off, On, ShadowsOnly };

} // namespace sitework
