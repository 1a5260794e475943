// Text for the immediate-mode interface: shaped once, kept while it is used, and put into draw lists as glyph quads.
#include "engine/gui/gui_text_painter.h"

#include "engine/canvas/canvas_atlas.h"
#include "engine/canvas/text/font_library.h"
#include "engine/canvas/text/text_layout.h"
#include "engine/gui/gui_text_edit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework::engine {
namespace {

// Turns a text, a pixel size and two style flags into glyph quads and caret positions, and caches
// the result under those four inputs. Shape either finds an entry and marks it as used in this
// frame, or lays the text out and stores it. EndFrame advances the frame count by which unused
// entries are dropped. The fonts and the atlas are borrowed and may be null.
constexpr int kForgetAfterFrames = 120; // unused text shapes are dropped after this

} // namespace

const GuiTextPainter::Shaped& GuiTextPainter::Shape(std::string_view text, float pixelSize, bool bold, bool richText) {
    // The separator keeps text and size apart; without it "a1" at size 2 and "a" at size 12 would
    // share a key.
    std::string key = fmt::format("{}\x1f{}\x1f{:d}{:d}", text, pixelSize, bold, richText);
    auto found = cache.find(key);
    if (found != cache.end()) {
        found->second.lastUsed = frame;
        return found->second;
    }
    Shaped shaped;
    shaped.lastUsed = frame;
    shaped.lineHeight = pixelSize * TextLayout::kLineHeight;
    if (fonts && atlas && fonts->IsAvailable() && !text.empty()) {
        TextStyle style;
        style.size = pixelSize;
        style.bold = bold;
        style.richText = richText;
        style.wrap = false;
        style.overflow = TextOverflow::Visible;
        style.alignment = TextAnchor::TopLeft;
        TextLayout layout;
        layout.Shape(text, style, *fonts);
        const float width = layout.UnwrappedWidth();
        const float height = std::max(layout.HeightAt(width), shaped.lineHeight);
        // The top edge sits at y 0 and the text runs down to -height, which gives the quads their
        // coordinates from the top left corner.
        layout.Arrange({0, -height, std::max(width, 1.0f), height});
        shaped.width = width;
        const int size = std::max(1, static_cast<int>(std::lround(layout.SetSize())));
        const auto& characters = layout.Characters();
        // One slot before each character and one after the last; -1 marks those that no placed
        // character fills.
        shaped.caretX.assign(characters.size() + 1, -1.0f);
        for (const TextLayout::Placed& placed : layout.PlacedCharacters()) {
            // An ellipsis has an index past the real characters, so it has no slot in caretX.
            const bool isEllipsis = placed.character >= characters.size();
            if (isEllipsis) {
                continue;
            }
            shaped.caretX[placed.character] = placed.pen.x;
            const TextLayout::Character& character = characters[placed.character];
            const Glyph* glyph = fonts->GlyphAt(character.code, character.bold, size, *atlas);
            if (!glyph) {
                continue;
            }
            GlyphQuad quad;
            // The pen is rounded to whole pixels before the glyph's own offsets are added. A pen
            // at y -14.3 with a top of 10 and a height of 12 gives a quad from -16 to -4.
            quad.min = {std::round(placed.pen.x) + static_cast<float>(glyph->left),
                        std::round(placed.pen.y) + static_cast<float>(glyph->top - glyph->entry.height)};
            quad.max =
                quad.min + Vector2{static_cast<float>(glyph->entry.width), static_cast<float>(glyph->entry.height)};
            quad.uv = glyph->entry.uv;
            quad.texture = glyph->entry.texture;
            quad.color = character.color;
            shaped.glyphs.push_back(quad);
        }
        // With the first slot at 0 or more, the loop can fill each gap from the slot before it. At
        // 20 pixels, an advance of 0.5 after a caret at 0 puts a missing one at 10. The last slot
        // is always filled this way.
        shaped.caretX[0] = std::max(shaped.caretX[0], 0.0f);
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const float advance = characters[i].advance * pixelSize;
            if (shaped.caretX[i + 1] < 0) {
                shaped.caretX[i + 1] = shaped.caretX[i] + advance;
            }
        }
    } else {
        // Without fonts, or for an empty text, every caret is at 0, but there are still as many
        // slots as characters plus one.
        shaped.caretX.assign(CharacterCount(text) + 1, 0.0f);
    }
    // Later insertions do not move the entry, so the reference holds until EndFrame drops it;
    // callers should not keep it across frames.
    return cache.emplace(std::move(key), std::move(shaped)).first->second;
}

void GuiTextPainter::EndFrame() {
    ++frame;
    // Sweeping only on every 60th frame means an entry goes 121 to 180 frames after its last use:
    // one last used in frame 10 survives the sweep at 120 and goes at 180.
    if (frame % 60 == 0) {
        std::erase_if(cache, [&](const auto& entry) { return frame - entry.second.lastUsed > kForgetAfterFrames; });
    }
}

Vector2 GuiTextPainter::WhiteUv() const {
    return atlas ? atlas->WhiteUv() : Vector2();
}

std::shared_ptr<Texture> GuiTextPainter::WhiteTexture() const {
    return atlas ? atlas->FirstPage() : nullptr;
}

bool GuiTextPainter::HasFonts() const {
    return fonts && fonts->IsAvailable();
}

} // namespace sitework::engine
