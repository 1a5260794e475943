// Shows a sprite, or without one a plain rectangle of its colour.
#include "engine_api/canvas/image.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/graphic_mesh.h"
#include "engine/canvas/pictures/vector_picture.h"
#include "engine_api/canvas/canvas.h"
#include "engine_api/resources/field_table.h"

#include <cmath>
#include <numbers>

namespace sitework {

// Turns a sprite, or a single point of the atlas when there is none, into triangles that cover the
// object's rectangle. BuildMesh first has MapPicture or MapTexture find the texture, the area in
// it and the borders, then passes these to AddSliced, AddRadial or one plain quad. The setters
// only store values and mark the content or the mesh as dirty; the geometry is made in BuildMesh.
// NativeSize and PreferredSize give lengths in units from the same sprite, through
// UnitsPerSpritePixel.
SITEWORK_ENUM_NAMES(ImageType, Simple, Sliced, Filled);
SITEWORK_ENUM_NAMES(FillMethod, Horizontal, Vertical, Radial360);
SITEWORK_ENUM_NAMES(FillOrigin, Bottom, Right, Top, Left);

namespace {

using engine::GraphicMesh;

/// Where the parts of a sprite are: the whole, and its border, both in texture coordinates.
struct SpriteUv {
    std::shared_ptr<Texture> texture;
    Rect outer;
    std::array<float, 4> border{}; ///< Left, bottom, right, top.
};

// The rectangle to draw and its borders. With all borders at zero the outer rows and columns have
// no extent, and AddSliced draws a single quad.
struct Nine {
    Rect rect;
    std::array<float, 4> border{}; ///< In units: left, bottom, right, top.
};

// Cuts the rectangle and the texture area at two lines per axis. Both sets of cuts share their
// indices, so each corner shows its own corner of the sprite while the middle bands stretch.
void AddSliced(GraphicMesh& mesh, const Nine& nine, const SpriteUv& uv, Color32 color) {
    // Borders that do not fit the rectangle shrink in proportion.
    std::array<float, 4> border = nine.border;
    for (int axis = 0; axis < 2; ++axis) {
        const float length = axis == 0 ? nine.rect.width : nine.rect.height;
        const float total = border[axis] + border[axis + 2];
        // Index axis is left or bottom, axis + 2 the side across from it. Borders of 30 and 10 in
        // a width of 20 are scaled by 20 / 40 to 15 and 5, which leaves no middle. The texture
        // borders stay as they are, so the corners are squeezed, not cropped.
        if (total > length && total > 0) {
            border[axis] *= length / total;
            border[axis + 2] *= length / total;
        }
    }
    const std::array xs{nine.rect.XMin(), nine.rect.XMin() + border[0], nine.rect.XMax() - border[2], nine.rect.XMax()};
    const std::array ys{nine.rect.YMin(), nine.rect.YMin() + border[1], nine.rect.YMax() - border[3], nine.rect.YMax()};
    const std::array us{uv.outer.XMin(), uv.outer.XMin() + uv.border[0], uv.outer.XMax() - uv.border[2],
                        uv.outer.XMax()};
    const std::array vs{uv.outer.YMin(), uv.outer.YMin() + uv.border[1], uv.outer.YMax() - uv.border[3],
                        uv.outer.YMax()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (xs[column + 1] > xs[column] && ys[row + 1] > ys[row]) {
                mesh.AddQuad({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                             {us[column + 1], vs[row + 1]}, color);
            }
        }
    }
}

// Maps a point of the rectangle to the same relative place in the texture area. A rectangle
// without length on an axis gives the area's start there, which avoids a division by zero.
Vector2 UvAt(const Rect& rect, const Rect& uv, Vector2 point) {
    const float u = rect.width > 0 ? (point.x - rect.x) / rect.width : 0;
    const float v = rect.height > 0 ? (point.y - rect.y) / rect.height : 0;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// Draws a fan of triangles around the centre. The angles in the list count from the start in the
// direction of travel, so one ascending sort serves both directions. A quarter of a square,
// clockwise from the top, gives 0, 45 and 90, which makes two triangles.
void AddRadial(GraphicMesh& mesh, const Rect& rect, const Rect& uv, Color32 color, FillOrigin origin, bool clockwise,
               float amount) {
    constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
    const Vector2 center = rect.Center();
    const Vector2 half = rect.Size() * 0.5f;
    float start = 0;
    switch (origin) {
    case FillOrigin::Bottom: start = -90; break;
    case FillOrigin::Right: start = 0; break;
    case FillOrigin::Top: start = 90; break;
    case FillOrigin::Left: start = 180; break;
    }
    const float direction = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360;
    // The corners are where the outline turns, so that the fan follows the rectangle exactly.
    std::vector<float> angles{0};
    const float cornerAngle = std::atan2(half.y, half.x) * kDegrees;
    for (const float corner : {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle}) {
        const float relative = direction > 0 ? corner - start : start - corner;
        // The result of fmod has the sign of its first operand, so a turn is added and the
        // remainder taken again. Clockwise from the top at 90, the corner at 135 is at -45, which
        // becomes 315.
        const float wrapped = std::fmod(std::fmod(relative, 360.0f) + 360.0f, 360.0f);
        // A corner exactly at the start or the end is left out, as the list holds both of those
        // angles anyway.
        if (wrapped > 0 && wrapped < sweep) {
            angles.push_back(wrapped);
        }
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    const auto boundary = [&](float along) {
        const float radians = (start + direction * along) / kDegrees;
        const Vector2 ray{std::cos(radians), std::sin(radians)};
        // The ray ends at the side it meets first, hence the smaller reach. A ray almost parallel
        // to a side never meets it, and infinity leaves the choice to the other axis without
        // dividing by a value near zero.
        const float reachX = std::abs(ray.x) > 1e-6f ? half.x / std::abs(ray.x) : INFINITY;
        const float reachY = std::abs(ray.y) > 1e-6f ? half.y / std::abs(ray.y) : INFINITY;
        return center + ray * std::min(reachX, reachY);
    };
    const engine::CanvasVertex middle{center, UvAt(rect, uv, center), color};
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        if (angles[i + 1] <= angles[i]) {
            continue;
        }
        const Vector2 a = boundary(angles[i]);
        const Vector2 b = boundary(angles[i + 1]);
        mesh.AddTriangle(middle, {a, UvAt(rect, uv, a), color}, {b, UvAt(rect, uv, b), color});
    }
}

/// A rectangle of the sprite's shape, as large as fits in the given one and centred in it.
Rect KeepAspect(const Rect& rect, Vector2 native) {
    // A sprite without area has no proportions to keep, and the scale below would divide by zero.
    if (native.x <= 0 || native.y <= 0) {
        return rect;
    }
    // The tighter axis decides: a sprite of 200 by 100 in a square of 100 scales by min(0.5, 1) to
    // 100 by 50, with 25 units free above and below.
    const float scale = std::min(rect.width / native.x, rect.height / native.y);
    const Vector2 size = native * scale;
    return {rect.Center().x - size.x / 2, rect.Center().y - size.y / 2, size.x, size.y};
}

/// A sprite's border in its own pixels: left, bottom, right, top.
std::array<float, 4> BorderOf(const Sprite& sprite) {
    const RectOffset& border = sprite.Border();
    return {static_cast<float>(border.left), static_cast<float>(border.bottom), static_cast<float>(border.right),
            static_cast<float>(border.top)};
}

/// A sprite's picture, drawn into the atlas at the size it shows at with a margin for what spills over its edge; the
/// rectangle grows by that margin.
void MapPicture(engine::CanvasAtlas& atlas, const Sprite& sprite, float density, float borderScale, bool sliced,
                SpriteUv& uv, Nine& nine) {
    const Rect rect = nine.rect;
    const auto& picture = sprite.Picture();
    // A sliced picture is drawn at its own size and stretched between its borders; any other at the drawn one.
    const Vector2 drawn = sliced ? picture->size * borderScale : rect.Size();
    // Rounded up and at least 1, so even a tiny picture gets a pixel to be drawn in.
    const int width = std::max(1, static_cast<int>(std::ceil(drawn.x * density)));
    const int height = std::max(1, static_cast<int>(std::ceil(drawn.y * density)));
    // Brings the spill from the picture's own scale to drawn pixels: a spill of 4 on a picture 100
    // wide, drawn 50 pixels wide, needs a margin of 2.
    const int margin = static_cast<int>(std::ceil(picture->Spill() * width / picture->size.x));
    const engine::AtlasEntry& entry = atlas.Picture(picture, width, height, margin);
    uv.texture = entry.texture;
    uv.outer = entry.uv;
    // Divides by the rounded pixel width and not by the density, so that a margin pixel is as wide
    // in units as a pixel of the picture.
    const float marginUnits = static_cast<float>(margin) * drawn.x / static_cast<float>(width);
    nine.rect = {rect.x - marginUnits, rect.y - marginUnits, rect.width + 2 * marginUnits,
                 rect.height + 2 * marginUnits};
    if (sliced) {
        const std::array<float, 4> pictureBorder = BorderOf(sprite);
        // The entry's area spans the picture with a margin on both sides, so the units it is
        // divided by must include both margins.
        const float uPerUnit = entry.uv.width / (drawn.x + 2 * marginUnits);
        const float vPerUnit = entry.uv.height / (drawn.y + 2 * marginUnits);
        for (int side = 0; side < 4; ++side) {
            // The margin counts as part of the border; otherwise the spill would lie in the
            // stretched bands with the picture's edge. The same sum gives the texture border,
            // which keeps the two cuts in step.
            nine.border[side] = pictureBorder[side] * borderScale + marginUnits;
            uv.border[side] = nine.border[side] * (side % 2 == 0 ? uPerUnit : vPerUnit);
        }
    }
}

/// A sprite's area of its texture.
void MapTexture(const Sprite& sprite, float unitsPerPixel, float borderScale, bool sliced, SpriteUv& uv, Nine& nine) {
    uv.texture = sprite.GetTexture();
    const Rect& area = sprite.GetRect();
    const float width = static_cast<float>(uv.texture->Width());
    const float height = static_cast<float>(uv.texture->Height());
    // The sprite's area is in texture pixels: a sprite 64 wide at x 32 of a texture 256 wide
    // starts at 0.125 and is 0.25 wide.
    uv.outer = {area.x / width, area.y / height, area.width / width, area.height / height};
    if (sliced) {
        const std::array<float, 4> pixels = BorderOf(sprite);
        for (int side = 0; side < 4; ++side) {
            // On screen the border follows the canvas scale and borderScale. In the texture it is
            // a plain share of the width or the height, so borderScale changes how large the
            // border shows, not which pixels it takes.
            nine.border[side] = pixels[side] * unitsPerPixel * borderScale;
            uv.border[side] = pixels[side] / (side % 2 == 0 ? width : height);
        }
    }
}

/// The part of a rectangle that a straight fill of this amount covers, from its origin.
Rect FillPart(const Rect& whole, FillMethod method, FillOrigin origin, float amount) {
    Rect part = whole;
    if (method == FillMethod::Horizontal) {
        part.width *= amount;
        if (origin == FillOrigin::Right) {
            part.x = whole.XMax() - part.width;
        }
    } else {
        part.height *= amount;
        if (origin == FillOrigin::Top) {
            part.y = whole.YMax() - part.height;
        }
    }
    return part;
}

} // namespace

void Image::DescribeFields(FieldTable<Image>& fields) {
    fields.Inherit<Graphic>();
    fields.Add("sprite", &Image::sprite);
    fields.Add("type", &Image::type);
    fields.Add("borderScale", &Image::borderScale);
    fields.Add("preserveAspect", &Image::preserveAspect);
    fields.Add("fillMethod", &Image::fillMethod);
    // Naming a fill method this way also makes the image a filled one, so the content need not
    // give the type as well.
    fields.Shorthand("fill", [](Image& image, const ContentNode& node) {
        image.fillMethod = node.As<FillMethod>();
        image.type = ImageType::Filled;
    });
    fields.Add("fillOrigin", &Image::fillOrigin);
    fields.Add("fillClockwise", &Image::fillClockwise);
    fields.Add("fillAmount", &Image::fillAmount);
}
SITEWORK_COMPONENT(Image);

// The mesh and PreferredSize both depend on the sprite, so a change marks the content and not the
// mesh alone. Setting the same sprite again marks nothing.
void Image::SetSprite(std::shared_ptr<Sprite> value) {
    if (sprite != value) {
        sprite = std::move(value);
        MarkContentDirty();
    }
}

void Image::SetImageType(ImageType value) {
    if (Change(type, value)) {
        MarkMeshDirty();
    }
}

void Image::SetPreserveAspect(bool value) {
    if (Change(preserveAspect, value)) {
        MarkMeshDirty();
    }
}

// Makes the image a filled one whatever its type was, and leaves fillAmount as it is. The mesh is
// marked even when the values are the same as before.
void Image::SetFill(FillMethod method, FillOrigin origin, bool clockwise) {
    type = ImageType::Filled;
    fillMethod = method;
    fillOrigin = origin;
    fillClockwise = clockwise;
    MarkMeshDirty();
}

void Image::SetFillAmount(float value) {
    // Clamped before the comparison, so a value of 1.5 on an image that is already full changes
    // nothing.
    if (Change(fillAmount, std::clamp(value, 0.0f, 1.0f))) {
        MarkMeshDirty();
    }
}

float Image::UnitsPerSpritePixel() const {
    // The size of a vector picture is taken as units already, so there is no pixel scale to apply.
    if (!sprite || sprite->Picture()) {
        return 1;
    }
    const Ref<Canvas> canvas = GetCanvas();
    const float reference = canvas ? canvas->ReferencePixelsPerUnit() : Canvas::kDefaultPixelsPerUnit;
    // With a reference of 100 pixels per unit and a sprite of 50, each sprite pixel is 2 units
    // long.
    return reference / sprite->PixelsPerUnit();
}

Vector2 Image::NativeSize() const {
    return sprite ? sprite->Size() * UnitsPerSpritePixel() : Vector2{};
}

void Image::SetNativeSize() {
    if (!sprite) {
        return;
    }
    RectTransform& rect = GetRectTransform();
    // With both anchors in one point the size delta is the size itself; with the anchors apart it
    // would be added to a share of the parent's size.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(NativeSize());
}

float Image::PreferredSize(RectAxis axis) const {
    if (!sprite) {
        return 0;
    }
    // The middle of a sliced sprite can take any length, so only its borders are asked for: 8 and
    // 8 pixels at 2 units each, with a borderScale of 1, come to 32.
    if (IsSliced()) {
        const RectOffset& border = sprite->Border();
        const int length = axis == RectAxis::Horizontal ? border.Horizontal() : border.Vertical();
        return static_cast<float>(length) * UnitsPerSpritePixel() * borderScale;
    }
    return Along(NativeSize(), axis);
}

bool Image::IsSliced() const {
    return type == ImageType::Sliced && sprite && sprite->HasBorder();
}

void Image::BuildMesh(engine::GraphicMesh& mesh) const {
    auto* system = engine::CanvasSystem::TryGet();
    if (!system) {
        return;
    }
    engine::CanvasAtlas& atlas = system->Atlas();
    const Color32 color(GetColor());
    Rect rect = GetRectTransform().GetRect();
    if (rect.width <= 0 || rect.height <= 0) {
        return;
    }
    if (preserveAspect && sprite && type != ImageType::Sliced) {
        rect = KeepAspect(rect, sprite->Size());
    }

    SpriteUv uv;
    Nine nine{rect, {}};
    // A straight fill of a sprite with a border keeps the border at the end that moves, as a bar's round end does.
    const bool slicedFill =
        type == ImageType::Filled && fillMethod != FillMethod::Radial360 && sprite && sprite->HasBorder();
    // A sliced fill needs its borders mapped like a sliced image, though IsSliced is false for it.
    const bool sliced = IsSliced() || slicedFill;
    if (!sprite) {
        uv.texture = atlas.FirstPage();
        const Vector2 white = atlas.WhiteUv();
        // An area without size makes each corner sample the same point, so the rectangle shows one
        // even colour.
        uv.outer = {white.x, white.y, 0, 0};
    } else if (sprite->Picture()) {
        MapPicture(atlas, *sprite, Density(), borderScale, sliced, uv, nine);
    } else {
        MapTexture(*sprite, UnitsPerSpritePixel(), borderScale, sliced, uv, nine);
    }
    mesh.UseTexture(uv.texture);

    if (type != ImageType::Filled) {
        AddSliced(mesh, sliced ? nine : Nine{nine.rect, {}}, sliced ? uv : SpriteUv{uv.texture, uv.outer, {}}, color);
        return;
    }
    if (fillAmount <= 0) {
        return;
    }
    if (fillMethod == FillMethod::Radial360) {
        AddRadial(mesh, nine.rect, uv.outer, color, fillOrigin, fillClockwise, fillAmount);
        return;
    }
    const Rect part = FillPart(nine.rect, fillMethod, fillOrigin, fillAmount);
    if (slicedFill) {
        // The shortened rectangle still gets the whole texture area, so only the middle gives way:
        // a bar 200 wide with borders of 20, half filled, is 20 + 60 + 20. Once the part is
        // shorter than both borders, AddSliced shrinks them.
        AddSliced(mesh, Nine{part, nine.border}, uv, color);
        return;
    }
    const Rect partUv = FillPart(uv.outer, fillMethod, fillOrigin, fillAmount);
    mesh.AddQuad(part.Min(), part.Max(), partUv.Min(), partUv.Max(), color);
}

} // namespace sitework
