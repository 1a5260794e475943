#include "engine/rendering/frame_capture.h"
#include "engine/rendering/gpu/driver_release.h"
#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/render_system.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/light.h"
#include "engine_api/rendering/primitives.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/system/system_info.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace sitework {
namespace {

constexpr int kSide = 2048;
constexpr std::size_t kTargetBytes = std::size_t{kSide} * kSide * 4;

/// What the process's allocations hold, the driver's among them.
std::size_t InUse() {
    const struct mallinfo2 figures = mallinfo2();
    return figures.uordblks + figures.hblkhd;
}

GLuint Stage(GLenum stage, const char* code) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &code, nullptr);
    glCompileShader(shader);
    return shader;
}

/// A program that fills the view, and three large targets, drawn into one after another so that the driver has
/// several batches of drawing in flight at once, as a frame with shadows, reflections and the screen's targets has.
class DeviceMemoryTest : public test::EngineTest {
protected:
    DeviceMemoryTest() {
        engine::GpuDevice::Require();
        program = glCreateProgram();
        const GLuint vertex = Stage(GL_VERTEX_SHADER, "#version 300 es\nconst vec2 corners[3] = vec2[3](vec2(-1.0, "
                                                      "-1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));\nvoid main() { "
                                                      "gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); }\n");
        const GLuint fragment = Stage(GL_FRAGMENT_SHADER, "#version 300 es\nprecision mediump float;\nout vec4 color;\n"
                                                          "void main() { color = vec4(1.0, 0.5, 0.0, 1.0); }\n");
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        glGenVertexArrays(1, &vertexArray);
        glGenTextures(3, textures.data());
        glGenFramebuffers(3, framebuffers.data());
        for (std::size_t i = 0; i < textures.size(); ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kSide, kSide);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[i], 0);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    ~DeviceMemoryTest() override {
        glDeleteProgram(program);
        glDeleteVertexArrays(1, &vertexArray);
    }

    void SetUp() override {
#ifdef SITEWORK_SANITIZE
        // The C library's heap is not the one in use there, and the sanitizer holds freed memory back on purpose.
        GTEST_SKIP() << "the heap's figures are the address sanitizer's";
#endif
    }

    void DrawInto(GLuint framebuffer, int side, int times) const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, side, side);
        glUseProgram(program);
        glBindVertexArray(vertexArray);
        for (int i = 0; i < times; ++i) {
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }

    GLuint program = 0;
    GLuint vertexArray = 0;
    std::array<GLuint, 3> textures{};
    std::array<GLuint, 3> framebuffers{};
};

TEST_F(DeviceMemoryTest, TheDriverLetsGoOfDeletedTargetsThatItsBatchesInFlightDrewInto) {
    for (int frame = 0; frame < 3; ++frame) {
        for (const GLuint framebuffer : framebuffers) {
            DrawInto(framebuffer, kSide, 100);
        }
        glFlush();
    }
    glFinish();
    const std::size_t drawn = InUse();
    glDeleteFramebuffers(3, framebuffers.data());
    glDeleteTextures(3, textures.data());
    // Frames of one small target each, finished one by one, as the rest of a run may draw for minutes.
    GLuint small = 0;
    GLuint smallTarget = 0;
    glGenRenderbuffers(1, &smallTarget);
    glBindRenderbuffer(GL_RENDERBUFFER, smallTarget);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 64, 64);
    glGenFramebuffers(1, &small);
    glBindFramebuffer(GL_FRAMEBUFFER, small);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, smallTarget);
    for (int frame = 0; frame < 10; ++frame) {
        DrawInto(small, 64, 1);
        glFinish();
    }

    engine::DriverRelease::Run();
    EXPECT_LT(InUse() + kTargetBytes * 5 / 2, drawn) << "the three targets' memory went back";
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), small) << "the framebuffer is as it was";
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    glDeleteFramebuffers(1, &small);
    glDeleteRenderbuffers(1, &smallTarget);
}

TEST_F(DeviceMemoryTest, TheHeapsFreePagesBetweenLiveBlocksGoBackToTheSystem) {
    // Blocks as small as the driver's batch data, each sixteenth kept, so that the heap's top cannot simply shrink.
    constexpr std::size_t kBlock = 32 * 1024;
    constexpr std::size_t kBlocks = 2048;
    std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
    for (auto& block : blocks) {
        block = std::make_unique<char[]>(kBlock);
        std::memset(block.get(), 1, kBlock);
    }
    for (std::size_t i = 0; i < kBlocks; ++i) {
        if (i % 16 != 0) {
            blocks[i].reset();
        }
    }
    const std::int64_t before = MemoryInfo::Resident();
    engine::DriverRelease::Run();
    EXPECT_LT(MemoryInfo::Resident() + static_cast<std::int64_t>(kBlock * kBlocks / 2), before)
        << "the freed blocks' pages went back";
    for (std::size_t i = 0; i < kBlocks; i += 16) {
        EXPECT_EQ(blocks[i][kBlock - 1], 1) << "a kept block keeps its contents";
    }
}

constexpr int kScreen = 512;

engine::RunSettings SquareScreen() {
    engine::RunSettings settings;
    settings.width = kScreen;
    settings.height = kScreen;
    return settings;
}

/// Without a window, with a camera that clears the screen to a colour of its own at four samples a pixel.
class PictureMemoryTest : public test::EngineTest {
protected:
    PictureMemoryTest() : EngineTest(SquareScreen()), camera(GameObject::Create("Camera").AddComponent<Camera>()) {
        camera.SetClearFlags(CameraClearFlags::SolidColor);
        camera.SetBackgroundColor(Color(0.2f, 0.4f, 0.6f, 1));
        QualitySettings::Current().antiAliasing = 4;
    }

    Camera& camera;
};

TEST_F(PictureMemoryTest, TheScreensTargetsGoBackAfterAPictureAndTheNextIsDrawnAsBefore) {
    // A cube under a slanting sun, so that the picture has a shadow map too.
    GameObject::Create("Sun").AddComponent<Light>().GetTransform().SetRotation(Quaternion::Euler(60, 0, 0));
    camera.GetTransform().SetPosition({0, 10, 0});
    camera.GetTransform().LookAt({0, 0, 0}, Vector3::Forward());
    CreatePrimitive(PrimitiveType::Cube);
    RunFrames(1);
    const std::shared_ptr<Texture2D> first = engine::CaptureScreen(); // makes the programs and the release's own
    RunFrames(1);
    const std::size_t between = InUse();
    const std::shared_ptr<Texture2D> second = engine::CaptureScreen();
    constexpr std::size_t kSamples = std::size_t{kScreen} * kScreen * 4 * 4 * 2; // colour and depth, four samples each
    constexpr std::size_t kPicture = std::size_t{kScreen} * kScreen * 4;
    const std::size_t pictured = InUse();
    EXPECT_LT(pictured, between + kSamples / 2)
        << "the four samples' colour and depth went back once the scene was in the screen's picture";
    EXPECT_EQ(engine::RenderSystem::Get().ShadowMapSize(), 0) << "and so did the shadow map";
    // Of the two copies of the screen, the target and the picture taken of it, the target is gone at once.
    EXPECT_LT(pictured, between + kPicture * 3 / 2) << "the screen's target went back as soon as it was read";
    RunFrames(1);
    EXPECT_LT(InUse(), pictured + kPicture / 4) << "and the next frame takes nothing of it back";
    const std::shared_ptr<Texture2D> third = engine::CaptureScreen();
    EXPECT_EQ(third->GetPixels32(), second->GetPixels32()) << "the next picture is drawn as before";
    EXPECT_EQ(second->GetPixels32(), first->GetPixels32());
}

} // namespace
} // namespace sitework
