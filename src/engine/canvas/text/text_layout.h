/// Sets a text: reads its markup, measures it, breaks it into lines and shrinks or cuts it to fit its rectangle.
#pragma once

#include "engine_api/canvas/text_style.h"
#include "engine_api/math/color.h"
#include "engine_api/math/rect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitework::engine {

class FontLibrary;

/// Lengths are in canvas units; y runs up.
class TextLayout {
public:
    /// A character as it will be drawn; markup is gone.
    struct Character {
        char32_t code = 0;
        std::uint32_t byte = 0;     ///< Where it starts in the source text.
        std::optional<Color> color; ///< From a colour tag.
        bool bold = false;
        float advance = 0; ///< Ems.
    };

    struct Placed {
        std::size_t character = 0;
        Vector2 pen; ///< On the baseline.
    };

    struct Line {
        std::size_t begin = 0; ///< Characters.
        std::size_t end = 0;
        float left = 0;
        float width = 0;
        float baseline = 0;
        float top = 0;
    };

    void Shape(std::string_view text, const TextStyle& style, FontLibrary& fonts);

    /// Within `area` in the rectangle's space. Done again only when the area or the shaping changed.
    void Arrange(const Rect& area);

    const std::vector<Character>& Characters() const { return characters; }
    const std::vector<Placed>& PlacedCharacters() const { return placed; }
    const std::vector<Line>& Lines() const { return lines; }
    std::size_t SourceLength() const { return sourceLength; }
    /// The size the text was set at, after shrinking.
    float SetSize() const { return setSize; }
    float LineHeightAt(float size) const { return size * kLineHeight * style.lineSpacing; }
    const TextStyle& Style() const { return style; }
    const std::u32string& Ellipsis() const { return ellipsis; }

    /// The widest line when only line breaks end lines, at the style's size.
    float UnwrappedWidth() const;
    /// The height at a width, at the style's size.
    float HeightAt(float width) const;

    static constexpr float kLineHeight = 1.2f;

private:
    struct Break {
        std::size_t begin;
        std::size_t end;
        float width;
    };

    std::vector<Break> BreakLines(float width, float size, bool wrap) const;
    float Width(std::size_t begin, std::size_t end, float size) const;
    float Kerned(std::size_t index, float size) const;
    /// The size at which the lines fit the area, down to the least size; `breaks` become the lines at that size.
    float ShrinkToFit(const Rect& area, std::vector<Break>& breaks) const;
    /// Shortens the line until it and an ellipsis fit the width, dropping the spaces before the ellipsis.
    void EndWithEllipsis(Break& last, float width, float size) const;
    /// The lines and their letters placed in the area by the alignment; an ellipsis after the line of that index.
    void PlaceLines(const Rect& area, const std::vector<Break>& breaks, float size,
                    std::optional<std::size_t> ellipsisAt);

    FontLibrary* fonts = nullptr;
    TextStyle style;
    std::vector<Character> characters;
    std::vector<float> kerning; ///< Before each character, in ems.
    std::size_t sourceLength = 0;
    float ascender = 0;
    float descender = 0;
    float ellipsisAdvance = 0;
    std::u32string ellipsis;

    std::optional<Rect> arrangedArea;
    std::vector<Placed> placed;
    std::vector<Line> lines;
    float setSize = 0;
};

/// Decodes UTF-8; a broken sequence gives U+FFFD for each of its bytes.
std::u32string DecodeUtf8(std::string_view text, std::vector<std::uint32_t>* starts = nullptr);
std::string EncodeUtf8(std::u32string_view text);

/// `#RRGGBB` or `#RRGGBBAA`.
std::optional<Color> ParseHexColor(std::string_view text);

} // namespace sitework::engine
