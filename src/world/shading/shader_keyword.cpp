// A keyword switched for every shader at once.
#include "world/shading/shader_keyword.h"

#include "engine_api/rendering/shader.h"

namespace sitework {

ShaderKeyword::ShaderKeyword(PropertyId name) : name(name), enabled(Shader::IsKeywordEnabled(name)) {}

void ShaderKeyword::Enable() {
    if (!enabled) {
        enabled = true;
        Shader::EnableKeyword(name);
    }
}

void ShaderKeyword::Disable() {
    if (enabled) {
        enabled = false;
        Shader::DisableKeyword(name);
    }
}

} // namespace sitework
