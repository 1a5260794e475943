// Text that stands in the world, in the xy plane of its object, and reads from its -z side.
#include "engine_api/canvas/text_mesh.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/text/text_layout.h"
#include "engine_api/resources/field_table.h"

#include <cmath>

namespace sitework {

namespace {
/// `characterSize` is the height in metres of this many pixels of the font.
constexpr float kPixelsPerCharacterSize = 10;
} // namespace

// `drawList` is left out because Prepare derives it from these fields.
void TextMesh::DescribeFields(FieldTable<TextMesh>& fields) {
    fields.Add("text", &TextMesh::text);
    fields.Add("color", &TextMesh::color);
    fields.Add("anchor", &TextMesh::anchor);
    fields.Add("fontSize", &TextMesh::fontSize);
    fields.Add("characterSize", &TextMesh::characterSize);
}
SITEWORK_COMPONENT(TextMesh);

// Prepare does nothing while a draw list exists, so a setter for anything it reads must drop the
// list. An equal text keeps it and saves the rebuild.
void TextMesh::SetText(std::string_view value) {
    if (text != value) {
        text = value;
        drawList.reset();
    }
}

void TextMesh::SetColor(Color value) {
    color = value;
    drawList.reset();
}

void TextMesh::SetAnchor(TextAnchor value) {
    anchor = value;
    drawList.reset();
}

void TextMesh::SetFontSize(float pixels) {
    fontSize = pixels;
    drawList.reset();
}

// Builds the quads once, in font pixels with the anchor at the origin, and keeps them until a
// setter drops them. Without a system or a font the list stays unset, so a later call tries again.
void TextMesh::Prepare() {
    auto* system = engine::CanvasSystem::TryGet();
    if (drawList || !system || !system->Fonts().IsAvailable()) {
        return;
    }
    TextStyle style;
    style.size = fontSize;
    style.wrap = false;
    style.overflow = TextOverflow::Visible;
    style.alignment = anchor;
    engine::TextLayout layout;
    layout.Shape(text, style, system->Fonts());
    const float width = layout.UnwrappedWidth();
    const float height = layout.HeightAt(width);
    const Vector2 share = LeadingShare(anchor);
    // The rectangle is moved so that the anchor falls on the origin: a 40 by 12 text with shares
    // of 0.5 starts at (-20, -6), and with shares of 0 it hangs down and right from the origin.
    layout.Arrange({-width * share.x, height * share.y - height, width, height});

    auto list = std::make_shared<engine::CanvasDrawList>();
    // Glyphs are rasterised at whole pixels, at least 1, while the layout keeps the exact font
    // size.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
    const Color32 tint(color);
    for (const engine::TextLayout::Placed& placed : layout.PlacedCharacters()) {
        const auto& characters = layout.Characters();
        const bool isEllipsis = placed.character >= characters.size();
        const char32_t code = isEllipsis ? layout.Ellipsis().front() : characters[placed.character].code;
        const engine::Glyph* glyph =
            system->Fonts().GlyphAt(code, !isEllipsis && characters[placed.character].bold, pixelSize, system->Atlas());
        if (!glyph) {
            continue;
        }
        // A batch covers consecutive glyphs from one texture. It has to be opened before the
        // indices are added, as it starts at their present count: after three glyphs a change of
        // texture starts a batch at index 18.
        if (list->batches.empty() || list->batches.back().texture != glyph->entry.texture) {
            list->batches.push_back({static_cast<std::uint32_t>(list->indices.size()), 0, glyph->entry.texture});
        }
        // Pens are rounded to whole pixels; `top` is the upper edge above the baseline, so taking
        // off the height gives the lower edge.
        const Vector2 min{std::round(placed.pen.x) + static_cast<float>(glyph->left),
                          std::round(placed.pen.y) + static_cast<float>(glyph->top - glyph->entry.height)};
        const Vector2 max =
            min + Vector2{static_cast<float>(glyph->entry.width), static_cast<float>(glyph->entry.height)};
        const Rect& uv = glyph->entry.uv;
        const auto first = static_cast<std::uint32_t>(list->vertices.size());
        list->vertices.push_back({min, uv.Min(), tint});
        list->vertices.push_back({{max.x, min.y}, {uv.XMax(), uv.y}, tint});
        list->vertices.push_back({max, uv.Max(), tint});
        list->vertices.push_back({{min.x, max.y}, {uv.x, uv.YMax()}, tint});
        // Two triangles share the diagonal from the lower left to the upper right corner.
        list->indices.insert(list->indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        list->batches.back().indexCount += 6;
    }
    // Stored even when no glyph was visible, so that a blank text is not laid out again on each
    // call; Submit skips it.
    drawList = std::move(list);
}

void TextMesh::Submit() const {
    if (!drawList || drawList->batches.empty()) {
        return;
    }
    // Scaling here rather than in the vertices means that a new character size or a moved object
    // needs no new list. At character size 1, a line of 24 pixels is 2.4 metres high.
    const float scale = characterSize / kPixelsPerCharacterSize;
    const Matrix4x4 toWorld = GetTransform().LocalToWorldMatrix() * Matrix4x4::Scale({scale, scale, scale});
    engine::SubmitWorldCanvas(drawList, toWorld, GetGameObject().Layer());
}

void TextMesh::OnEnable() {
    if (auto* system = engine::CanvasSystem::TryGet()) {
        system->Register(*this);
    }
}

void TextMesh::OnDisable() {
    if (auto* system = engine::CanvasSystem::TryGet()) {
        system->Unregister(*this);
    }
}

} // namespace sitework
