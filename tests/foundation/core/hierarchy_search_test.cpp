/*
 * Searches an object tree, downwards or upwards, for the first object with a component of a given
 * kind, where kinds are numbers tied to component types by registration. The fixture builds the
 * chain Road, Car, Body, Wheel, with renderers on the last two.
 */
#include "engine_api/rendering/mesh_renderer.h"
#include "foundation/core/hierarchy_search.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class RoadPiece : public Component {};

class HierarchySearchTest : public test::EngineTest {
protected:
    HierarchySearchTest() {
        // A kind finds nothing until a component type is registered for it, so this has to come
        // before the searches.
        HierarchySearch::RegisterKind<RoadPiece>(SearchKind::RoadSection);
        road.AddComponent<RoadPiece>();
        body.AddComponent<MeshRenderer>();
        wheel.AddComponent<MeshRenderer>();
    }

    GameObject& road = GameObject::Create("Road");
    // Each object needs the transform of its parent, so the declarations must run from the root
    // down.
    GameObject& car = GameObject::Create("Car", road.GetTransform());
    GameObject& body = GameObject::Create("Body", car.GetTransform());
    GameObject& wheel = GameObject::Create("Wheel", body.GetTransform());
};

TEST_F(HierarchySearchTest, FindsTheFirstObjectOfAKindDownwardsOrUpwards) {
    constexpr int kRenderer = static_cast<int>(SearchKind::Renderer);
    constexpr int kRoad = static_cast<int>(SearchKind::RoadSection);
    // Car has no renderer of its own, so the search goes on to Body and stops before Wheel.
    EXPECT_EQ(HierarchySearch::FindInChildren(&car, kRenderer), Ref<GameObject>(&body));
    EXPECT_EQ(HierarchySearch::FindInChildren(&body, kRenderer), Ref<GameObject>(&body)); // itself, before its child
    EXPECT_EQ(HierarchySearch::FindInParents(&wheel, kRoad), Ref<GameObject>(&road));
    EXPECT_EQ(HierarchySearch::FindInParents(&wheel, kRenderer), Ref<GameObject>(&wheel));

    // Numbers that match no registered kind give an empty result, not an error.
    for (const int unknown : {-1, 6, 9}) {
        EXPECT_FALSE(HierarchySearch::FindInChildren(&road, unknown)) << unknown;
    }
    EXPECT_FALSE(HierarchySearch::FindInParents(&wheel, static_cast<int>(SearchKind::UpwardOnly))); // none registered
    EXPECT_FALSE(HierarchySearch::FindInChildren(nullptr, kRenderer));
}

} // namespace
} // namespace sitework
