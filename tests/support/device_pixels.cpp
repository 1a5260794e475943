// Reads back what the graphics device holds of a texture, through a framebuffer on one of its slices.
#include "support/device_pixels.h"

#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_texture.h"
#include "engine_api/rendering/pixel_texture.h"

namespace sitework::test {

std::vector<Color32> DevicePixels(const PixelTexture& texture, int slice) {
    engine::GpuDevice::Require();
    const GLuint name = engine::GpuTexture::NameOf(texture);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (texture.Dimension() == TextureDimension::Flat) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    } else {
        glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, name, 0, slice);
    }
    std::vector<Color32> pixels(static_cast<std::size_t>(texture.Width()) * texture.Height());
    glReadPixels(0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    if (texture.Format() == TextureFormat::Alpha8) {
        // The device keeps the alpha alone, and reads it back as red.
        for (Color32& pixel : pixels) {
            pixel = {255, 255, 255, pixel.r};
        }
    }
    return pixels;
}

} // namespace sitework::test
