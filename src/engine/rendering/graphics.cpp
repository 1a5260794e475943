// Drawing without a renderer component.
#include "engine_api/rendering/graphics.h"

#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_mesh.h"
#include "engine/rendering/gpu/gpu_render_target.h"
#include "engine/rendering/gpu/gpu_texture.h"
#include "engine/rendering/render_system.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/render_texture.h"

#include <fmt/format.h>

namespace sitework {

// Hands meshes to the render system, either queued with shared ownership or drawn at once from a
// reference, and copies blocks of pixels between textures by way of the CPU. Single and instanced
// draws go through the same queue call: a single one passes its matrix as a span of one, and the
// last argument tells the two apart.
void Graphics::DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                        std::shared_ptr<const Material> material, const DrawOptions& options) {
    engine::RenderSystem::Get().QueueDraw(std::move(mesh), {&matrix, 1}, std::move(material), options, false);
}

void Graphics::DrawMeshInstanced(std::shared_ptr<const Mesh> mesh, std::span<const Matrix4x4> matrices,
                                 std::shared_ptr<const Material> material, const DrawOptions& options) {
    engine::RenderSystem::Get().QueueDraw(std::move(mesh), matrices, std::move(material), options, true);
}

void Graphics::SendToDevice(const Mesh& mesh) {
    // With no current device, numbered 0, nothing is sent and the call quietly returns.
    if (engine::GpuDevice::Current() != 0) {
        engine::GpuMesh::Send(mesh);
    }
}

void Graphics::DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, int subMesh) {
    engine::RenderSystem::Get().DrawNow(mesh, matrix, subMesh);
}

void Graphics::DrawViewportQuadNow(const Rect& area) {
    engine::RenderSystem::Get().DrawViewportQuadNow(area);
}

void Graphics::FitShadowsToQuality() {
    engine::RenderSystem::Get().FitShadowMap();
}

void Graphics::CopyTexture(const Texture& source, const TextureRegion& region, PixelTexture& destination, int x, int y,
                           int slice) {
    // Checked before anything is read or bound, so a refused copy leaves the destination as it
    // was. In a texture 64 wide, a block 16 wide fits at x = 48, since 48 + 16 = 64, and throws at
    // 49.
    if (region.width <= 0 || region.height <= 0 || x < 0 || y < 0 || x + region.width > destination.Width() ||
        y + region.height > destination.Height() || slice < 0 || slice >= destination.Depth()) {
        throw std::invalid_argument(fmt::format("a block of {} x {} does not fit texture '{}' at ({}, {})",
                                                region.width, region.height, destination.Name(), x, y));
    }
    std::vector<Color32> pixels;
    if (!source.IsRenderTarget()) {
        pixels = static_cast<const PixelTexture&>(source).GetPixels32(region.x, region.y, region.width, region.height,
                                                                      region.slice);
    } else {
        // A render texture's pixels live only on the device.
        engine::GpuDevice::Require();
        const auto& target = engine::GpuRenderTarget::Of(static_cast<const RenderTexture&>(source));
        target.BindForDrawing(region.slice);
        pixels.resize(static_cast<std::size_t>(region.width) * region.height);
        // Reads from the framebuffer bound just above and waits for the device to finish drawing
        // into it. Four bytes a pixel keep each row a multiple of GL's default pack alignment of
        // 4, so rows arrive without padding: 3 pixels take 12 bytes.
        glReadPixels(region.x, region.y, region.width, region.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Framebuffer 0 stays bound, not the one bound before the call.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The copy is part of the texture from now on, so a later `Apply` sends it again rather than undoing it.
    destination.SetPixels32(x, y, region.width, region.height, pixels, slice);
    destination.Apply();
}

} // namespace sitework
