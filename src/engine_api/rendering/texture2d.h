/// An ordinary picture. `Resources` loads it from `.png` and `.jpg` files.
#pragma once

#include "engine_api/math/rect.h"
#include "engine_api/rendering/pixel_texture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sitework {

class Texture2D : public PixelTexture {
public:
    static constexpr int kDefaultJpegQuality = 75;

    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false,
              PixelHome home = PixelHome::MainMemory);

    /// One white pixel, shared.
    static const std::shared_ptr<Texture2D>& White();

    using PixelTexture::GetPixels;
    using PixelTexture::SetPixels;

    /// Coordinates outside the texture are clamped or wrapped, by its wrap mode.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    void SetPixel32(int x, int y, Color32 color);

    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> values);

    /// Drops the pixels.
    void Resize(int newWidth, int newHeight);

    /// Copies pixels of `RenderTexture::Active()`, or else of the screen. What lies outside either side is left out.
    void ReadPixels(const Rect& source, int destinationX = 0, int destinationY = 0);

    std::vector<std::uint8_t> EncodeToPNG() const;
    std::vector<std::uint8_t> EncodeToJPG(int quality = kDefaultJpegQuality) const;

    /// Takes the size and pixels of a PNG or JPEG file. A broken one changes nothing, and a warning says why.
    bool LoadImage(std::span<const std::uint8_t> file);
    /// The same, but says what is wrong, or nothing when it worked.
    std::string Decode(std::span<const std::uint8_t> file);
};

} // namespace sitework
