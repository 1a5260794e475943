#include "engine_api/rendering/texture2d.h"

#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>

namespace sitework {

namespace {

constexpr int kRgb = 3;
constexpr int kRgba = 4;

EngineStatic<std::shared_ptr<Texture2D>> white;

int Address(int coordinate, int size, TextureWrapMode wrap) {
    return wrap == TextureWrapMode::Clamp ? std::clamp(coordinate, 0, size - 1) : (coordinate % size + size) % size;
}

/// The pixels in the order of an image file, top row first.
std::vector<std::uint8_t> FileRows(const Texture2D& texture, int channels) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(texture.GetPixels32().size() * channels);
    for (int y = texture.Height() - 1; y >= 0; --y) {
        for (const Color32 pixel : texture.GetPixels32(0).subspan(y * texture.Width(), texture.Width())) {
            const std::uint8_t values[] = {pixel.r, pixel.g, pixel.b, pixel.a};
            bytes.insert(bytes.end(), values, values + channels);
        }
    }
    return bytes;
}

void AppendToFile(void* context, void* data, int size) {
    auto& file = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    file.insert(file.end(), bytes, bytes + size);
}

bool IsPngOrJpeg(std::span<const std::uint8_t> file) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    return file.size() <= INT_MAX && (text.starts_with("\x89PNG") || text.starts_with("\xFF\xD8"));
}

} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps)
    : PixelTexture(TextureDimension::Flat, width, height, 1, format, mipmaps) {}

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
    return GetPixels32()[Address(y, Height(), Sampling().wrap) * Width() + Address(x, Width(), Sampling().wrap)];
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    SetPixel32(x, y, color);
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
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
    stbi_write_png_to_func(AppendToFile, &file, Width(), Height(), channels, FileRows(*this, channels).data(), 0);
    return file;
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
    std::vector<std::uint8_t> file;
    stbi_write_jpg_to_func(AppendToFile, &file, Width(), Height(), kRgb, FileRows(*this, kRgb).data(), quality);
    return file;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> file) {
    const auto refuse = [this](std::string_view reason) {
        Log::Warning("The image '{}' cannot be read: {}", Name(), reason);
        return false;
    };
    if (!IsPngOrJpeg(file)) {
        return refuse("it is neither PNG nor JPEG");
    }
    const int size = static_cast<int>(file.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(file.data(), size, &width, &height, &channels) && std::max(width, height) > kMaxSize) {
        return refuse("it is too large");
    }
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(file.data(), size, &width, &height, &channels, kRgba), stbi_image_free);
    if (!decoded) {
        return refuse("it is damaged or cut short");
    }

    Reallocate(width, height, channels == kRgb ? TextureFormat::RGB24 : TextureFormat::RGBA32);
    const std::span rows(reinterpret_cast<const Color32*>(decoded.get()), width * height);
    for (int y = 0; y < height; ++y) {
        SetPixels32(0, height - 1 - y, width, 1, rows.subspan(y * width));
    }
    Apply();
    return true;
}

} // namespace sitework
