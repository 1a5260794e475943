/// A set of the 32 layers that game objects lie on.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sitework {

class ContentNode;

inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;

struct LayerMask {
    std::uint32_t bits = 0;

    template <class... Layers>
    static constexpr LayerMask Of(Layers... layers) {
        return {(0u | ... | (1u << layers))};
    }
    static constexpr LayerMask All() { return {~0u}; }
    // Before the masks made with it: a template member is usable in a constant only once it is defined.
    template <class... Layers>
    constexpr LayerMask Without(Layers... layers) const {
        return {bits & ~Of(layers...).bits};
    }
    /// What a query sees unless it is told otherwise.
    static constexpr LayerMask DefaultRaycast() { return All().Without(kIgnoreRaycastLayer); }

    /// The number that content/constants/layers.yaml gives a name.
    static std::optional<int> NameToLayer(std::string_view name);

    constexpr bool Contains(int layer) const { return (bits >> layer & 1u) != 0; }

    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return {a.bits | b.bits}; }
    friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return {a.bits & b.bits}; }
    friend constexpr LayerMask operator~(LayerMask mask) { return {~mask.bits}; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

/// A list of layers (`[$layers.ground, $layers.cargo]`), `{except: [...]}` or `All`.
void ReadContent(LayerMask& mask, const ContentNode& node);

} // namespace sitework
