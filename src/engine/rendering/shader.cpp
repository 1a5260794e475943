// A program that colours surfaces, from a `.shader` file (see docs/rendering.md), and the values that all share.
#include "engine_api/rendering/shader.h"

#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_program.h"
#include "engine/rendering/shader_source.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/resources/asset_loader.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"

#include <algorithm>

namespace sitework {

namespace {

EngineStatic<MaterialPropertyBlock> globals;
EngineStatic<std::vector<PropertyId>> globalKeywords;
/// The shaders warmed up so far, held so that their compiled programs outlive the scenes that first used them.
EngineStatic<std::vector<std::shared_ptr<Shader>>> warmed;

std::shared_ptr<Asset> ReadShader(const std::filesystem::path& file) {
    return std::make_shared<Shader>(file.string(), engine::ReadShaderFile(file));
}

} // namespace

SITEWORK_REGISTER(AssetLoader::ForFile<Shader>(".shader", &ReadShader));
SITEWORK_REGISTER(AssetLoader::ForOtherFile(".glsl"));

Shader::Shader(std::string name, std::string_view text)
    : source(std::make_unique<engine::ShaderSource>(engine::ShaderSource::Parse(std::move(name), text))) {}

Shader::~Shader() = default;

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    return Resources::Load<Shader>("shaders/" + std::string(name));
}

MaterialPropertyBlock& Shader::Globals() {
    return *globals;
}

void Shader::EnableKeyword(PropertyId keyword) {
    DisableKeyword(keyword);
    globalKeywords->push_back(keyword);
}

void Shader::DisableKeyword(PropertyId keyword) {
    std::erase(*globalKeywords, keyword);
}

bool Shader::IsKeywordEnabled(PropertyId keyword) {
    return std::find(globalKeywords->begin(), globalKeywords->end(), keyword) != globalKeywords->end();
}

void Shader::WarmUp(bool inShadow) const {
    if (engine::GpuDevice::Current() == 0) {
        return;
    }
    // The variant that a surface in the sun's shadow draws with at the present quality, with the keywords that are on
    // for every shader: a variant of another quality is never drawn, and would only hold the device's memory.
    const ShadowQuality shadows = QualitySettings::Current().shadows;
    const std::uint32_t bits = source->VariantBits(
        inShadow && shadows != ShadowQuality::Off, shadows == ShadowQuality::Soft,
        [](const engine::ShaderSource::Keyword& keyword) { return IsKeywordEnabled(keyword.name); });
    engine::GpuShader::Program(*this, bits);
}

void Shader::WarmupAllShaders() {
    // The shaders that play draws with. Particles take no shadow. The plain unlit shader is left out: only the
    // developer tools draw with it, and a program linked and never drawn holds the driver's memory for the whole run.
    struct Warmed {
        std::string_view name;
        bool inShadow = true;
    };
    for (const auto& [name, inShadow] :
         {Warmed{"lit"}, Warmed{"transparent"}, Warmed{"unlit_transparent"}, Warmed{"particle", false},
          Warmed{"particle_additive", false}, Warmed{"sky"}, Warmed{"canvas"}, Warmed{"shadow_caster"}}) {
        if (const auto shader = Find(name)) {
            shader->WarmUp(inShadow);
            if (engine::GpuDevice::Current() != 0 && std::ranges::find(*warmed, shader) == warmed->end()) {
                warmed->push_back(shader);
            }
        }
    }
}

int Shader::GetRenderQueue() const {
    return source->queue;
}

} // namespace sitework
