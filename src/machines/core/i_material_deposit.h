/// A place that collects poured material for pay, as the dumps of tippers and the pouring of buckets reach it: it
/// takes one material at a time.
#pragma once

#include <cstdint>

namespace sitework {

class IMaterialDeposit {
public:
    static constexpr std::uint8_t kNoMaterial = 0;

    /// The material being collected; `kNoMaterial` when none.
    virtual std::uint8_t GetMaterialType() const = 0;
    /// Adds an amount (m³) of a material and restarts the pay delay. Callers add only while the deposit collects
    /// nothing or their own material, so one deposit never mixes two.
    virtual void AddMaterial(std::uint8_t type, float amount) = 0;

protected:
    ~IMaterialDeposit() = default;
};

} // namespace sitework
