// A set of bit flags that a group of renderers shows: the lamps of a traffic vehicle or a machine.
#include "foundation/containers/flag_set.h"

#include "engine_api/rendering/material.h"
#include "engine_api/rendering/property_id.h"
#include "engine_api/rendering/renderer.h"

namespace sitework {

// `hasListener` reads `this->listener` because the parameter of the same name has already been
// moved from; it can do so since the class declares `listener` ahead of `hasListener`.
FlagSet::FlagSet(std::vector<Ref<Renderer>> renderers, Delegate<void(std::int32_t)> listener)
    : renderers(std::move(renderers)), listener(std::move(listener)), hasListener(static_cast<bool>(this->listener)) {
    WriteMaterials();
}

void FlagSet::SetFlags(std::int32_t mask, bool on) {
    // With flags 5 and mask 3, setting gives 7 and clearing gives 4.
    const std::int32_t changed = on ? flags | mask : flags & ~mask;
    if (changed == flags) {
        return;
    }
    // Stored before the listener runs, so a listener that calls `Flags` sees the new value.
    flags = changed;
    WriteMaterials();
    if (hasListener) {
        listener(flags);
    }
}

void FlagSet::SetAll(std::int32_t value) {
    if (value == flags) {
        return;
    }
    flags = value;
    WriteMaterials();
}

// Bits 0 and 2 give 2 x 5 = 10. All nine give 497668710, which still fits 32 bits. Higher bits
// leave the product alone.
std::int32_t FlagSet::PrimeProduct(std::int32_t value) {
    std::int32_t product = 1;
    for (int bit = 0; bit < kShownBits; ++bit) {
        if ((value >> bit & 1) != 0) {
            product *= kPrimes[bit];
        }
    }
    return product;
}

void FlagSet::WriteMaterials() const {
    static const PropertyId property(kPropertyName);
    const std::int32_t product = PrimeProduct(flags);
    for (const Ref<Renderer>& renderer : renderers) {
        renderer->GetMaterial()->SetInteger(property, product);
    }
}

} // namespace sitework
