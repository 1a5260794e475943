#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "machine_rig.h"
#include "support/engine_test.h"

#include <functional>
#include <string>
#include <vector>

namespace sitework {
namespace {

class Islands : public test::EngineTest {
protected:
    using Bodies = std::vector<Ref<Rigidbody>>;

    static Rigidbody& Crate(const std::string& name, const Vector3& at, const Vector3& size = Vector3::One()) {
        GameObject& crate = GameObject::Create(name);
        crate.GetTransform().SetPosition(at);
        crate.AddComponent<BoxCollider>().SetSize(size);
        return crate.AddComponent<Rigidbody>();
    }

    /// Each group makes bodies that touch one another but none of another group's, at `x` along the ground.
    struct Group {
        std::string name;
        std::function<Bodies(float x)> make;
    };

    static std::vector<Group> Groups() {
        return {
            {"a crate dropped on the ground", [](float x) { return Bodies{Crate("Dropped", {x, 1.5f, 0})}; }},
            {"a stack of three, tilted",
             [](float x) {
                 Bodies stack;
                 for (int level = 0; level < 3; ++level) {
                     Rigidbody& crate = Crate("Stacked", {x + 0.1f * level, 0.6f + 1.05f * level, 0});
                     crate.GetTransform().SetRotation(Quaternion::Euler(0, 10.0f * level, 4));
                     stack.push_back(crate);
                 }
                 return stack;
             }},
            {"a crate sliding to a stop",
             [](float x) {
                 Rigidbody& crate = Crate("Sliding", {x, 0.5f, 0}, {1, 1, 2});
                 crate.SetVelocity({0, 0, 6});
                 return Bodies{crate};
             }},
            {"two crates apart on one kinematic deck that drives on",
             [](float x) {
                 Rigidbody& deck = Crate("Deck", {x, 0.25f, 0}, {6, 0.5f, 2});
                 deck.SetKinematic(true);
                 deck.GetGameObject().AddComponent<test::FixedTicker>().tick = [&deck] {
                     deck.MovePosition(deck.Position() + Vector3{0, 0.002f, 0.01f});
                 };
                 return Bodies{Crate("Left", {x - 2, 1, 0}), Crate("Right", {x + 2, 1.2f, 0})};
             }},
        };
    }

    /// Every body's pose and motion after each of `steps` steps.
    std::vector<float> Track(const Bodies& bodies, int steps) {
        std::vector<float> track;
        for (int step = 0; step < steps; ++step) {
            RunFixedSteps(1);
            for (const Ref<Rigidbody>& body : bodies) {
                test::AppendState(track, *body);
            }
        }
        return track;
    }
};

// The islands of a step that hold no joint are solved together: each settles, slides or rides as it does alone in the
// world, to the bit, while the others need more of the solver's passes or fewer, and two of them share a kinematic
// body.
TEST_F(Islands, EachComesOutAsItDoesAloneInTheWorld) {
    constexpr int kSteps = 240;
    constexpr float kApart = 20;
    const std::vector<Group> groups = Groups();
    std::vector<Bodies> together;
    test::MakeGround(200);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        together.push_back(groups[i].make(kApart * static_cast<float>(i)));
    }
    Bodies all;
    for (const Bodies& bodies : together) {
        all.insert(all.end(), bodies.begin(), bodies.end());
    }
    const std::vector<float> whole = Track(all, kSteps);
    // Each does what its name says: the dropped crate lies on the ground, the sliding one stopped well on, and the
    // deck carried its crates along.
    EXPECT_NEAR(together[0][0]->Position().y, 0.5f, 0.02f);
    EXPECT_GT(together[2][0]->Position().z, 1.0f);
    EXPECT_LT(together[2][0]->Velocity().Magnitude(), 0.01f);
    EXPECT_GT(together[3][0]->Position().z, 1.0f);
    EXPECT_GT(together[3][1]->Position().z, 1.0f);
    constexpr std::size_t kPerBody = 14;
    std::size_t first = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(groups[i].name);
        RestartEngine();
        test::MakeGround(200);
        const Bodies bodies = groups[i].make(kApart * static_cast<float>(i));
        const std::vector<float> alone = Track(bodies, kSteps);
        std::vector<float> inWorld;
        for (int step = 0; step < kSteps; ++step) {
            const auto at = whole.begin() + static_cast<std::ptrdiff_t>(step * all.size() * kPerBody + first);
            inWorld.insert(inWorld.end(), at, at + static_cast<std::ptrdiff_t>(bodies.size() * kPerBody));
        }
        EXPECT_TRUE(alone == inWorld) << "every step the same as alone";
        first += bodies.size() * kPerBody;
    }
}

} // namespace
} // namespace sitework
