/// A shader file with its includes filled in and its `#pragma` lines understood.
#pragma once

#include "engine_api/rendering/shader.h"

#include <cstdint>
#include <filesystem>

namespace sitework::engine {

enum class BlendMode { Off, Alpha, Additive };
enum class CullMode { Back, Front, Off };

struct RenderState {
    BlendMode blend = BlendMode::Off;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    bool depthTest = true;
};

struct ShaderSource {
    struct Keyword {
        PropertyId name;
        PropertyId property; ///< While this is set, the keyword is on by itself.
    };

    /// Throws `ContentError`.
    static ShaderSource Parse(std::string name, std::string_view text);

    std::string code;               ///< Its `#line` directives number the files as `files` does.
    std::vector<std::string> files; ///< The shader's own, then its includes.
    RenderState state;
    int queue = RenderQueue::kGeometry;
    std::vector<Keyword> keywords;
    PropertyId instanceVector;
    MaterialPropertyBlock defaults;

    /// The keywords that the sun's shadow map switches, whatever the material says.
    inline static const PropertyId kShadowsKeyword{"SHADOWS"};
    inline static const PropertyId kSoftShadowsKeyword{"SOFT_SHADOWS"};

    /// The bits of the variant with each keyword on or off: the two shadow keywords by `shadows` and `softShadows`,
    /// every other by `otherOn(keyword)`. Only the first 32 keywords tell variants apart. Soft shadows shape only a
    /// shadow that is looked up: a draw without shadows takes one variant however soft the map's would be.
    template <class OtherOn>
    std::uint32_t VariantBits(bool shadows, bool softShadows, OtherOn otherOn) const {
        softShadows = softShadows && shadows;
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < keywords.size() && i < 32; ++i) {
            const Keyword& keyword = keywords[i];
            bool on = false;
            if (keyword.name == kShadowsKeyword) {
                on = shadows;
            } else if (keyword.name == kSoftShadowsKeyword) {
                on = softShadows;
            } else {
                on = otherOn(keyword);
            }
            bits |= on ? 1u << i : 0u;
        }
        return bits;
    }
};

/// Throws when the file cannot be opened.
std::string ReadShaderFile(const std::filesystem::path& file);

} // namespace sitework::engine
