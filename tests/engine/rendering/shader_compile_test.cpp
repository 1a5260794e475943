#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_program.h"
#include "engine/rendering/shader_source.h"
#include "engine/system/build_info.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <filesystem>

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
        const auto mixes = 1u << shader->Source().keywords.size();
        for (std::uint32_t bits = 0; bits < mixes; ++bits) {
            EXPECT_NE(engine::GpuShader::Program(*shader, bits), nullptr) << entry.path() << " with " << bits;
            ++programs;
        }
    }
    EXPECT_GT(programs, 20);
    Shader::WarmupAllShaders();
}

TEST_F(ShaderCompileTest, AWarmedShaderStaysCompiledWhenTheSceneThatUsedItLetsGo) {
    engine::GpuDevice::Require();
    Shader::WarmupAllShaders();
    const Shader* warmed = Shader::Find("lit").get();
    const engine::GpuProgram* program = engine::GpuShader::Program(*warmed, 0);
    Resources::UnloadUnusedAssets();
    Shader::WarmupAllShaders();
    EXPECT_EQ(Shader::Find("lit").get(), warmed) << "still loaded, not read again";
    EXPECT_EQ(engine::GpuShader::Program(*Shader::Find("lit"), 0), program) << "and not compiled again";
}

} // namespace
} // namespace sitework
