/// Text for the immediate-mode interface: shaped once, kept while it is used, and put into draw lists as glyph quads.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/rect.h"
#include "engine_api/math/vector2.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sitework {
class Texture;
}

namespace sitework::engine {

class FontLibrary;
class CanvasAtlas;

/// Puts text into draw lists; without fonts it measures nothing and draws nothing.
class GuiTextPainter {
public:
    GuiTextPainter(FontLibrary* fonts, CanvasAtlas* atlas) : fonts(fonts), atlas(atlas) {}

    struct GlyphQuad {
        Vector2 min; ///< Pixels from the text's top left corner, y up (so negative below the top).
        Vector2 max;
        Rect uv;
        std::shared_ptr<Texture> texture;
        std::optional<Color> color;
    };
    struct Shaped {
        float width = 0; ///< Pixels.
        float lineHeight = 0;
        std::vector<GlyphQuad> glyphs;
        std::vector<float> caretX; ///< Before each character and after the last, pixels.
        std::vector<std::uint32_t> caretByte;
        int lastUsed = 0;
    };

    const Shaped& Shape(std::string_view text, float pixelSize, bool bold, bool richText);
    /// Forgets what has not been used for a while.
    void EndFrame();
    Vector2 WhiteUv() const;
    std::shared_ptr<Texture> WhiteTexture() const;
    bool HasFonts() const;

private:
    FontLibrary* fonts;
    CanvasAtlas* atlas;
    std::unordered_map<std::string, Shaped> cache;
    int frame = 0;
};

} // namespace sitework::engine
