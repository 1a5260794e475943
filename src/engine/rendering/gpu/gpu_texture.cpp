// A texture's pixels on the graphics device.
#include "engine/rendering/gpu/gpu_texture.h"

#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_render_target.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/render_texture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace sitework::engine {

namespace {

// Keeps a device copy of each texture in step with its pixels and tracks what the texture units
// hold, so that repeated binds cost nothing. `Bind` sends a render texture straight to its
// target's colour; for a pixel texture it binds the copy first and then lets `Refresh` send what
// changed, since the upload calls act on whatever is bound to the active unit. The first refresh
// allocates storage and fills all of it, while later ones send only applied rows or blocks. The
// binding record is shared by all textures, so code that binds or deletes textures directly must
// call `ForgetBindings`.
GLenum TargetOf(TextureDimension dimension) {
    switch (dimension) {
    case TextureDimension::Array: return GL_TEXTURE_2D_ARRAY;
    case TextureDimension::Volume: return GL_TEXTURE_3D;
    case TextureDimension::Cube: return GL_TEXTURE_CUBE_MAP;
    case TextureDimension::Flat: break;
    }
    return GL_TEXTURE_2D;
}

GLint WrapOf(TextureWrapMode wrap) {
    return wrap == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

// The device is asked once, at the first call, and the answer is kept for the rest of the run.
bool HasAnisotropy() {
    static const bool available = GpuDevice::Offers("GL_EXT_texture_filter_anisotropic");
    return available;
}

/// Sends one block of rows of a slice (a face of a cube). An alpha texture's copy holds its alpha alone.
void SendBlock(const PixelTexture& texture, GLenum target, int x, int y, int slice, int width, int height,
               const Color32* pixels) {
    // Writes level 0 of the texture bound to `target` on the active unit; smaller levels are left
    // to `Refresh`. `pixels` must hold `width * height` entries packed row after row.
    GpuDevice::CountUpload();
    GLenum channels = GL_RGBA;
    const void* data = pixels;
    std::vector<std::uint8_t> alpha;
    if (texture.Format() == TextureFormat::Alpha8) {
        channels = GL_RED;
        alpha.resize(static_cast<std::size_t>(width) * height);
        std::ranges::transform(std::span(pixels, alpha.size()), alpha.begin(), &Color32::a);
        data = alpha.data();
    }
    // Each face of a cube is a 2D target of its own, numbered consecutively from positive X, so
    // `slice` picks the target there; in arrays and volumes it is the depth offset instead.
    switch (target) {
    case GL_TEXTURE_2D: glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, channels, GL_UNSIGNED_BYTE, data); break;
    case GL_TEXTURE_CUBE_MAP:
        glTexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice, 0, x, y, width, height, channels, GL_UNSIGNED_BYTE,
                        data);
        break;
    default: glTexSubImage3D(target, 0, x, y, slice, width, height, 1, channels, GL_UNSIGNED_BYTE, data); break;
    }
}

/// Sends rows `[first, end)` of all slices stacked, which is how a pixel texture counts them.
void SendRows(const PixelTexture& texture, GLenum target, int first, int end) {
    const int width = texture.Width();
    const int height = texture.Height();
    const Color32* pixels = texture.GetPixels32().data();
    // With a height of 4, rows [3, 9) become row 3 of slice 0, rows 0 to 3 of slice 1 and row 0 of
    // slice 2. An `end` past the last slice is cut off by the depth check.
    for (int slice = first / height; slice * height < end && slice < texture.Depth(); ++slice) {
        const int from = std::max(first - slice * height, 0);
        const int to = std::min(end - slice * height, height);
        SendBlock(texture, target, 0, from, slice, width, to - from,
                  pixels + (static_cast<std::size_t>(slice) * height + from) * width);
    }
}

/// Sends the blocks of a texture whose pixels live on the device only.
void SendBlocks(const PixelTexture& texture, GLenum target, const std::vector<PixelBlock>& blocks) {
    for (const PixelBlock& block : blocks) {
        SendBlock(texture, target, block.x, block.y, block.slice, block.width, block.height, block.pixels.data());
    }
}

/// Makes a new texture transparent black, as one with pixels in main memory starts: the device leaves a new one's
/// contents undefined. Sent a strip at a time, so that no copy of the whole is made in main memory.
void SendClear(const PixelTexture& texture, GLenum target) {
    constexpr std::size_t kStripPixels = 1 << 16;
    const int width = texture.Width();
    // A width of 1024 gives strips of 64 rows, so a height of 100 is sent as 64 rows and then 36.
    // A texture wider than the strip's pixel budget still advances one row at a time, because a
    // strip of 0 would never end the loop.
    const int strip = std::max(1, static_cast<int>(kStripPixels / width));
    const std::vector<Color32> clear(static_cast<std::size_t>(width) * std::min(strip, texture.Height()),
                                     Color32(0, 0, 0, 0));
    for (int slice = 0; slice < texture.Depth(); ++slice) {
        for (int row = 0; row < texture.Height(); row += strip) {
            SendBlock(texture, target, 0, row, slice, width, std::min(strip, texture.Height() - row), clear.data());
        }
    }
}

/// An alpha texture takes one byte a pixel on the device, and reads as white with its alpha there as well.
void Allocate(const PixelTexture& texture, GLenum target) {
    // Storage made this way is immutable: its size, format and level count cannot be changed
    // later, so this runs once for a texture, while it is bound to the active unit. For a cube the
    // one call makes all six faces.
    const int levels = texture.MipmapCount();
    const bool alphaOnly = texture.Format() == TextureFormat::Alpha8;
    const GLenum format = alphaOnly ? GL_R8 : GL_RGBA8;
    switch (target) {
    case GL_TEXTURE_2D:
    case GL_TEXTURE_CUBE_MAP: glTexStorage2D(target, levels, format, texture.Width(), texture.Height()); break;
    default: glTexStorage3D(target, levels, format, texture.Width(), texture.Height(), texture.Depth()); break;
    }
    if (alphaOnly) {
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        const GLenum channels[] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B,
                                   GL_TEXTURE_SWIZZLE_A};
        for (std::size_t i = 0; i < std::size(channels); ++i) {
            glTexParameteri(target, channels[i], swizzle[i]);
        }
    }
}

/// What the device's texture units hold, as far as binds through here have left them; a unit of name 0 and target 0
/// is not known. Kept for one device at a time.
struct Bindings {
    static constexpr int kUnits = GpuTexture::kTrackedUnits;
    int device = 0;
    int activeUnit = -1;
    std::array<unsigned, kUnits> targets{};
    std::array<unsigned, kUnits> names{};
};

// A change of device drops the whole record, because names and units of one device mean nothing on
// another.
Bindings& Bound() {
    static Bindings bindings;
    if (bindings.device != GpuDevice::Current()) {
        bindings = {};
        bindings.device = GpuDevice::Current();
    }
    return bindings;
}

// Skips the switch when the unit is active already; -1 matches no tracked unit, so an unknown
// state always switches.
void Activate(Bindings& bound, int unit) {
    if (bound.activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        GpuDevice::CountChange();
        bound.activeUnit = unit;
    }
}

} // namespace

// A repeated bind returns before the unit is made active, so a caller that goes on to change the
// texture must activate the unit itself.
void GpuTexture::BindName(int unit, unsigned target, unsigned name) {
    Bindings& bound = Bound();
    if (unit < 0 || unit >= Bindings::kUnits) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(target, name);
        GpuDevice::CountChange(2);
        // Units beyond the tracked range are bound every time. The active unit is marked unknown
        // so that the next tracked bind sets it again.
        bound.activeUnit = -1;
        return;
    }
    const auto at = static_cast<std::size_t>(unit);
    // The check on `target` keeps an unknown unit, recorded as 0 and 0, from passing for one
    // already bound.
    if (bound.targets[at] == target && bound.names[at] == name && target != 0) {
        return;
    }
    Activate(bound, unit);
    glBindTexture(target, name);
    GpuDevice::CountChange();
    bound.targets[at] = target;
    bound.names[at] = name;
}

// Leaves the device as 0 and every unit unknown, so the next bind on each unit goes to the driver.
void GpuTexture::ForgetBindings() {
    Bound() = {};
}

// Only reserves a name; storage waits for the first `Refresh`.
GpuTexture::GpuTexture(unsigned target) : device(GpuDevice::Current()), target(target) {
    glGenTextures(1, &name);
}

GpuTexture::~GpuTexture() {
    if (device == GpuDevice::Current()) {
        glDeleteTextures(1, &name);
        // The driver may hand a deleted name to a new texture, which a stale record would then
        // take as bound already.
        ForgetBindings();
    }
}

void GpuTexture::Bind(const Texture& texture, int unit) {
    if (texture.IsRenderTarget()) {
        // `Of` may make the target here, which binds its texture directly and forgets the record,
        // so `BindName` has to come after it. There are no pixels to refresh, since the device
        // draws them.
        const GpuTexture& color = GpuRenderTarget::Of(static_cast<const RenderTexture&>(texture)).Color();
        BindName(unit, color.target, color.name);
        return;
    }
    const auto& pixels = static_cast<const PixelTexture&>(texture);
    GpuTexture& copy = texture.Gpu().On<GpuTexture>(GpuDevice::Current(), TargetOf(texture.Dimension()));
    BindName(unit, copy.target, copy.name);
    copy.Refresh(pixels, unit);
}

void GpuTexture::Unbind(const Texture& texture, int unit) {
    BindName(unit, TargetOf(texture.Dimension()), 0);
}

// Brings an existing, filled copy up to date without waiting for a draw. Without a device or such
// a copy it does nothing, and the first `Bind` fills the copy. Unit 0 is left holding this
// texture.
void GpuTexture::SendWaiting(const PixelTexture& texture) {
    const int device = GpuDevice::Current();
    GpuTexture* const copy = device != 0 ? texture.Gpu().Find<GpuTexture>(device) : nullptr;
    if (copy && copy->filled) {
        BindName(0, copy->target, copy->name);
        copy->Refresh(texture, 0);
    }
}

// Goes through `Bind` first so that the copy exists and is current before its name is handed out;
// this changes what unit 0 holds.
unsigned GpuTexture::NameOf(const Texture& texture) {
    Bind(texture, 0);
    if (texture.IsRenderTarget()) {
        return GpuRenderTarget::Of(static_cast<const RenderTexture&>(texture)).Color().Name();
    }
    return texture.Gpu().On<GpuTexture>(GpuDevice::Current(), TargetOf(texture.Dimension())).name;
}

void GpuTexture::Refresh(const PixelTexture& texture, int unit) {
    const bool fresh = !filled;
    const bool inMemory = texture.HoldsPixels();
    RowRange rows;
    std::vector<PixelBlock> blocks;
    if (inMemory) {
        rows = texture.TakeAppliedRows();
    } else {
        blocks = texture.TakeAppliedBlocks(fresh);
    }
    const bool samplingChanged = !hasSampling || sampling != texture.Sampling();
    if (!fresh && rows.IsEmpty() && blocks.empty() && !samplingChanged) {
        return;
    }
    // The calls below act on the active unit, which holds this texture.
    if (unit >= 0 && unit < Bindings::kUnits) {
        // `BindName` may have found the texture bound and left another unit active. An untracked
        // unit needs no such step, as `BindName` always activates it.
        Activate(Bound(), unit);
    }
    if (fresh) {
        Allocate(texture, target);
        if (inMemory) {
            // Replaces the applied rows with the whole texture, because new storage holds none of
            // the earlier ones: 6 slices of 32 rows give rows [0, 192).
            rows = {0, texture.Height() * texture.Depth()};
        } else {
            SendClear(texture, target);
        }
        filled = true;
    }
    if (!rows.IsEmpty()) {
        SendRows(texture, target, rows.begin, rows.end);
    }
    // Comes after the clear, which would otherwise wipe these blocks out.
    SendBlocks(texture, target, blocks);
    // The smaller levels are derived from level 0, so they are rebuilt after every change to it,
    // and for a new texture even if it was only cleared. A change of sampling alone skips this.
    if ((!rows.IsEmpty() || !blocks.empty() || fresh) && texture.MipmapCount() > 1) {
        glGenerateMipmap(target);
    }
    if (samplingChanged) {
        ApplySampling(texture.Sampling(), texture.MipmapCount() > 1);
    }
}

// Acts on the texture bound to `target` on the active unit. These settings stay with the texture
// object, so remembering the last value lets `Refresh` send them only when they differ.
void GpuTexture::ApplySampling(const TextureSampling& value, bool mipmapped) {
    sampling = value;
    hasSampling = true;
    GLint minFilter = GL_NEAREST;
    GLint magFilter = GL_NEAREST;
    if (value.filter != FilterMode::Point) {
        magFilter = GL_LINEAR;
        // Trilinear blends between two levels, and other smooth filters take the nearest level;
        // without smaller levels both come down to plain linear.
        minFilter = !mipmapped
                        ? GL_LINEAR
                        : (value.filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    } else if (mipmapped) {
        minFilter = GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R}) {
        glTexParameteri(target, axis, WrapOf(value.wrap));
    }
    if (HasAnisotropy()) {
        // The driver rejects a value below 1, so a level of 0 is sent as 1, which means no
        // anisotropic filtering.
        glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(std::max(value.anisoLevel, 1)));
    }
}

} // namespace sitework::engine
