/// The lie of a town's land, which the town's meshes and the default ground of its sites both follow.
#pragma once

#include "baker/bake_context.h"
#include "engine_api/math/vector2.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_table.h"
#include "world/streaming/world_cell.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace sitework::baker {

/// A town is laid out in square cells of this size (m), and its ground mesh in this many squares along a cell's side.
inline constexpr float kTownCellSize = kWorldCellSize;
inline constexpr int kTownGroundQuads = 10;

struct TownGround {
    /// Height of the level plain in the middle (m).
    float height = 32;
    /// How much the land rises toward the edges (m), from `flat` to `edge` metres off the centre.
    float rise = 0;
    float flat = 0;
    float edge = 1;

    float HeightAt(float x, float z) const {
        const float reach = std::max(std::abs(x), std::abs(z));
        const float t = std::clamp((reach - flat) / (edge - flat), 0.0f, 1.0f);
        const float swell = 0.75f + 0.25f * std::sin(x * 0.013f) * std::cos(z * 0.011f);
        return height + rise * (t * t * (3 - 2 * t)) * swell;
    }

    /// The `ground` block of a town's description.
    static TownGround Read(const ContentNode& ground) {
        return {ground["height"].As<float>(), ground["rise"].As<float>(), ground["flat"].As<float>(),
                ground["edge"].As<float>()};
    }
};

/// A pair of numbers of a town's description, `[x, z]` on the ground.
inline Vector2 ReadPair(const ContentNode& node) {
    const auto items = node.Items();
    if (items.size() != 2) {
        node.Fail("is a pair of numbers");
    }
    return {items[0].As<float>(), items[1].As<float>()};
}

/// Bakes, from each town's description `NAME.world.yaml`, the prefab `world/NAME_WHAT.prefab.yaml` whose text `make`
/// writes from the description and the description's file name.
template <class Make>
void BakeTownPrefabs(BakeContext& context, std::string_view what, const Make& make) {
    for (const auto& source : context.FindSources(".world.yaml")) {
        const std::string name = source.filename().string();
        const std::string town = name.substr(0, name.find('.'));
        context.Bake(std::filesystem::path("world") / (town + "_" + std::string(what) + ".prefab.yaml"), {source},
                     [&source, &name, &make] {
                         const std::string text = make(ContentNode::ParseFile(source), name);
                         return Bytes(text.begin(), text.end());
                     });
    }
}

} // namespace sitework::baker
