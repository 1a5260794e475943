// Gives the driver's memory of deleted textures and targets back: every texture unit sampled empty, and every kept
// batch of drawing filled again.
#include "engine/rendering/gpu/driver_release.h"

#include "engine/rendering/gpu/drawing_state.h"
#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_program.h"
#include "engine/rendering/gpu/gpu_texture.h"
#include "engine_api/system/system_info.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace sitework::engine {

namespace {

/// The most texture units that the release samples; no program of ours samples nearly as many.
constexpr int kMaxUnits = 32;
/// As many batches as the software rasteriser keeps at most: each one sent while the ones before it still draw takes
/// the next kept batch in turn. A loaded processor has many in flight, and keeps as many.
constexpr int kBatches = 64;
/// Rounds of the first batch's loop: it keeps that batch drawing while the others are sent behind it.
constexpr int kSlowRounds = 20000;

constexpr const char* kPointVertex = "#version 300 es\n"
                                     "void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); gl_PointSize = 1.0; }\n";

GLuint CompileStage(GLenum stage, const char* code) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &code, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint LinkPoint(const std::string& fragmentCode) {
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, kPointVertex);
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentCode.c_str());
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

/// What the release draws with, made once on each context, which takes it along when it goes.
struct ReleaseObjects {
    int device = 0;
    int units = 0;
    GLuint program = 0; ///< Samples every unit, each holding nothing, and loops for as many rounds as it is told.
    GLint rounds = -1;
    GLuint target = 0; ///< One texel.
    GLuint framebuffer = 0;
};

ReleaseObjects& Objects() {
    static ReleaseObjects objects;
    if (objects.device == GpuDevice::Current()) {
        return objects;
    }
    objects = {};
    objects.device = GpuDevice::Current();
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &objects.units);
    objects.units = std::clamp(objects.units, 1, kMaxUnits);
    // A unit that a draw does not sample keeps what a draw before it sampled there, and a texture sampled by a
    // program of many textures can lie on any unit: this one samples them all.
    std::string code = "#version 300 es\nprecision highp float;\nuniform int rounds;\nout vec4 color;\n";
    std::string sum = "0.5";
    for (int unit = 0; unit < objects.units; ++unit) {
        code += fmt::format("uniform sampler2D nothing{};\n", unit);
        sum += fmt::format(" + texture(nothing{}, vec2(0.5)).a", unit);
    }
    code += fmt::format("void main() {{ float x = {}; for (int i = 0; i < rounds; ++i) {{ x = fract(x * 1.618 + 0.1); "
                        "}} color = vec4(x); }}\n",
                        sum);
    objects.program = LinkPoint(code);
    objects.rounds = glGetUniformLocation(objects.program, "rounds");
    // The release that asks for these leaves the program in use unknown when it is done.
    glUseProgram(objects.program);
    for (int unit = 0; unit < objects.units; ++unit) {
        glUniform1i(glGetUniformLocation(objects.program, fmt::format("nothing{}", unit).c_str()), unit);
    }
    glGenRenderbuffers(1, &objects.target);
    glBindRenderbuffer(GL_RENDERBUFFER, objects.target);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &objects.framebuffer);
    return objects;
}

} // namespace

void DriverRelease::Run() {
    const DrawingState found = DrawingState::Read();

    ReleaseObjects& objects = Objects();
    glBindFramebuffer(GL_FRAMEBUFFER, objects.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, objects.target);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glViewport(0, 0, 1, 1);
    for (int unit = objects.units - 1; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    GpuTexture::ForgetBindings();
    // The point must fall inside the view, or the driver drops it before it looks at the units; and it must be
    // drawn, for the driver lets go only as the draw runs.
    glUseProgram(objects.program);
    glUniform1i(objects.rounds, kSlowRounds);
    glDrawArrays(GL_POINTS, 0, 1);
    glFlush();
    glUniform1i(objects.rounds, 0);
    for (int batch = 0; batch < kBatches; ++batch) {
        glDrawArrays(GL_POINTS, 0, 1);
        glFlush();
    }
    glFinish();

    found.Restore();
    // The next to draw makes its own program the one in use.
    GpuProgram::ForgetInUse();
    // What the driver let go of in small blocks (its batches' data, the programs of deleted targets) stays in the
    // heap as free pages between live ones, which the allocator keeps: they go back to the system too, so that the
    // next big piece (a finer shadow map for a bake, the targets of the next picture) does not come on top of them.
    MemoryInfo::ReleaseUnused();
}

} // namespace sitework::engine
