/*
 * Compiles shaders on the graphics device and counts the variants each one then holds. A variant
 * is picked by a mask with one bit for each keyword the shader declares, and GpuShader::Program
 * gives the program for a mask. Two tests compare the count before and after a call: an equal
 * count means that nothing new was compiled. Enabled keywords and quality settings are global, so
 * the last test puts back what it changed.
 */
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_program.h"
#include "engine/rendering/shader_source.h"
#include "engine/system/build_info.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

namespace sitework {
namespace {

class ShaderCompileTest : public test::EngineTest {};

TEST_F(ShaderCompileTest, EveryShaderOfTheGameCompilesWithEveryMixOfItsKeywords) {
    engine::GpuDevice::Require();
    int programs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine::build_info::ContentDirectory() / "shaders")) {
        if (entry.path().extension() != ".shader") {
            continue;
        }
        const auto shader = Shader::Find(entry.path().stem().string());
        ASSERT_NE(shader, nullptr) << entry.path();
        // One bit per keyword, so n keywords make 2^n masks: three give 8, from 0 to 7, where 5
        // turns on the first and the third.
        const auto mixes = 1u << shader->Source().keywords.size();
        for (std::uint32_t bits = 0; bits < mixes; ++bits) {
            EXPECT_NE(engine::GpuShader::Program(*shader, bits), nullptr) << entry.path() << " with " << bits;
            ++programs;
        }
        // The next shader compiles after the driver was told to give its compiler's memory back: the end of a frame
        // that compiled, then of one that compiled nothing.
        engine::GpuShader::ReleaseCompilerAfterLinking();
        engine::GpuShader::ReleaseCompilerAfterLinking();
    }
    // Without this a directory that holds no shader would pass, as none of the checks in the loop
    // would have run.
    EXPECT_GT(programs, 20);
    Shader::WarmupAllShaders();
}

TEST_F(ShaderCompileTest, AWarmedShaderStaysCompiledWhenTheSceneThatUsedItLetsGo) {
    engine::GpuDevice::Require();
    Shader::WarmupAllShaders();
    // A bare pointer holds no share in the shader, so it is not this test that keeps it loaded
    // through the unloading below.
    const Shader* warmed = Shader::Find("lit").get();
    const std::size_t variants = engine::GpuShader::Variants(*warmed);
    Resources::UnloadUnusedAssets();
    Shader::WarmupAllShaders();
    EXPECT_EQ(Shader::Find("lit").get(), warmed) << "still loaded, not read again";
    EXPECT_EQ(engine::GpuShader::Variants(*warmed), variants) << "and not compiled again";
    EXPECT_EQ(engine::GpuShader::Variants(*Shader::Find("unlit")), 0u) << "only the developer tools draw with it";
}

TEST_F(ShaderCompileTest, AWarmUpCompilesTheOneVariantThatAShadowedSurfaceOrAParticleDrawsWithAtThePresentQuality) {
    engine::GpuDevice::Require();
    // A copy, not a reference, as the loop below writes to the current settings themselves.
    const QualitySettings before = QualitySettings::Current();
    const PropertyId highlight("HIGHLIGHT");
    // Enabled before the warm-ups, as each mix expected below contains it.
    Shader::EnableKeyword(highlight);
    const auto bitsOf = [](const Shader& shader, const std::vector<std::string_view>& keywords) {
        std::uint32_t bits = 0;
        const auto& declared = shader.Source().keywords;
        for (std::size_t i = 0; i < declared.size(); ++i) {
            // Bit i stands for the i-th declared keyword, so the order of the list does not matter
            // and a name the shader does not declare adds nothing. Were SHADOWS, SOFT_SHADOWS and
            // HIGHLIGHT declared in that order, the list SHADOWS, HIGHLIGHT would give 1 + 4 = 5.
            bits |= std::ranges::find(keywords, declared[i].name.Name()) != keywords.end() ? 1u << i : 0u;
        }
        return bits;
    };
    struct Case {
        ShadowQuality shadows;
        std::vector<std::string_view> keywords;
    };
    for (const auto& [shadows, keywords] :
         {Case{ShadowQuality::Soft, {"SHADOWS", "SOFT_SHADOWS", "HIGHLIGHT"}},
          Case{ShadowQuality::Hard, {"SHADOWS", "HIGHLIGHT"}}, Case{ShadowQuality::Off, {"HIGHLIGHT"}}}) {
        QualitySettings::Current().shadows = shadows;
        // Made anew for each quality, so that variants compiled in an earlier round are not
        // counted.
        const Shader surface("lit surface", "#include \"include/lit_surface.glsl\"\n");
        surface.WarmUp();
        EXPECT_EQ(engine::GpuShader::Variants(surface), 1u) << static_cast<int>(shadows);
        // Had the warm-up compiled another mix than this one, asking for it would add a second
        // variant and the next check would see 2.
        EXPECT_NE(engine::GpuShader::Program(surface, bitsOf(surface, keywords)), nullptr);
        EXPECT_EQ(engine::GpuShader::Variants(surface), 1u) << static_cast<int>(shadows) << ": the one drawn";
        // A particle takes no shadow, at any quality.
        const Shader dust("particle surface", "#include \"include/particle_surface.glsl\"\n");
        dust.WarmUp(false);
        EXPECT_NE(engine::GpuShader::Program(dust, bitsOf(dust, {"HIGHLIGHT"})), nullptr);
        EXPECT_EQ(engine::GpuShader::Variants(dust), 1u) << static_cast<int>(shadows) << ": the one a particle draws";
    }
    // The game's own particles are warmed up so.
    QualitySettings::Current().shadows = ShadowQuality::Soft;
    Shader::WarmupAllShaders();
    const Shader& particle = *Shader::Find("particle");
    const std::size_t warmed = engine::GpuShader::Variants(particle);
    EXPECT_NE(engine::GpuShader::Program(particle, bitsOf(particle, {"HIGHLIGHT"})), nullptr);
    EXPECT_EQ(engine::GpuShader::Variants(particle), warmed);
    Shader::DisableKeyword(highlight);
    QualitySettings::Current() = before;
}

} // namespace
} // namespace sitework
