// Reads `.model.yaml` files: a model is a list of parts, each one shape of the mesh builder, placed, painted from
// the file's palette and mirrored if asked. docs/models.md describes the format.

#include "engine/rendering/models/mesh_builder.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/asset_loader.h"
#include "engine_api/resources/field_table.h"

#include <fmt/format.h>

#include <map>

namespace sitework::engine {

namespace {

// Turns the parsed YAML of a model into one Mesh. ReadModel collects the palette first, then walks
// the parts in order: it sets colour, surface and placement on a single MeshBuilder, and AddShape
// adds the part's shape under those settings. A mirrored part goes through AddShape a second time
// with a flipped placement. Input that breaks a rule is reported through Fail on the node that
// holds it, and the builder's contents become the mesh only after the last part.
constexpr int kDefaultSides = 12;
/// The second uv stream keeps half floats, which hold every whole number up to 2048 exactly.
constexpr int kLargestWindowNumber = 2048;

using Palette = std::map<std::string, Color, std::less<>>;

// A scalar that does not start with '#' is looked up as a palette name; everything else is left to
// the node's own colour reading.
Color ReadColor(const ContentNode& node, const Palette& palette) {
    if (node.IsScalar() && !node.Text().starts_with('#')) {
        const auto named = palette.find(node.Text());
        if (named == palette.end()) {
            // Fail must not return here: the line after this block dereferences `named`, which is
            // then the end iterator.
            node.Fail(fmt::format("the palette has no colour '{}'", node.Text()));
        }
        return named->second;
    }
    return node.As<Color>();
}

// `least` is the fewest points the shape can do with: 3 for an outline, which has to enclose an
// area, and 2 for a lathe profile.
std::vector<Vector2> ReadPoints(const ContentNode& node, std::size_t least) {
    std::vector<Vector2> points;
    for (const ContentNode& item : node.Items()) {
        points.push_back(item.As<Vector2>());
    }
    if (points.size() < least) {
        node.Fail(fmt::format("needs {} points at least", least));
    }
    return points;
}

/// Adds the shape of one part at the builder's present placement.
void AddShape(MeshBuilder& builder, const ContentNode& part) {
    // The first key found decides the shape, in the order of this chain. `bevel` is read from the
    // part itself, beside the shape's key, not from inside the shape.
    if (const ContentNode* box = part.Find("box")) {
        builder.Box(box->As<Vector3>(), part.Get("bevel", 0.0f));
    } else if (const ContentNode* cylinder = part.Find("cylinder")) {
        cylinder->ExpectKeys({"radius", "height", "sides"});
        builder.Cylinder((*cylinder)["radius"].As<float>(), (*cylinder)["height"].As<float>(),
                         cylinder->Get("sides", kDefaultSides), part.Get("bevel", 0.0f));
    } else if (const ContentNode* extrusion = part.Find("extrusion")) {
        extrusion->ExpectKeys({"outline", "depth"});
        builder.Extrusion(ReadPoints((*extrusion)["outline"], 3), (*extrusion)["depth"].As<float>(),
                          part.Get("bevel", 0.0f));
    } else if (const ContentNode* lathe = part.Find("lathe")) {
        lathe->ExpectKeys({"profile", "sides"});
        builder.Lathe(ReadPoints((*lathe)["profile"], 2), lathe->Get("sides", kDefaultSides));
    } else if (const ContentNode* sphere = part.Find("sphere")) {
        sphere->ExpectKeys({"radius", "rings", "segments"});
        builder.Sphere((*sphere)["radius"].As<float>(), sphere->Get("rings", kDefaultSides / 2),
                       sphere->Get("segments", kDefaultSides));
    } else if (const ContentNode* grid = part.Find("grid")) {
        grid->ExpectKeys({"size", "cells"});
        const Vector2 size = (*grid)["size"].As<Vector2>();
        const Vector2 cells = (*grid)["cells"].As<Vector2>();
        // The cell counts are read as floats and cut towards zero, so 4.9 gives 4 cells.
        builder.Grid(size.x, size.y, static_cast<int>(cells.x), static_cast<int>(cells.y));
    } else if (const ContentNode* model = part.Find("model")) {
        builder.Append(*model->As<std::shared_ptr<Mesh>>());
    } else {
        part.Fail("a part needs one shape: box, cylinder, extrusion, lathe, sphere, grid or model");
    }
}

std::shared_ptr<Asset> ReadModel(const ContentNode& document) {
    document.ExpectKeys({"palette", "parts"});
    Palette palette;
    if (const ContentNode* colors = document.Find("palette")) {
        for (const ContentNode& entry : colors->Entries()) {
            // Palette entries are read as plain colours and cannot name one another. With emplace,
            // the first entry of a repeated key stays.
            palette.emplace(entry.Key(), entry.As<Color>());
        }
    }
    MeshBuilder builder;
    for (const ContentNode& part : document["parts"].Items()) {
        part.ExpectKeys({"box", "cylinder", "extrusion", "lathe", "sphere", "grid", "model", "bevel", "at", "turn",
                         "scale", "color", "gloss", "glow", "window", "mirror"});
        // The builder keeps colour, surface and placement from one part to the next, so all of
        // them are set anew for each part, and before AddShape. A part without a colour is white
        // rather than the colour of the part before.
        builder.SetColor(part.Find("color") ? Color32(ReadColor(part["color"], palette)) : Color32(Color::White()));
        builder.SetSurface(part.Get("glow", 0.0f), part.Get("gloss", 0.0f));
        if (const ContentNode* window = part.Find("window")) {
            // A window's number takes the place of its emission, below zero, for the lit shader to light it by.
            const int number = window->As<int>();
            if (number < 2 || number > kLargestWindowNumber) {
                window->Fail(fmt::format("a window's number is 2 to {}", kLargestWindowNumber));
            }
            // Replaces the surface set above, so a window's `glow` has no effect while its gloss
            // stays. Window 5 is stored as an emission of -5.
            builder.SetSurface(-static_cast<float>(number), part.Get("gloss", 0.0f));
        }
        const Matrix4x4 placement =
            Matrix4x4::TRS(part.Get("at", Vector3::Zero()), Quaternion::Euler(part.Get("turn", Vector3::Zero())),
                           part.Get("scale", Vector3::One()));
        builder.SetPlacement(placement);
        AddShape(builder, part);
        if (const ContentNode* mirror = part.Find("mirror")) {
            const std::string& axes = mirror->Text();
            if (axes.empty() || axes.find_first_not_of("xyz") != std::string::npos) {
                mirror->Fail("names the axes to mirror along: x, y, z or several");
            }
            const Vector3 flip{axes.find('x') != std::string::npos ? -1.0f : 1.0f,
                               axes.find('y') != std::string::npos ? -1.0f : 1.0f,
                               axes.find('z') != std::string::npos ? -1.0f : 1.0f};
            // The flip is applied after the placement, so the copy is mirrored through the model's
            // origin, not the part's own centre: a part at (2, 0, 0) mirrored along x gets its
            // copy at (-2, 0, 0). Several axes still make one copy: "xz" flips both at once.
            // Colour and surface carry over from the first.
            builder.SetPlacement(Matrix4x4::Scale(flip) * placement);
            AddShape(builder, part);
        }
    }
    // Tests for vertices rather than parts, so a list whose shapes add none fails as well.
    if (builder.IsEmpty()) {
        document.Fail("the model has no parts");
    }
    auto mesh = std::make_shared<Mesh>();
    builder.WriteTo(*mesh);
    return mesh;
}

} // namespace

SITEWORK_REGISTER(AssetLoader::ForYaml<Mesh>(".model.yaml", &ReadModel));

} // namespace sitework::engine
