#include "engine/rendering/draw_list.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/primitives.h"
#include "engine_api/rendering/shader.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace sitework {
namespace {

using engine::DrawItem;
using engine::DrawList;
using engine::InstanceData;

/// A draw as the device would get it: mesh, material and where each copy stands along x.
using Drawn = std::tuple<const Mesh*, const Material*, std::vector<float>>;

std::vector<Drawn> Build(DrawList& list, const std::vector<DrawItem>& items,
                         engine::DrawOrder order = engine::DrawOrder::ByState) {
    list.Clear();
    for (const DrawItem& item : items) {
        list.Add(item);
    }
    std::vector<InstanceData> instances;
    list.Build(instances, order);
    std::vector<Drawn> drawn;
    for (const engine::DrawBatch& batch : list.Batches()) {
        std::vector<float> places;
        for (std::uint32_t i = 0; i < batch.instanceCount; ++i) {
            places.push_back(instances[batch.firstInstance + i].modelX.w);
        }
        drawn.emplace_back(batch.item->mesh, batch.item->material, places);
    }
    return drawn;
}

class DrawListTest : public test::EngineTest {
protected:
    DrawItem Item(int mesh, int material, float x, int queue = RenderQueue::kGeometry) const {
        DrawItem item{.mesh = meshes[mesh].get(), .material = materials[material].get()};
        item.matrix = Matrix4x4::Translate({x, 0, 0});
        item.queue = queue;
        item.distance = x;
        return item;
    }

    std::vector<std::shared_ptr<Mesh>> meshes{PrimitiveMesh(PrimitiveType::Cube), PrimitiveMesh(PrimitiveType::Sphere)};
    std::vector<std::shared_ptr<Material>> materials{std::make_shared<Material>(Shader::Find("unlit")),
                                                     std::make_shared<Material>(Shader::Find("unlit")),
                                                     std::make_shared<Material>(Shader::Find("unlit"))};
};

// One list serves every camera of a frame in turn, and a camera that stands still gives it the same draws again:
// each build must come out as a list that never built anything before would give it, whatever it built earlier.
TEST_F(DrawListTest, ABuildOrdersItsDrawsAsAFreshListWouldWhateverItBuiltBefore) {
    const int seeThrough = RenderQueue::kLastOpaque + 1;
    const std::vector<std::vector<DrawItem>> views{
        {Item(0, 0, 1), Item(1, 1, 2), Item(0, 0, 3), Item(1, 2, 4), Item(0, 1, 5)},
        {Item(1, 2, 7), Item(0, 0, 8)},
        // the first view with two materials swapped: as many draws, each key but one the same
        {Item(0, 0, 1), Item(1, 2, 2), Item(0, 0, 3), Item(1, 1, 4), Item(0, 1, 5)},
        // the first view with the camera moved: what is seen through goes far to near
        {Item(0, 0, 1), Item(1, 1, 2, seeThrough), Item(0, 0, 3), Item(1, 2, 4, seeThrough), Item(0, 1, 5)},
        {Item(0, 0, 1), Item(1, 1, 6, seeThrough), Item(0, 0, 3), Item(1, 2, 4, seeThrough), Item(0, 1, 5)},
        {Item(0, 2, 9)},
        {},
    };
    DrawList list;
    // Round the views several times, more of them than the list keeps orders for, and back and forth.
    const int rounds[] = {0, 1, 0, 2, 0, 3, 4, 3, 5, 6, 1, 2, 4, 0, 0, 1, 1, 5, 2, 3, 0};
    for (const int view : rounds) {
        DrawList fresh;
        EXPECT_EQ(Build(list, views[view]), Build(fresh, views[view])) << "view " << view;
    }
}

// A camera that drives along sees the same draws frame after frame, what is seen through a little nearer or farther:
// the list sorts them from the order it gave them last, and must come out as a fresh list would, however far they
// moved.
TEST_F(DrawListTest, ABuildOfDrawsThatMovedSinceTheLastComesOutAsAFreshListWould) {
    const int seeThrough = RenderQueue::kLastOpaque + 1;
    // How far each frame moves the see-through draws along, per place in the list: a little, a lot, back to front.
    const std::vector<std::pair<float, float>> frames{{0, 0},   {0.1f, 0}, {0.1f, 0.05f}, {0, 3},
                                                      {0, -20}, {0, 0.5f}, {40, -2},      {0, 0}};
    DrawList list;
    for (const auto& [shift, spread] : frames) {
        std::vector<DrawItem> items;
        for (int i = 0; i < 40; ++i) {
            const float x = static_cast<float>(i % 7) + shift + spread * static_cast<float>(i);
            items.push_back(i % 3 == 0 ? Item(i % 2, i % 3, x, seeThrough) : Item(i % 2, i % 3, x));
        }
        DrawList fresh;
        EXPECT_EQ(Build(list, items), Build(fresh, items)) << "shift " << shift << " spread " << spread;
    }
}

// A list that keeps the order of its draws, as the command buffers' do, keeps it for what is seen through; between
// those, the opaque draws of one material go together where the first of them came, which the depth test draws alike.
TEST_F(DrawListTest, AListInTheGivenOrderGroupsItsOpaqueDrawsByMaterialBetweenWhatIsSeenThrough) {
    const int seeThrough = RenderQueue::kLastOpaque + 1;
    DrawList list;
    const std::vector<DrawItem> given{
        Item(0, 1, 1), Item(1, 0, 2), Item(0, 1, 3), Item(1, 2, 4), Item(0, 0, 5, seeThrough),
        Item(1, 2, 6), Item(1, 0, 7), Item(1, 2, 8)};
    const Mesh* cube = meshes[0].get();
    const Mesh* sphere = meshes[1].get();
    const std::vector<Drawn> expected{
        {cube, materials[1].get(), {1, 3}}, {sphere, materials[0].get(), {2}},    {sphere, materials[2].get(), {4}},
        {cube, materials[0].get(), {5}},    {sphere, materials[2].get(), {6, 8}}, {sphere, materials[0].get(), {7}},
    };
    EXPECT_EQ(Build(list, given, engine::DrawOrder::Given), expected);
    // The same draws again take the same order.
    EXPECT_EQ(Build(list, given, engine::DrawOrder::Given), expected);
}

} // namespace
} // namespace sitework
