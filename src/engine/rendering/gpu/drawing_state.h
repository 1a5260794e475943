/// What drawing into a target of one's own in the middle of other drawing changes: read before, and put back after,
/// so that the drawing around it goes on as it was.
#pragma once

#include "engine/rendering/gpu/gl.h"

#include <array>

namespace sitework::engine {

/// The framebuffers bound for drawing and reading, the vertex array, the viewport, the scissor and depth tests, the
/// depth writes and the colour that a clear fills with.
struct DrawingState {
    GLint drawing = 0;
    GLint reading = 0;
    GLint vertexArray = 0;
    std::array<GLint, 4> viewport{};
    GLboolean scissor = GL_FALSE;
    GLboolean depthTest = GL_FALSE;
    GLboolean depthWrites = GL_TRUE;
    std::array<GLfloat, 4> clearColor{};

    static DrawingState Read() {
        DrawingState state;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &state.drawing);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &state.reading);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &state.vertexArray);
        glGetIntegerv(GL_VIEWPORT, state.viewport.data());
        state.scissor = glIsEnabled(GL_SCISSOR_TEST);
        state.depthTest = glIsEnabled(GL_DEPTH_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &state.depthWrites);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, state.clearColor.data());
        return state;
    }

    void Restore() const {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawing));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        Set(GL_SCISSOR_TEST, scissor);
        Set(GL_DEPTH_TEST, depthTest);
        glDepthMask(depthWrites);
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    }

private:
    static void Set(GLenum capability, GLboolean enabled) {
        if (enabled == GL_TRUE) {
            glEnable(capability);
        } else {
            glDisable(capability);
        }
    }
};

} // namespace sitework::engine
