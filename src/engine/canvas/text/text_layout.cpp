// Sets a text: reads its markup, measures it, breaks it into lines and shrinks or cuts it to fit its rectangle.
#include "engine/canvas/text/text_layout.h"

#include "engine/canvas/text/font_library.h"

#include <algorithm>
#include <cmath>

namespace sitework::engine {
namespace {

// Text goes through in two stages. Shape decodes the UTF-8, takes out known tags and stores each
// remaining character with its advance in ems; Arrange then breaks these into lines for one
// rectangle and gives every drawn character a pen position. Because advances are kept per em,
// lines can be measured at another size without asking the font again, which is what shrinking
// relies on. Shape has to run first, and after a new Shape the placed characters and lines still
// describe the old text until Arrange is called.
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEllipsis = 0x2026;
/// Shrinking tries sizes this share apart.
constexpr float kShrinkStep = 0.96f;
/// The widths of lines may be this much over the rectangle before they count as too wide.
constexpr float kFitTolerance = 0.01f;

// A line feed is not a space here, so trimming and skipping spaces in BreakLines never swallows a
// forced line break.
bool IsSpace(char32_t code) {
    return code == U' ' || code == U'\t';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

// Gives one code point per well-formed sequence; with `starts`, the byte offset of each is
// appended, so both lists run in step. A broken sequence moves on by a single byte, so that a good
// character right after it is not lost: E2 80 41 gives U+FFFD, U+FFFD, "A".
std::u32string DecodeUtf8(std::string_view text, std::vector<std::uint32_t>* starts) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 1;
        char32_t code = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            code = lead & 0x07;
        } else if (lead >= 0xF8) {
            length = 0;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xC2) {
            // 0xC0 and 0xC1 do not get here but count as broken, since they could only start an
            // overlong form of an ASCII character.
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0x80) {
            length = 0;
        }
        // The length is compared before the loop below reads the following bytes, so a sequence
        // cut off by the end of the text is not read past it.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        if (starts) {
            starts->push_back(static_cast<std::uint32_t>(i));
        }
        if (!valid) {
            result.push_back(kReplacement);
            ++i;
        } else {
            result.push_back(code);
            i += length;
        }
    }
    return result;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string result;
    for (const char32_t code : text) {
        if (code < 0x80) {
            result.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            result.push_back(static_cast<char>(0xC0 | code >> 6));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | code >> 12));
            result.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | code >> 18));
            result.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return result;
}

std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) {
        return std::nullopt;
    }
    // Alpha starts at 1, which is what the seven-character form keeps.
    std::array<float, 4> channels{0, 0, 0, 1};
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // For "#FF8000" the pairs give 255, 128 and 0, so the channels become 1, about 0.502 and
        // 0.
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Nothing is placed here. Dropping `arrangedArea` makes the next Arrange do its work even for an
// unchanged rectangle. The byte offsets of characters skip the markup: "<b>Hi</b>" leaves H at
// byte 3 and i at byte 4, with a source length of 9.
void TextLayout::Shape(std::string_view text, const TextStyle& textStyle, FontLibrary& fontLibrary) {
    fonts = &fontLibrary;
    style = textStyle;
    characters.clear();
    kerning.clear();
    arrangedArea.reset();
    sourceLength = text.size();
    ascender = fonts->Ascender();
    descender = fonts->Descender();

    std::vector<std::uint32_t> starts;
    const std::u32string codes = DecodeUtf8(text, &starts);
    std::vector<std::optional<Color>> colors;
    int boldDepth = style.bold ? 1 : 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (style.richText && codes[i] == U'<') {
            const std::size_t close = codes.find(U'>', i);
            if (close != std::u32string::npos) {
                const std::string tag = EncodeUtf8(std::u32string_view(codes).substr(i + 1, close - i - 1));
                bool known = true;
                if (tag == "b") {
                    ++boldDepth;
                } else if (tag == "/b") {
                    // A surplus closing tag cannot go below the style's own weight, so a bold
                    // style stays bold.
                    boldDepth = std::max(style.bold ? 1 : 0, boldDepth - 1);
                } else if (tag.starts_with("color=") && ParseHexColor(tag.substr(6))) {
                    colors.push_back(ParseHexColor(tag.substr(6)));
                } else if (tag == "/color") {
                    // A closing colour tag with none open is still removed from the text.
                    if (!colors.empty()) {
                        colors.pop_back();
                    }
                } else {
                    // An unknown tag stays visible: only its "<" is stored now, and the loop goes
                    // on with the next character, so a real tag further on is still recognised.
                    known = false;
                }
                if (known) {
                    // The loop's own increment then steps past the ">".
                    i = close;
                    continue;
                }
            }
        }
        Character& character = characters.emplace_back();
        character.code = codes[i];
        character.byte = starts[i];
        character.color = colors.empty() ? std::nullopt : colors.back();
        character.bold = boldDepth > 0;
        character.advance = character.code == U'\n' ? 0 : fonts->Advance(character.code, character.bold);
    }
    // The list was cleared above, so the first entry, which has no character before it, is 0.
    kerning.resize(characters.size());
    for (std::size_t i = 1; i < characters.size(); ++i) {
        kerning[i] = fonts->Kerning(characters[i - 1].code, characters[i].code, characters[i].bold);
    }
    ellipsis = std::u32string(1, kEllipsis);
    ellipsisAdvance = fonts->Advance(kEllipsis, style.bold);
}

// Letter spacing is in canvas units and is not multiplied by the size, so widths do not shrink
// quite in proportion to the size.
float TextLayout::Kerned(std::size_t index, float size) const {
    return (characters[index].advance + kerning[index]) * size + style.letterSpacing;
}

float TextLayout::Width(std::size_t begin, std::size_t end, float size) const {
    float width = 0;
    for (std::size_t i = begin; i < end; ++i) {
        width += Kerned(i, size);
    }
    return width;
}

// Fills each line greedily and always returns at least one, even for no characters. With `wrap`
// off the width is ignored. Six characters "aaa bb", each 5 wide, in a width of 20: the space
// brings the line to 20, the first b would make 25, so the lines are 0 to 3 with width 15 and 4 to
// 6 with width 10.
std::vector<TextLayout::Break> TextLayout::BreakLines(float width, float size, bool wrap) const {
    std::vector<Break> breaks;
    std::size_t begin = 0;
    // The equal case matters: after a line feed at the very end, `begin` equals the count and one
    // more, empty line is added.
    while (begin <= characters.size()) {
        float lineWidth = 0;
        std::size_t end = begin;
        std::size_t lastSpace = std::string::npos;
        bool forced = false;
        for (; end < characters.size(); ++end) {
            if (characters[end].code == U'\n') {
                forced = true;
                break;
            }
            const float advance = Kerned(end, size);
            // The test on `end > begin` lets each line take at least one character, without which
            // a rectangle narrower than a letter would loop forever. Spaces may hang over the edge
            // and so do not start a new line.
            if (wrap && end > begin && !IsSpace(characters[end].code) && lineWidth + advance > width + kFitTolerance) {
                if (lastSpace != std::string::npos) {
                    end = lastSpace;
                }
                break;
            }
            if (IsSpace(characters[end].code)) {
                lastSpace = end;
            }
            lineWidth += advance;
        }
        // Spaces at the end of a wrapped line take no room.
        std::size_t visibleEnd = end;
        while (visibleEnd > begin && IsSpace(characters[visibleEnd - 1].code)) {
            --visibleEnd;
        }
        breaks.push_back({begin, end, Width(begin, visibleEnd, size)});
        if (end >= characters.size()) {
            break;
        }
        begin = end + 1;
        if (!forced) {
            // The break was at a space, or inside a word that is too long for a line.
            begin = IsSpace(characters[end].code) ? end + 1 : end;
            // Further spaces at the break are skipped too, so that a wrapped line does not start
            // indented. Spaces after a line feed are kept.
            while (begin < characters.size() && IsSpace(characters[begin].code) && characters[begin].code != U'\n') {
                ++begin;
            }
        }
    }
    return breaks;
}

float TextLayout::UnwrappedWidth() const {
    float widest = 0;
    for (const Break& line : BreakLines(0, style.size, false)) {
        widest = std::max(widest, line.width);
    }
    return widest;
}

float TextLayout::HeightAt(float width) const {
    if (characters.empty()) {
        return LineHeightAt(style.size);
    }
    return static_cast<float>(BreakLines(width, style.size, style.wrap).size()) * LineHeightAt(style.size);
}

void TextLayout::Arrange(const Rect& area) {
    // Callers may ask repeatedly for the same rectangle at no cost.
    if (arrangedArea && *arrangedArea == area) {
        return;
    }
    arrangedArea = area;
    placed.clear();
    lines.clear();

    float size = style.size;
    std::vector<Break> breaks = BreakLines(area.width, size, style.wrap);
    if (style.overflow == TextOverflow::Shrink) {
        size = ShrinkToFit(area, breaks);
    }
    setSize = size;
    const float lineHeight = LineHeightAt(size);

    bool cut = false;
    if (style.overflow != TextOverflow::Visible) {
        // At least one line is kept however low the rectangle is. With a height of 50 and lines of
        // 24, floor(50.01 / 24) leaves 2.
        const auto fitting =
            static_cast<std::size_t>(std::max(1.0f, std::floor((area.height + kFitTolerance) / lineHeight)));
        if (breaks.size() > fitting) {
            breaks.resize(fitting);
            cut = true;
        }
    }
    // The last line ends in an ellipsis where words were cut off, or where it is too wide: also a shrinking text
    // that is still too big at its least size, which would otherwise run out of its rectangle.
    std::optional<std::size_t> ellipsisAt;
    if (style.overflow != TextOverflow::Visible && !breaks.empty() &&
        (cut || breaks.back().width > area.width + kFitTolerance)) {
        EndWithEllipsis(breaks.back(), area.width, size);
        ellipsisAt = breaks.size() - 1;
    }
    PlaceLines(area, breaks, size, ellipsisAt);
}

// Expects `breaks` to hold the lines at the style's size. Each step breaks the text anew, since a
// smaller size may put more words on a line. It may return the least size without fitting, and
// Arrange then cuts.
float TextLayout::ShrinkToFit(const Rect& area, std::vector<Break>& breaks) const {
    // Without a least size, two thirds of the style's size is the limit: size 30 goes 28.8, 27.65
    // and so on, and the tenth step, 19.95, is raised to 20.
    const float minSize = style.minSize > 0 ? std::min(style.minSize, style.size) : style.size * 2 / 3;
    const auto fits = [&](float at, const std::vector<Break>& candidate) {
        if (static_cast<float>(candidate.size()) * LineHeightAt(at) > area.height + kFitTolerance) {
            return false;
        }
        return std::all_of(candidate.begin(), candidate.end(),
                           [&](const Break& line) { return line.width <= area.width + kFitTolerance; });
    };
    float size = style.size;
    while (!fits(size, breaks) && size > minSize) {
        size = std::max(minSize, size * kShrinkStep);
        breaks = BreakLines(area.width, size, style.wrap);
    }
    return size;
}

void TextLayout::EndWithEllipsis(Break& last, float width, float size) const {
    const float room = width - ellipsisAdvance * size;
    std::size_t end = last.end;
    // In a width smaller than the ellipsis, every character goes and the ellipsis stands alone,
    // still too wide.
    while (end > last.begin && Width(last.begin, end, size) > room) {
        --end;
    }
    while (end > last.begin && IsSpace(characters[end - 1].code)) {
        --end;
    }
    last.end = end;
    last.width = Width(last.begin, end, size) + ellipsisAdvance * size;
}

void TextLayout::PlaceLines(const Rect& area, const std::vector<Break>& breaks, float size,
                            std::optional<std::size_t> ellipsisAt) {
    const float lineHeight = LineHeightAt(size);
    const Vector2 share = LeadingShare(style.alignment);
    const float blockHeight = static_cast<float>(breaks.size()) * lineHeight;
    // A share of 0 puts the block at the top edge and 1 at the bottom edge. A block higher than
    // the area gives a negative difference, so with a share of 0.5 it sticks out equally above and
    // below.
    float top = area.YMax() - (area.height - blockHeight) * share.y;
    // The letters sit in the middle of their line.
    const float glyphHeight = (ascender - descender) * size;
    for (std::size_t index = 0; index < breaks.size(); ++index) {
        const Break& line = breaks[index];
        Line& placedLine = lines.emplace_back();
        placedLine.begin = line.begin;
        placedLine.end = line.end;
        placedLine.width = line.width;
        placedLine.left = area.x + (area.width - line.width) * share.x;
        placedLine.top = top;
        // With size 20, ascender 0.93, descender -0.27 and lines of 24, the letters fill the line
        // and the baseline lies 18.6 below its top.
        placedLine.baseline = top - (lineHeight - glyphHeight) / 2 - ascender * size;
        float x = placedLine.left;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            if (characters[i].code != U'\n') {
                placed.push_back({i, {x, placedLine.baseline}});
            }
            x += Kerned(i, size);
        }
        if (ellipsisAt == index) {
            // The index one past the last character stands for the ellipsis, so users of the
            // placed characters must test for it before looking the character up.
            placed.push_back({characters.size(), {x, placedLine.baseline}});
        }
        top -= lineHeight;
    }
}

} // namespace sitework::engine
