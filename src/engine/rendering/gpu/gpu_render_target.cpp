// A render texture on the graphics device: its colour, with a framebuffer and, unless it is only copied into, a depth
// buffer beside it.
#include "engine/rendering/gpu/gpu_render_target.h"

#include "engine/rendering/gpu/drawing_state.h"
#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine_api/rendering/render_texture.h"

namespace sitework::engine {

namespace {

constexpr int kCubeFaces = 6;

} // namespace

GpuRenderTarget::GpuRenderTarget(const RenderTexture& texture)
    : device(GpuDevice::Current()),
      color(texture.Dimension() == TextureDimension::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D),
      cube(texture.Dimension() == TextureDimension::Cube) {
    glBindTexture(color.target, color.name);
    GpuTexture::ForgetBindings();
    glTexStorage2D(color.target, 1, GL_RGBA8, texture.Width(), texture.Height());
    color.ApplySampling(texture.Sampling(), false);
    color.filled = true;

    // A target is often made as a material first samples it, in the middle of a camera's drawing: what that drawing
    // draws into, and the state that its clears and draws rely on, are left as they were found.
    const DrawingState found = DrawingState::Read();
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (texture.HasDepth()) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture.Width(), texture.Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    // A new target starts as transparent black, all of it whatever the scissor and the depth writes were.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    for (int face = 0; face < (cube ? kCubeFaces : 1); ++face) {
        BindForDrawing(face);
        glClear(GL_COLOR_BUFFER_BIT | (depth != 0 ? GL_DEPTH_BUFFER_BIT : 0));
    }
    found.Restore();
}

GpuRenderTarget::~GpuRenderTarget() {
    if (device == GpuDevice::Current()) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depth);
    }
}

GpuRenderTarget& GpuRenderTarget::Of(const RenderTexture& texture) {
    return texture.Gpu().On<GpuRenderTarget>(GpuDevice::Current(), texture);
}

void GpuRenderTarget::BindForDrawing(int face) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const GLenum attachment = cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, attachment, color.name, 0);
}

} // namespace sitework::engine
