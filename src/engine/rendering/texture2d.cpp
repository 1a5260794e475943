// An ordinary picture.
#include "engine_api/rendering/texture2d.h"

#include "engine/rendering/file_rows.h"
#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_render_target.h"
#include "engine/rendering/gpu/gpu_texture.h"
#include "engine/rendering/render_system.h"
#include "engine_api/rendering/render_texture.h"
#include "engine_api/resources/asset_loader.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/system/screen.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

namespace sitework {

namespace {

constexpr int kRgb = 3;
constexpr int kRgba = 4;

EngineStatic<std::shared_ptr<Texture2D>> white;

int Address(int coordinate, int size, TextureWrapMode wrap) {
    // The remainder of a negative number is negative in C++, hence the second step: with size 4,
    // -1 gives -1, then 3, and 3 % 4 = 3. Clamp gives 0 there. Every mode but Clamp repeats.
    return wrap == TextureWrapMode::Clamp ? std::clamp(coordinate, 0, size - 1) : (coordinate % size + size) % size;
}

/// The pixels in the order of an image file, top row first.
std::vector<std::uint8_t> FileRows(const Texture2D& texture, int channels) {
    std::vector<std::uint8_t> bytes(texture.GetPixels32().size() * channels);
    for (int y = 0; y < texture.Height(); ++y) {
        // The texture's rows run from the bottom up and the file's from the top down, so the row
        // number and the height go along to place each row.
        PutFileRow(texture.GetPixels32(0).subspan(y * texture.Width(), texture.Width()), y, texture.Height(), channels,
                   bytes);
    }
    return bytes;
}

// The image writer may call this several times for one file, so each piece is added at the end.
// `context` is the vector that the encoding method passed in.
void AppendToFile(void* context, void* data, int size) {
    auto& file = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    file.insert(file.end(), bytes, bytes + size);
}

bool IsPngOrJpeg(std::span<const std::uint8_t> file) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    // The kind is told by the first bytes, whatever the file's name says. The limit on size keeps
    // the cast to int in Decode from overflowing.
    return file.size() <= INT_MAX && (text.starts_with("\x89PNG") || text.starts_with("\xFF\xD8"));
}

std::shared_ptr<Asset> ReadImage(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    // A file that cannot be opened yields no bytes, which Decode then refuses as neither PNG nor
    // JPEG.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
    // The size is only a start: Decode gives the texture the picture's own size.
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (const std::string problem = texture->Decode(bytes); !problem.empty()) {
        throw std::runtime_error(fmt::format("the image cannot be read: {}", problem));
    }
    return texture;
}

} // namespace

SITEWORK_REGISTER(AssetLoader::ForFile<Texture2D>(".png", &ReadImage));
SITEWORK_REGISTER(AssetLoader::ForFile<Texture2D>(".jpg", &ReadImage));

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps, PixelHome home)
    : PixelTexture(TextureDimension::Flat, width, height, 1, format, mipmaps, home) {}

// Made on the first call and then shared by all callers, so painting on it would change it for
// every one of them.
const std::shared_ptr<Texture2D>& Texture2D::White() {
    if (!*white) {
        *white = std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24);
        (*white)->SetPixel(0, 0, Color::White());
    }
    return *white;
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // Rows lie one after another. In a repeating texture 4 wide and 4 high, (-1, 2) reads index 2
    // * 4 + 3 = 11.
    return GetPixels32()[Address(y, Height(), Sampling().wrap) * Width() + Address(x, Width(), Sampling().wrap)];
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    SetPixel32(x, y, color);
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    // Both coordinates go through Address first, so the one-pixel block lies inside the texture
    // whatever the caller gave.
    SetPixels32(Address(x, Width(), Sampling().wrap), Address(y, Height(), Sampling().wrap), 1, 1, {&color, 1});
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    return ToColors(GetPixels32(x, y, blockWidth, blockHeight));
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> values) {
    SetPixels32(x, y, blockWidth, blockHeight, std::vector<Color32>(values.begin(), values.end()));
}

void Texture2D::Resize(int newWidth, int newHeight) {
    Reallocate(newWidth, newHeight, Format());
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    const int channels = Format() == TextureFormat::RGB24 ? kRgb : kRgba;
    std::vector<std::uint8_t> file;
    // The last argument, 0, tells the writer that rows follow each other without gaps. The
    // temporary from FileRows lives until the call has returned.
    stbi_write_png_to_func(AppendToFile, &file, Width(), Height(), channels, FileRows(*this, channels).data(), 0);
    return file;
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
    std::vector<std::uint8_t> file;
    // JPEG has no alpha, so three channels are written whatever the texture's format is.
    stbi_write_jpg_to_func(AppendToFile, &file, Width(), Height(), kRgb, FileRows(*this, kRgb).data(), quality);
    return file;
}

// Every failure in Decode comes before it reallocates, so after false the texture still has its
// old size and pixels.
bool Texture2D::LoadImage(std::span<const std::uint8_t> file) {
    if (const std::string problem = Decode(file); !problem.empty()) {
        Log::Warning("The image '{}' cannot be read: {}", Name(), problem);
        return false;
    }
    return true;
}

std::string Texture2D::Decode(std::span<const std::uint8_t> file) {
    if (!IsPngOrJpeg(file)) {
        return "it is neither PNG nor JPEG";
    }
    const int size = static_cast<int>(file.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Only the header is read here, so a picture that is too large is refused before memory is
    // spent on its pixels. An unreadable header falls through to the full decoding, which reports
    // it.
    if (stbi_info_from_memory(file.data(), size, &width, &height, &channels) && std::max(width, height) > kMaxSize) {
        return "it is too large";
    }
    // Asking for four channels makes each pixel match a Color32, while `channels` still receives
    // the file's own count. That count picks the format below: 3 gives RGB24, anything else, such
    // as a grey picture, RGBA32.
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(file.data(), size, &width, &height, &channels, kRgba), stbi_image_free);
    if (!decoded) {
        return "it is damaged or cut short";
    }

    Reallocate(width, height, channels == kRgb ? TextureFormat::RGB24 : TextureFormat::RGBA32);
    const std::span rows(reinterpret_cast<const Color32*>(decoded.get()), width * height);
    for (int y = 0; y < height; ++y) {
        // Turns the picture over, since the file starts with its top row: at height 3, file row 0
        // goes to y = 2 and row 2 to y = 0.
        SetPixels32(0, height - 1 - y, width, 1, rows.subspan(y * width));
    }
    Apply();
    return {};
}

void Texture2D::ReadPixels(const Rect& source, int destinationX, int destinationY) {
    const auto& active = RenderTexture::Active();
    int x = static_cast<int>(source.x);
    int y = static_cast<int>(source.y);
    int width = static_cast<int>(source.width);
    int height = static_cast<int>(source.height);
    // What lies outside either side is left out.
    const int sourceWidth = active ? active->Width() : Screen::Width();
    const int sourceHeight = active ? active->Height() : Screen::Height();
    // The number of columns to skip so that neither side starts below zero. With x = -5,
    // destinationX = -2 and width 10, left is 5, so x becomes 0, destinationX 3 and the width at
    // most 5. A destination 6 wide then cuts it to 3.
    const int left = std::max({0, -x, -destinationX});
    const int bottom = std::max({0, -y, -destinationY});
    x += left;
    destinationX += left;
    width = std::min({width - left, sourceWidth - x, Width() - destinationX});
    y += bottom;
    destinationY += bottom;
    height = std::min({height - bottom, sourceHeight - y, Height() - destinationY});
    // Nothing overlaps, so this returns before a device is needed.
    if (width <= 0 || height <= 0) {
        return;
    }
    engine::GpuDevice::Require();
    if (active) {
        engine::GpuRenderTarget::Of(*active).BindForDrawing();
    } else {
        engine::RenderSystem::Get().BindScreenForReading();
    }
    std::vector<Color32> block(static_cast<std::size_t>(width) * height);
    // GL returns the lowest row first, as the texture stores it, so nothing is turned over. Four
    // bytes a pixel also keep each row on GL's default four-byte alignment, without padding.
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    // Unbinds what was read from, so that later drawing does not land in it by accident.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SetPixels32(destinationX, destinationY, width, height, block);
}

} // namespace sitework
