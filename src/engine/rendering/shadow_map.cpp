// The sun's shadow on the device: a depth picture of the casters near the camera, seen along the light.
#include "engine/rendering/shadow_map.h"

#include "engine/rendering/gpu/driver_release.h"
#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_texture.h"

namespace sitework::engine {

ShadowMap::~ShadowMap() {
    // The context goes with the renderer, and with it whatever its driver still holds.
    glDeleteTextures(1, &texture);
    GpuTexture::ForgetBindings();
    glDeleteRenderbuffers(1, &standIn);
    glDeleteFramebuffers(1, &framebuffer);
}

void ShadowMap::Release() {
    if (size == 0) {
        return;
    }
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
    // The release empties every texture unit that a program of ours samples, which the map may still be bound to.
    DriverRelease::Run();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    size = 0;
}

void ShadowMap::BeginDrawing(int resolution) {
    if (size != resolution) {
        Release();
        size = resolution;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        GpuTexture::ForgetBindings();
        // Sixteen bits of depth, half of what 24 take (a device keeps them in four bytes): a step is the map's depth
        // range over 65,535, a few millimetres, where the sun's bias that keeps a surface out of its own shadow is
        // centimetres, so a comparison can only come out otherwise for a surface within a step of the bias.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, size, size);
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
