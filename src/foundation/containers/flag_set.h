/// A set of bit flags that a group of renderers shows: the lamps of a traffic vehicle or a machine.
#pragma once

#include "engine_api/objects/delegate.h"
#include "engine_api/objects/ref.h"

#include <cstdint>
#include <vector>

namespace sitework {

class Renderer;

/// Bits 0 to 8 reach the materials as one product of primes, which the shader tests for divisibility to light each
/// lamp. The product of all nine is above 2^24, so it goes to the shader as a true integer, not a float.
class FlagSet {
public:
    static constexpr int kShownBits = 9;
    /// The prime of each shown bit; 13 is left out.
    static constexpr std::int32_t kPrimes[kShownBits] = {2, 3, 5, 7, 11, 17, 19, 23, 29};
    /// The integer property of the lamp shaders.
    static constexpr const char* kPropertyName = "lampFlags";

    /// Writes the materials at once: none of the flags is set. Every renderer must be there.
    FlagSet(std::vector<Ref<Renderer>> renderers, Delegate<void(std::int32_t)> listener = {});

    /// Sets or clears the bits of `mask`. A change writes the materials and tells the listener.
    void SetFlags(std::int32_t mask, bool on);
    /// Replaces the flags; a change writes the materials, but tells nobody.
    void SetAll(std::int32_t value);
    bool HasAll(std::int32_t mask) const { return (flags & mask) == mask; }
    std::int32_t Flags() const { return flags; }

    /// The value the materials get for `flags`: 1 with no shown bit set.
    static std::int32_t PrimeProduct(std::int32_t flags);

private:
    void WriteMaterials() const;

    std::vector<Ref<Renderer>> renderers;
    Delegate<void(std::int32_t)> listener;
    /// Last, where an owner that reads them often finds them beside what follows the set.
    std::int32_t flags = 0;
    bool hasListener = false;
};

} // namespace sitework
