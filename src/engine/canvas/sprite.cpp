// A picture for an `Image`: vector outlines from an `.icon.yaml` file, or a part of a texture.
#include "engine_api/canvas/sprite.h"

#include "engine/canvas/pictures/vector_picture.h"
#include "engine_api/rendering/texture.h"
#include "engine_api/resources/asset_loader.h"
#include "engine_api/resources/resources.h"

#include <numbers>

namespace sitework {

// Makes sprites from an area of a texture or from vector shapes, and reads the latter from YAML.
// ReadPicture walks the shape list recursively: ReadShape combines the placement and looks handed
// down by the group with the node's own, then descends into a nested list, copies the shapes of
// another picture or builds one outline. The result is one flat list in the VectorPicture, in
// document order, in which the groups no longer appear. The registrations at the end tie
// ReadPicture to single pictures and to collections.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect area, float pixelsPerUnit,
                                       RectOffset border) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->area = area;
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
    sprite->border = border;
    return sprite;
}

// The texture must not be null, and its size has to be read before the pointer is moved on.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    const Rect area{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), area);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const engine::VectorPicture> picture, RectOffset border) {
    auto sprite = std::make_shared<Sprite>();
    // Read before the pointer is moved away on the next line; the picture must not be null.
    sprite->area = {0, 0, picture->size.x, picture->size.y};
    sprite->picture = std::move(picture);
    sprite->border = border;
    return sprite;
}

namespace engine {
namespace {

constexpr Vector2 kDefaultPictureSize{24, 24};

/// The looks that a group hands down to what it holds.
struct Looks {
    std::optional<Paint> fill;
    std::optional<Paint> stroke;
    std::optional<float> width;
    float opacity = 1;
    std::optional<DropShadow> shadow;
    bool evenOdd = false;
    bool erase = false;
};

// A map is a gradient between two points; other content is read as one colour and becomes a paint
// with a single entry, whose points stay at zero.
Paint ReadPaint(const ContentNode& node) {
    if (node.IsMap()) {
        node.ExpectKeys({"from", "to", "colors"});
        Paint paint{node["colors"].As<std::vector<Color>>(), node["from"].As<Vector2>(), node["to"].As<Vector2>()};
        if (paint.colors.empty()) {
            node.Fail("a gradient needs colours");
        }
        return paint;
    }
    return {{node.As<Color>()}, {}, {}};
}

// The list is flat: 0, 0, 24, 0 gives the points (0, 0) and (24, 0). Two points need four numbers,
// and an odd count would leave an x without its y.
std::vector<Vector2> ReadPoints(const ContentNode& node) {
    const auto numbers = node.As<std::vector<float>>();
    if (numbers.size() < 4 || numbers.size() % 2 != 0) {
        node.Fail("points come as x and y pairs, at least two of them");
    }
    std::vector<Vector2> points;
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
        points.push_back({numbers[i], numbers[i + 1]});
    }
    return points;
}

Vector2 ReadPair(const ContentNode& node) {
    if (node.IsScalar()) {
        const float value = node.As<float>();
        return {value, value};
    }
    return node.As<Vector2>();
}

// The steps act on a point from right to left: about moves to the origin, then come scale and
// rotation, then the way back plus the translation. With about at (12, 12) and a scale of 2, the
// point (13, 12) goes through (1, 0) and (2, 0) to (14, 12). Scaling has to come before rotation,
// because an uneven scale after it would skew the shape.
Affine2 ReadPlacement(const ContentNode& node) {
    const Vector2 about = node.Get("about", Vector2{});
    Affine2 placement;
    if (const ContentNode* scale = node.Find("scale")) {
        placement = Affine2::Scaling(ReadPair(*scale)) * placement;
    }
    if (const ContentNode* rotate = node.Find("rotate")) {
        placement = Affine2::Rotation(rotate->As<float>() * std::numbers::pi_v<float> / 180) * placement;
    }
    placement =
        Affine2::Translation(about + node.Get("translate", Vector2{})) * placement * Affine2::Translation(-about);
    return placement;
}

// The looks come in as a copy, so changes reach this node and what it holds, but not its siblings.
// A value given here replaces the inherited one, except for opacity.
Looks ReadLooks(const ContentNode& node, Looks looks) {
    if (const ContentNode* fill = node.Find("fill")) {
        looks.fill = ReadPaint(*fill);
    }
    if (const ContentNode* stroke = node.Find("stroke")) {
        looks.stroke = ReadPaint(*stroke);
    }
    if (const ContentNode* width = node.Find("width")) {
        looks.width = width->As<float>();
    }
    // Opacity multiplies: 0.5 on a group and 0.5 on a shape inside it give 0.25.
    looks.opacity *= node.Get("opacity", 1.0f);
    if (const ContentNode* shadow = node.Find("shadow")) {
        shadow->ExpectKeys({"color", "offset", "blur"});
        looks.shadow = DropShadow{shadow->Get("color", Color{0, 0, 0, 0.4f}), shadow->Get("offset", Vector2{}),
                                  shadow->Get("blur", 0.0f)};
    }
    looks.evenOdd = node.Get("evenOdd", looks.evenOdd);
    looks.erase = node.Get("erase", looks.erase);
    return looks;
}

// No node gives four zeros, which means square corners, and a single number serves all four
// corners.
std::array<float, 4> ReadRadii(const ContentNode* node) {
    if (!node) {
        return {};
    }
    if (node->IsScalar()) {
        const float radius = node->As<float>();
        return {radius, radius, radius, radius};
    }
    return node->As<std::array<float, 4>>();
}

// Declared ahead because ReadShape and ReadShapes call each other.
void ReadShapes(const ContentNode& list, const Affine2& outer, const Looks& inherited, VectorPicture& picture);

void ReadShape(const ContentNode& node, const Affine2& outer, const Looks& inherited, VectorPicture& picture) {
    node.ExpectKeys({"rect",   "circle", "ellipse", "polygon", "line",   "path",     "radius",
                     "fill",   "stroke", "width",   "opacity", "shadow", "evenOdd",  "erase",
                     "shapes", "use",    "scale",   "rotate",  "about",  "translate"});
    // The node's own placement works inside that of its group, so it stands on the right.
    const Affine2 placement = outer * ReadPlacement(node);
    const Looks looks = ReadLooks(node, inherited);
    // A nested list is looked for first, so an outline given next to it is not read.
    if (const ContentNode* shapes = node.Find("shapes")) {
        ReadShapes(*shapes, placement, looks, picture);
        return;
    }
    if (const ContentNode* use = node.Find("use")) {
        const auto sprite = Resources::Load<Sprite>(use->Text());
        if (!sprite || !sprite->Picture()) {
            use->Fail(fmt::format("there is no picture \"{}\"", use->Text()));
        }
        // Each shape is taken as a copy, so that the loaded picture stays unchanged. The copies
        // keep their own looks; this node adds its placement in front of theirs.
        for (VectorShape shape : sprite->Picture()->shapes) {
            shape.placement = placement * shape.placement;
            picture.shapes.push_back(std::move(shape));
        }
        return;
    }
    VectorShape shape;
    bool open = false;
    // Read on demand, for polygon and line only, because a rect may give a list of four radii
    // instead of one number.
    const auto rounding = [&] { return node.Get("radius", 0.0f); };
    if (const ContentNode* rect = node.Find("rect")) {
        const auto box = rect->As<Rect>();
        shape.path = Path::RoundedRectangle(box.Min(), box.Size(), ReadRadii(node.Find("radius")));
    } else if (const ContentNode* circle = node.Find("circle")) {
        // Centre x, centre y and one radius, used for both directions; an ellipse gives a fourth
        // number for the second radius.
        const auto values = circle->As<std::array<float, 3>>();
        shape.path = Path::Ellipse({values[0], values[1]}, {values[2], values[2]});
    } else if (const ContentNode* ellipse = node.Find("ellipse")) {
        const auto values = ellipse->As<std::array<float, 4>>();
        shape.path = Path::Ellipse({values[0], values[1]}, {values[2], values[3]});
    } else if (const ContentNode* polygon = node.Find("polygon")) {
        shape.path = Path::Through(ReadPoints(*polygon), true, rounding());
    } else if (const ContentNode* line = node.Find("line")) {
        shape.path = Path::Through(ReadPoints(*line), false, rounding());
        open = true;
    } else if (const ContentNode* path = node.Find("path")) {
        // The parse error is handed to the node, so that it is reported like the other mistakes in
        // the content.
        try {
            shape.path = Path::Parse(path->Text());
        } catch (const std::invalid_argument& error) {
            path->Fail(error.what());
        }
    } else {
        node.Fail("a shape needs an outline (rect, circle, ellipse, polygon, line or path), shapes or use");
    }
    shape.placement = placement;
    shape.fill = looks.fill;
    shape.stroke = looks.stroke;
    // With neither fill nor stroke, given or inherited, nothing would be painted, so a line gets a
    // white stroke and other outlines a white fill. A path gets the fill too, as only line sets
    // open.
    if (!shape.fill && !shape.stroke) {
        (open ? shape.stroke : shape.fill) = Paint{{Color::White()}, {}, {}};
    }
    shape.strokeWidth = looks.width.value_or(1.0f);
    shape.fillRule = looks.evenOdd ? FillRule::EvenOdd : FillRule::NonZero;
    shape.shadow = looks.shadow;
    shape.opacity = looks.opacity;
    shape.erases = looks.erase;
    picture.shapes.push_back(std::move(shape));
}

void ReadShapes(const ContentNode& list, const Affine2& outer, const Looks& inherited, VectorPicture& picture) {
    for (const ContentNode& item : list.Items()) {
        ReadShape(item, outer, inherited, picture);
    }
}

std::shared_ptr<Asset> ReadPicture(const ContentNode& document) {
    document.ExpectKeys({"size", "border", "shapes"});
    auto picture = std::make_shared<VectorPicture>();
    picture->size = document.Get("size", kDefaultPictureSize);
    // The top level has no group above it, so it starts with a fresh placement and the default
    // looks.
    ReadShapes(document["shapes"], Affine2{}, Looks{}, *picture);
    return Sprite::Create(std::move(picture), document.Get("border", RectOffset{}));
}

} // namespace
} // namespace engine

SITEWORK_REGISTER(AssetLoader::ForYaml<Sprite>(".icon.yaml", &engine::ReadPicture));
SITEWORK_REGISTER(AssetLoader::ForYamlCollection<Sprite>(".icons.yaml", &engine::ReadPicture));

} // namespace sitework
