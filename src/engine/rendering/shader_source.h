/// A shader file with its includes filled in and its `#pragma` lines understood.
#pragma once

#include "engine_api/rendering/shader.h"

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
};

/// Throws when the file cannot be opened.
std::string ReadShaderFile(const std::filesystem::path& file);

} // namespace sitework::engine
