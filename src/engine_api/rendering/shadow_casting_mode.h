/// Whether a surface throws a shadow.
#pragma once

namespace sitework {

enum class ShadowCastingMode { Off, On, ShadowsOnly };

} // namespace sitework
