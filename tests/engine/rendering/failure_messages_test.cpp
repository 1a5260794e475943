/*
 * Breaks one thing at a time, a shader, an image or the graphics driver, and checks that the
 * resulting message names what failed. The first two cases write faulty content, use it and then
 * compare the whole list from TakeErrors; the driver case runs in a child process and is judged by
 * its exit code and error output.
 */
#include "engine/rendering/frame_capture.h"
#include "engine/system/window.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh_renderer.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace sitework {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

class FailureMessagesTest : public test::EngineTest {};

TEST_F(FailureMessagesTest, AShaderThatDoesNotCompileNamesItsFileAndLine) {
    WriteContent("shaders/broken.shader", R"(// A surface with a slip of the pen.
#include "include/common.glsl"
#ifdef VERTEX
void main() { gl_Position = ToClip(ToWorld(inPosition)); }
#else
void main() { outColor = vec4(1.0) * undefinedTint; }
#endif
)");
    WriteContent("materials/broken.material.yaml", "shader: broken\n");
    Spawn(R"(
name: Sign
MeshFilter: {mesh: models/props/traffic_cone}
MeshRenderer: {material: materials/broken}
children:
  - name: Camera
    position: [0, 0.4, -3]
    Camera: {}
)");
    RunFrames(1);
    engine::CaptureScreen();
    EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(HasSubstr("broken.shader cannot be used"),
                                                HasSubstr("broken.shader:6:"), HasSubstr("undefinedTint"))));
    // Reported once, not in every frame.
    engine::CaptureScreen();
    RunFrames(1);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(FailureMessagesTest, ABrokenImageNamesItsFile) {
    // The eight signature bytes are those of a real PNG, so the content fails only after them.
    WriteContent("pictures/torn.png", "\x89PNG\r\n\x1a\n and then nothing that an image would hold");
    EXPECT_EQ(Resources::Load<Texture2D>("pictures/torn"), nullptr);
    EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(HasSubstr("torn.png"), HasSubstr("cannot be read"))));
}

/// Runs in a process of its own, so that no graphics library has been set up before the driver is taken away.
TEST(NoGraphicsTest, SaysWhatIsMissing) {
    // This style starts the test program afresh for the child instead of only forking, so nothing
    // set up by earlier tests carries over.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/vendor.json", 1);
            setenv("LIBGL_DRIVERS_PATH", "/nonexistent", 1);
            try {
                engine::Window::RequireContext();
            } catch (const engine::WindowError& error) {
                std::cerr << error.what() << std::endl;
                // Code 3 marks the expected error; a context that is created after all ends with 0
                // and fails the test.
                std::exit(3);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(3), "OpenGL ES 3 is not available|cannot draw off screen");
}

} // namespace
} // namespace sitework
