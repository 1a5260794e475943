/*
 * Drops one box onto a slab and checks where it settles and that a ray finds it there.
 */
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "support/engine_test.h"

namespace sitework {
namespace {

class Smoke : public test::EngineTest {};

TEST_F(Smoke, BoxFalls) {
    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    GameObject& box = GameObject::Create("Box");
    box.GetTransform().SetPosition({0, 3, 0});
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    RunSeconds(3);
    // The slab's top is at 0.5, so a box 1 m high rests with its centre at 1.0.
    EXPECT_NEAR(box.GetTransform().Position().y, 1.0f, 0.02f);
    const auto hit = Physics::Raycast(Ray({0, 10, 0}, Vector3::Down()));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetGameObject(), &box);
}

} // namespace
} // namespace sitework
