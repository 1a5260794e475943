/// Remembers the exponent of the last bias parameter, saving a logarithm per call while the parameter stays.
#pragma once

namespace sitework {

struct BiasGainCache {
    float lastBias = 0.0f;
    /// ln(lastBias) / ln(0.5).
    float exponent = 0.0f;
    /// A new cache holds no parameter, so its first use always computes.
    bool holdsBias = false;
};

} // namespace sitework
