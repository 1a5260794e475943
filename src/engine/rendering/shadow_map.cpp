// The sun's shadow on the device: a depth picture of the casters near the camera, seen along the light.
#include "engine/rendering/shadow_map.h"

#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_texture.h"

namespace sitework::engine {

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    GpuTexture::ForgetBindings();
}

void ShadowMap::Release() {
    if (size != 0) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        GpuTexture::ForgetBindings();
        framebuffer = texture = 0;
        size = 0;
    }
}

void ShadowMap::BeginDrawing(int resolution) {
    if (size != resolution) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        GpuTexture::ForgetBindings();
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
        glGenFramebuffers(1, &framebuffer);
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
