// The sun's shadow on the device: a depth picture of the casters near the camera, seen along the light.
#include "engine/rendering/shadow_map.h"

#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace sitework::engine {

namespace {

/// The most texture units that a release's flush samples; no program of ours samples nearly as many.
constexpr int kMaxFlushedUnits = 32;

GLuint CompileStage(GLenum stage, const char* code) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &code, nullptr);
    glCompileShader(shader);
    return shader;
}

} // namespace

ShadowMap::~ShadowMap() {
    // The context goes with the renderer, and with it whatever its driver still holds.
    glDeleteTextures(1, &texture);
    GpuTexture::ForgetBindings();
    glDeleteProgram(flushProgram);
    glDeleteRenderbuffers(1, &standIn);
    glDeleteFramebuffers(1, &framebuffer);
}

void ShadowMap::Release() {
    if (size == 0) {
        return;
    }
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    for (GLint unit = 0; unit < units; ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        if (static_cast<unsigned>(bound) == texture) {
            glBindTexture(GL_TEXTURE_2D, 0);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    GpuTexture::ForgetBindings();
    GLint drawing = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
    if (standIn == 0) {
        glGenRenderbuffers(1, &standIn);
        glBindRenderbuffer(GL_RENDERBUFFER, standIn);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 1, 1);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, standIn);
    glDeleteTextures(1, &texture);
    texture = 0;
    LetDriverGo();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    size = 0;
}

void ShadowMap::LetDriverGo() {
    // The driver holds on to the textures and the framebuffer that the last draw used until the next draw takes new
    // ones, and a headless run may draw nothing again for minutes. One point drawn into the stand-in makes it take
    // them now: it must fall inside the view, or the driver drops it before it looks at them, and it must have been
    // drawn, for the driver lets go only as the draw runs. Only a map's release waits for it.
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    units = std::clamp(units, 1, kMaxFlushedUnits);
    if (flushProgram == 0) {
        const GLuint vertex = CompileStage(GL_VERTEX_SHADER, "#version 300 es\n"
                                                             "void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); "
                                                             "gl_PointSize = 1.0; }\n");
        // It samples every unit, each holding nothing, so that the driver takes the textures anew and lets go of
        // the rest: a unit that the draw does not sample keeps what a draw before it sampled there, and a map
        // sampled by a program of many textures can lie on any unit.
        std::string code = "#version 300 es\nprecision mediump float;\n";
        std::string sum = "0.0";
        for (int unit = 0; unit < units; ++unit) {
            code += fmt::format("uniform sampler2D nothing{};\n", unit);
            sum += fmt::format(" + texture(nothing{}, vec2(0.5)).a", unit);
        }
        code += fmt::format("void main() {{ if ({} > {}.0) discard; }}\n", sum, units + 1);
        const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, code.c_str());
        flushProgram = glCreateProgram();
        glAttachShader(flushProgram, vertex);
        glAttachShader(flushProgram, fragment);
        glLinkProgram(flushProgram);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        glUseProgram(flushProgram);
        for (int unit = 0; unit < units; ++unit) {
            glUniform1i(glGetUniformLocation(flushProgram, fmt::format("nothing{}", unit).c_str()), unit);
        }
        glUseProgram(static_cast<GLuint>(current));
    }
    GLint program = 0;
    GLint vertexArray = 0;
    GLint viewport[4] = {};
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    for (int unit = units - 1; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    GpuTexture::ForgetBindings();
    glUseProgram(flushProgram);
    glViewport(0, 0, 1, 1);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glDrawArrays(GL_POINTS, 0, 1);
        glFinish();
    }
    glUseProgram(static_cast<GLuint>(program));
    glBindVertexArray(static_cast<GLuint>(vertexArray));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (scissor == GL_TRUE) {
        glEnable(GL_SCISSOR_TEST);
    }
    if (depthTest == GL_TRUE) {
        glEnable(GL_DEPTH_TEST);
    }
}

void ShadowMap::BeginDrawing(int resolution) {
    if (size != resolution) {
        Release();
        size = resolution;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        GpuTexture::ForgetBindings();
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, size, size);
        // Linear filtering of a comparing texture blends four comparisons: soft edges for free.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (framebuffer == 0) {
            glGenFramebuffers(1, &framebuffer);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

} // namespace sitework::engine
