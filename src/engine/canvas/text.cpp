// Shows UTF-8 text in the built-in font.
#include "engine_api/canvas/text.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/graphic_mesh.h"
#include "engine/canvas/text/text_layout.h"
#include "engine_api/resources/field_table.h"

#include <cmath>

namespace sitework {

// Shapes, arranges and draws one string, and translates between byte indices and positions in it.
// The work has two stages: Shaped turns text and style into a layout while shapingDirty is set,
// and Arranged fits that layout into the current rectangle on each call. The preferred sizes need
// the first stage only, while caret, hit test and mesh use both. A setter that changes text or
// style has to set shapingDirty, or the old layout stays in use.
SITEWORK_ENUM_NAMES(TextOverflow, Visible, Ellipsis, Shrink);

void TextStyle::DescribeFields(FieldTable<TextStyle>& fields) {
    fields.Add("size", &TextStyle::size);
    fields.Add("minSize", &TextStyle::minSize);
    fields.Add("bold", &TextStyle::bold);
    fields.Add("richText", &TextStyle::richText);
    fields.Add("wrap", &TextStyle::wrap);
    fields.Add("overflow", &TextStyle::overflow);
    fields.Add("align", &TextStyle::alignment);
    fields.Add("lineSpacing", &TextStyle::lineSpacing);
    fields.Add("letterSpacing", &TextStyle::letterSpacing);
}

void Text::DescribeFields(FieldTable<Text>& fields) {
    fields.Inherit<Graphic>();
    fields.Add("text", &Text::text);
    fields.Flatten(&Text::style);
}
SITEWORK_COMPONENT(Text);

Text::Text() : Graphic(false), layout(std::make_unique<engine::TextLayout>()) {}

// Defaulted here, where TextLayout is a complete type, as the owning pointer needs in order to
// delete it.
Text::~Text() = default;

void Text::SetText(std::string_view value) {
    if (text != value) {
        text = value;
        shapingDirty = true;
        MarkContentDirty();
    }
}

void Text::SetStyle(const TextStyle& value) {
    if (!(style == value)) {
        style = value;
        shapingDirty = true;
        MarkContentDirty();
    }
}

// Goes through SetStyle, as the next two setters do, so an equal value causes no new shaping.
void Text::SetFontSize(float value) {
    TextStyle changed = style;
    changed.size = value;
    SetStyle(changed);
}

void Text::SetAlignment(TextAnchor value) {
    TextStyle changed = style;
    changed.alignment = value;
    SetStyle(changed);
}

void Text::SetRichText(bool value) {
    TextStyle changed = style;
    changed.richText = value;
    SetStyle(changed);
}

// Without a canvas system there are no fonts to shape with. The flag then stays set, so that a
// later call tries again, and the caller gets the layout as it was.
engine::TextLayout& Text::Shaped() const {
    if (shapingDirty) {
        if (auto* system = engine::CanvasSystem::TryGet()) {
            layout->Shape(text, style, system->Fonts());
            shapingDirty = false;
        }
    }
    return *layout;
}

// Hands out the one layout this object owns, so a later call rearranges what earlier references
// point to.
const engine::TextLayout& Text::Arranged() const {
    engine::TextLayout& shaped = Shaped();
    shaped.Arrange(GetRectTransform().GetRect());
    return shaped;
}

// Rounded up so that the text still fits on one line: 41.2 asks for 42, where 41 would be too
// narrow.
float Text::PreferredWidth() const {
    return std::ceil(Shaped().UnwrappedWidth());
}

// Depends on the current width, so the width has to be settled before the height is asked for.
float Text::PreferredHeight() const {
    return Shaped().HeightAt(GetRectTransform().Size().x);
}

float Text::PreferredSize(RectAxis axis) const {
    return axis == RectAxis::Horizontal ? PreferredWidth() : PreferredHeight();
}

// Uses the size that the arrangement settled on, and style.size as long as there is none.
float Text::LineHeight() const {
    const engine::TextLayout& arranged = Arranged();
    return arranged.LineHeightAt(arranged.SetSize() > 0 ? arranged.SetSize() : style.size);
}

// Finds the first character that starts at or after byteIndex and returns its left edge, at half
// the height of its line. An index inside a multi-byte character thus lands before the next one.
Vector2 Text::CaretPosition(std::size_t byteIndex) const {
    const engine::TextLayout& arranged = Arranged();
    const auto& characters = arranged.Characters();
    const auto& lines = arranged.Lines();
    const float height = LineHeight();
    const float size = arranged.SetSize();
    if (lines.empty()) {
        return {};
    }
    // One past the last character maps to the end of the source text.
    const auto byteAt = [&](std::size_t character) {
        return character < characters.size() ? characters[character].byte : arranged.SourceLength();
    };
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const engine::TextLayout::Line& line = lines[index];
        float x = line.left;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            if (characters[i].byte >= byteIndex) {
                return {x, line.top - height / 2};
            }
            // Advances are shares of the font size, while letter spacing is added as it is: 0.5 *
            // 20 + 1 moves x by 11.
            x += characters[i].advance * size + style.letterSpacing;
        }
        // Between the end of this line and the start of the next, the caret stays on this one.
        if (index + 1 == lines.size() || byteAt(lines[index + 1].begin) > byteIndex) {
            return {x, line.top - height / 2};
        }
    }
    return {};
}

std::size_t Text::IndexAt(Vector2 localPoint) const {
    const engine::TextLayout& arranged = Arranged();
    const auto& characters = arranged.Characters();
    const auto& lines = arranged.Lines();
    if (lines.empty()) {
        return 0;
    }
    // The last line whose top is not below the point wins: with tops at 0, -20 and -40, a y of -25
    // picks the second. A point above all lines stays with the first.
    const engine::TextLayout::Line* chosen = &lines.front();
    for (const engine::TextLayout::Line& line : lines) {
        if (localPoint.y <= line.top) {
            chosen = &line;
        }
    }
    float x = chosen->left;
    const float size = arranged.SetSize();
    for (std::size_t i = chosen->begin; i < chosen->end; ++i) {
        const float advance = characters[i].advance * size + style.letterSpacing;
        // The nearer edge decides: for a character 10 wide that starts at 0, an x of 4 gives its
        // own byte and 6 moves on to the next.
        if (localPoint.x < x + advance / 2) {
            return characters[i].byte;
        }
        x += advance;
    }
    return chosen->end < characters.size() ? characters[chosen->end].byte : arranged.SourceLength();
}

void Text::BuildMesh(engine::GraphicMesh& mesh) const {
    auto* system = engine::CanvasSystem::TryGet();
    if (!system || !system->Fonts().IsAvailable()) {
        return;
    }
    const engine::TextLayout& arranged = Arranged();
    const float density = Density();
    // Glyphs are rasterised in screen pixels: size 14 at density 1.5 asks for 21. The lower limit
    // is needed because GlyphAt returns null for a size of 0.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(arranged.SetSize() * density)));
    const auto& characters = arranged.Characters();
    const Color base = GetColor();
    for (const engine::TextLayout::Placed& placed : arranged.PlacedCharacters()) {
        // An index past the characters stands for the ellipsis, which has no entry to take a code,
        // weight or colour from.
        const bool isEllipsis = placed.character >= characters.size();
        const char32_t code = isEllipsis ? arranged.Ellipsis().front() : characters[placed.character].code;
        const bool bold = isEllipsis ? style.bold : characters[placed.character].bold;
        const engine::Glyph* glyph = system->Fonts().GlyphAt(code, bold, pixelSize, system->Atlas());
        if (!glyph) {
            continue;
        }
        Color color = base;
        if (!isEllipsis && characters[placed.character].color) {
            // A character's own colour replaces the graphic's, but the alphas are multiplied, so
            // that fading the graphic fades this character too.
            color = *characters[placed.character].color;
            color.a *= base.a;
        }
        // Glyphs start on whole pixels, so that they stay sharp.
        const Vector2 pen{std::round(placed.pen.x * density) / density, std::round(placed.pen.y * density) / density};
        // The offsets are in pixels, so they are divided by the density. top counts upwards from
        // the baseline, so with a top of 10 and a height of 12 the lower edge lies 2 pixels below
        // the pen.
        const Vector2 min{pen.x + static_cast<float>(glyph->left) / density,
                          pen.y + static_cast<float>(glyph->top - glyph->entry.height) / density};
        const Vector2 max =
            min + Vector2{static_cast<float>(glyph->entry.width), static_cast<float>(glyph->entry.height)} / density;
        mesh.UseTexture(glyph->entry.texture);
        mesh.AddQuad(min, max, glyph->entry.uv.Min(), glyph->entry.uv.Max(), Color32(color));
    }
}

} // namespace sitework
