#include "engine/physics/physics_system.h"
#include "engine_api/math/mathf.h"
#include "engine_api/physics/collision.h"
#include "engine_api/physics/heightfield_collider.h"
#include "engine_api/physics/sphere_collider.h"
#include "engine_api/physics/wheel_collider.h"
#include "engine_api/resources/field_table.h"
#include "machine_rig.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>

namespace sitework {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

class World : public test::EngineTest {};

/// Writes down the messages that reach its object.
class Recorder : public Component, public ICollisionListener, public ITriggerListener {
public:
    std::vector<std::string> heard;
    Vector3 lastNormal;
    Vector3 lastRelativeVelocity;
    int stays = 0;

    void OnCollisionEnter(const Collision& collision) override {
        Note("enter", collision);
        lastRelativeVelocity = collision.relativeVelocity;
    }
    void OnCollisionStay(const Collision& collision) override {
        ++stays;
        if (!collision.contacts.empty()) {
            lastNormal = collision.contacts[0].normal;
        }
    }
    void OnCollisionExit(const Collision& collision) override { Note("exit", collision); }
    void OnTriggerEnter(Collider& other) override { heard.push_back("trigger enter " + other.Name()); }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override { heard.push_back("trigger exit " + other.Name()); }

private:
    void Note(const char* what, const Collision& collision) {
        heard.push_back(fmt::format("{} {}", what, collision.GetGameObject().Name()));
    }
};

TEST_F(World, WheeledBodySettlesAtTheHeightOfItsSprings) {
    test::MakeGround();
    Rigidbody& body = test::MakeWheeledBody({0, 1.3f, 0}, 10);
    // At rest each spring carries a quarter of the weight, which compresses it by half its 0.3 m travel: the wheel
    // tops stand 0.65 m above the ground, half a metre below the body's centre.
    constexpr float kExpected = 0.5f + 0.5f + 0.3f - 0.15f;
    RunSeconds(3);
    EXPECT_NEAR(body.Position().y, kExpected, 0.003f);
    float lowest = body.Position().y;
    float highest = lowest;
    test::FixedTicker& watcher = GameObject::Create("Watcher").AddComponent<test::FixedTicker>();
    watcher.tick = [&] {
        lowest = std::min(lowest, body.Position().y);
        highest = std::max(highest, body.Position().y);
    };
    RunSeconds(5);
    EXPECT_LT(highest - lowest, 0.001f);
    for (const Ref<WheelCollider>& wheel : body.GetComponentsInChildren<WheelCollider>()) {
        EXPECT_NEAR(wheel->SprungMass(), 2.5f, 1e-3f);
        const auto hit = wheel->GetGroundHit();
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit->collider->GetGameObject(), &*GameObject::Find("Ground"));
        EXPECT_NEAR(hit->force, 2.5f * 9.81f, 0.05f);
        EXPECT_NEAR(Vector3::Dot(hit->forwardDir, Vector3::Forward()), 1, 1e-4f);
    }
}

TEST_F(World, AWheelIsPushedAlongTheGroundsNormalUnlessItBridgesGroundSteeperThanItsBridgeAngle) {
    struct Case {
        float slope; // degrees, rising towards +z
        float bridgeAngle;
        bool alongTravel;
    };
    // Under a wheel of a body that floats without gravity, so that what the first step gives the body is its push.
    for (const Case& c : {Case{60, WheelCollider::kNoBridge, false}, Case{60, 20, true}, Case{15, 20, false}}) {
        SCOPED_TRACE(fmt::format("a {} degree slope, bridged beyond {} degrees", c.slope, c.bridgeAngle));
        GameObject& face = GameObject::Create("Face");
        face.GetTransform().SetEulerAngles({-c.slope, 0, 0});
        face.AddComponent<BoxCollider>().SetSize({4, 1, 4});
        const Vector3 faceNormal = face.GetTransform().Up();
        const float surface = 0.5f / std::cos(c.slope * Mathf::kDeg2Rad);
        GameObject& object = GameObject::Create("Floating");
        // The ray, 0.8 m long, meets the face 0.6 m down.
        object.GetTransform().SetPosition({0, surface + 0.6f, 0});
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetMass(1);
        body.useGravity = false;
        WheelCollider& wheel = GameObject::Create("Wheel", object.GetTransform()).AddComponent<WheelCollider>();
        wheel.radius = 0.5f;
        wheel.suspensionDistance = 0.3f;
        wheel.suspensionSpring = {100, 0, 0.5f};
        wheel.bridgeAngle = c.bridgeAngle;
        RunFixedSteps(1);

        const std::optional<WheelHit> hit = wheel.GetGroundHit();
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, surface, 1e-3f);
        EXPECT_NEAR(hit->force, 100 * 0.2f, 1e-3f) << "the same spring either way";
        const Vector3 pushed = body.Velocity().Normalized();
        const Vector3 expected = c.alongTravel ? Vector3::Up() : faceNormal;
        EXPECT_GT(Vector3::Dot(pushed, expected), 0.9999f)
            << "pushed along " << pushed.x << ", " << pushed.y << ", " << pushed.z;
        EXPECT_GT(Vector3::Dot(hit->normal, expected), 0.9999f) << "the contact's normal";
        EXPECT_NEAR(Vector3::Dot(hit->forwardDir, Vector3::Up()),
                    c.alongTravel ? 0 : std::sin(c.slope * Mathf::kDeg2Rad), 1e-4f)
            << "bridging, it rolls on along its own way, else up the face";
        Destroy(object);
        Destroy(face);
        RunFrames(1);
    }
}

TEST_F(World, ASleepingBodysWheelsKeepTheirHitsUntilItWakes) {
    // Two bodies side by side, each on its own pad, with one wheel of the first listed again after the second's.
    GameObject& padA = test::MakeGround(8);
    GameObject& padB = test::MakeGround(8);
    padB.GetTransform().SetPosition({20, -0.5f, 0});
    Rigidbody& a = test::MakeWheeledBody({0, 1.3f, 0}, 10);
    Rigidbody& b = test::MakeWheeledBody({20, 1.3f, 0}, 10);
    const std::vector<Ref<WheelCollider>> wheelsA = a.GetComponentsInChildren<WheelCollider>();
    const std::vector<Ref<WheelCollider>> wheelsB = b.GetComponentsInChildren<WheelCollider>();
    wheelsA.front()->SetEnabled(false);
    wheelsA.front()->SetEnabled(true);
    RunSeconds(6);
    ASSERT_TRUE(a.IsSleeping());
    ASSERT_TRUE(b.IsSleeping());
    const auto standsOn = [](const std::vector<Ref<WheelCollider>>& wheels, const GameObject& pad) {
        return std::ranges::all_of(wheels, [&](const Ref<WheelCollider>& wheel) {
            const auto hit = wheel->GetGroundHit();
            return hit && &hit->collider->GetGameObject() == &pad;
        });
    };
    EXPECT_TRUE(standsOn(wheelsA, padA));
    EXPECT_TRUE(standsOn(wheelsB, padB));

    // The first body's ground goes: it wakes, its wheels find nothing, all of them, and it falls; the other sleeps on.
    padA.SetActive(false);
    RunFixedSteps(1);
    EXPECT_FALSE(a.IsSleeping());
    EXPECT_TRUE(std::ranges::none_of(wheelsA, [](const Ref<WheelCollider>& wheel) { return wheel->IsGrounded(); }));
    EXPECT_TRUE(b.IsSleeping());
    EXPECT_TRUE(standsOn(wheelsB, padB));
    RunSeconds(1);
    EXPECT_LT(a.Position().y, 0);

    // The second one's ground let down by 20 cm: it wakes and settles on it.
    const float standing = b.Position().y;
    padB.GetTransform().SetPosition({20, -0.7f, 0});
    RunFixedSteps(1);
    EXPECT_FALSE(b.IsSleeping());
    RunSeconds(6);
    EXPECT_NEAR(b.Position().y, standing - 0.2f, 0.003f);
    ASSERT_TRUE(b.IsSleeping());

    // A wheel that asks its body to stay awake wakes it, however it stands in the list.
    wheelsB.back()->SetMotorTorque(0.00001f);
    RunFixedSteps(1);
    EXPECT_FALSE(b.IsSleeping());
    EXPECT_TRUE(standsOn(wheelsB, padB));
}

TEST_F(World, AWheelsSuspensionTakesTheRayCastAlongItInTheStepUnlessSomethingChangedAlongTheRaySince) {
    GameObject& ground = test::MakeGround(40);
    Rigidbody& body = test::MakeWheeledBody({0, 1.3f, 0}, 10);
    // A kinematic cart that drives on far away, between the casts and the step: the world changes in every step,
    // but nowhere near the wheels' rays.
    GameObject& cart = GameObject::Create("Cart");
    cart.GetTransform().SetPosition({15, 0.5f, 15});
    cart.AddComponent<BoxCollider>();
    Rigidbody& cartBody = cart.AddComponent<Rigidbody>();
    cartBody.SetKinematic(true);
    float cartAlong = 0;
    const std::vector<Ref<WheelCollider>> wheels = body.GetComponentsInChildren<WheelCollider>();
    for (const Ref<WheelCollider>& wheel : wheels) {
        wheel->SetMotorTorque(0.00001f); // awake, so that every step casts
    }
    RunSeconds(1);
    // Each step, before the physics, every wheel casts along its suspension's ray as a vehicle does.
    std::vector<std::optional<RaycastHit>> cast;
    std::vector<std::optional<RaycastHit>> expected;
    bool lowerGround = false;
    GameObject& caster = GameObject::Create("Caster");
    caster.AddComponent<test::FixedTicker>().tick = [&] {
        cast.clear();
        expected.clear();
        for (const Ref<WheelCollider>& wheel : wheels) {
            const Transform& at = wheel->GetTransform();
            const Ray ray(at.TransformPoint(wheel->center), -at.Up());
            const float length = wheel->suspensionDistance + wheel->radius;
            cast.push_back(wheel->CastRay(ray, length, LayerMask::DefaultRaycast(), body));
            expected.push_back(Physics::Raycast(ray, length, QueryFilter::Solid(LayerMask::DefaultRaycast()), body));
        }
        cartAlong += 0.1f;
        cartBody.MovePosition({15, 0.5f, 15 - cartAlong});
        if (lowerGround) {
            ground.GetTransform().SetPosition({0, -0.6f, 0});
        }
    };
    RunFixedSteps(1);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        ASSERT_TRUE(cast[i] && expected[i]);
        EXPECT_EQ(cast[i]->point, expected[i]->point);
        EXPECT_EQ(cast[i]->normal, expected[i]->normal);
        const auto hit = wheels[i]->GetGroundHit();
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->point, expected[i]->point);
    }
    // The ground moves after the casts: the suspension finds it where it went, not where the casts met it.
    lowerGround = true;
    RunFixedSteps(1);
    for (const Ref<WheelCollider>& wheel : wheels) {
        const auto hit = wheel->GetGroundHit();
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, -0.1f, 1e-4f);
    }
}

TEST_F(World, AStandingWheelFindsWhatAFreshCastFindsWhateverComesGoesOrMovesInOrBesideItsRay) {
    // A kinematic machine on its wheels, as the yard holds one, over the ground and a field of heights; each change
    // below lands in one wheel's ray, or just beside it, between two steps.
    GameObject& ground = test::MakeGround(40);
    Rigidbody& machine = test::MakeWheeledBody({0, 1.2f, 0}, 10);
    machine.SetKinematic(true);
    const std::vector<Ref<WheelCollider>> wheels = machine.GetComponentsInChildren<WheelCollider>();
    const Vector3 under = wheels[0]->GetTransform().TransformPoint(wheels[0]->center) - Vector3{0, 0.5f, 0};
    GameObject& field = GameObject::Create("Field");
    field.GetTransform().SetPosition(wheels[1]->GetTransform().TransformPoint(wheels[1]->center) - Vector3{0, 0.8f, 0});
    HeightfieldCollider& heights = field.AddComponent<HeightfieldCollider>();
    heights.SetHeights(2, std::vector<float>(4, 0));
    heights.SetSpacing(2);
    GameObject& block = GameObject::Create("Block");
    block.GetTransform().SetPosition(under + Vector3{0.45f, 0, 0}); // beside the ray, whose box it does not meet
    BoxCollider& blockBox = block.AddComponent<BoxCollider>();
    blockBox.SetSize({0.8f, 0.4f, 0.8f});
    GameObject& cart = GameObject::Create("Cart");
    cart.GetTransform().SetPosition(under + Vector3{0, 0, 3});
    cart.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    Rigidbody& cartBody = cart.AddComponent<Rigidbody>();
    cartBody.SetKinematic(true);
    constexpr int kElsewhere = 12;
    const int wheelLayer = wheels[0]->GetGameObject().Layer();

    // Each step, before the physics, a fresh cast along every wheel's ray: what the wheel's own would find.
    std::vector<std::vector<RaycastHit>> fresh(wheels.size());
    GameObject::Create("Caster").AddComponent<test::FixedTicker>().tick = [&] {
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            const Transform& at = wheels[i]->GetTransform();
            fresh[i] = Physics::RaycastAll(Ray(at.TransformPoint(wheels[i]->center), -at.Up()),
                                           wheels[i]->suspensionDistance + wheels[i]->radius,
                                           QueryFilter::Solid(Physics::LayersCollidingWith(wheelLayer)), machine);
        }
    };
    const auto expectFreshCasts = [&](const std::string& after) {
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            const std::optional<WheelHit> hit = wheels[i]->GetGroundHit();
            ASSERT_EQ(hit.has_value(), !fresh[i].empty()) << after << ", wheel " << i;
            if (hit) {
                EXPECT_EQ(hit->collider, fresh[i].front().collider) << after << ", wheel " << i;
                EXPECT_EQ(hit->point, fresh[i].front().point) << after << ", wheel " << i;
                EXPECT_EQ(hit->normal, fresh[i].front().normal) << after << ", wheel " << i;
            }
        }
    };
    const auto groundOfFirst = [&] {
        const std::optional<WheelHit> hit = wheels[0]->GetGroundHit();
        return hit ? std::optional(std::pair(&hit->collider->GetGameObject(), hit->point)) : std::nullopt;
    };
    RunFixedSteps(2);
    expectFreshCasts("set up");

    const struct {
        std::string change;
        std::function<void()> make;
        bool movesFirst; // whether the first wheel stands on something else, or elsewhere, afterwards
        int steps = 1;
        /// A kinematic body goes where it was sent at the start of the physics step, after the fresh casts: they
        /// find it there a step later.
        int unseenSteps = 0;
    } changes[] = {
        {"nothing", [] {}, false},
        {"the block grown up to the ray", [&] { blockBox.SetSize({0.89f, 0.4f, 0.8f}); }, false},
        {"the block grown into the ray", [&] { blockBox.SetSize({0.92f, 0.4f, 0.8f}); }, true},
        {"the block moved under the wheel", [&] { block.GetTransform().SetPosition(under); }, false},
        {"the block turned a quarter about its height",
         [&] { block.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0)); }, false},
        {"the block raised", [&] { block.GetTransform().SetPosition(under + Vector3{0, 0.1f, 0}); }, true},
        {"the block made a trigger", [&] { blockBox.SetTrigger(true); }, true},
        {"the block solid again", [&] { blockBox.SetTrigger(false); }, true},
        {"the block on a layer that the wheels do not meet",
         [&] {
             block.SetLayer(kElsewhere);
             Physics::IgnoreLayerCollision(wheelLayer, kElsewhere);
         },
         true},
        {"the layers meeting again", [&] { Physics::IgnoreLayerCollision(wheelLayer, kElsewhere, false); }, true},
        {"the block switched off", [&] { block.SetActive(false); }, true},
        {"the block switched on", [&] { block.SetActive(true); }, true},
        {"the block destroyed", [&] { DestroyImmediate(block); }, true},
        {"the ground let down", [&] { ground.GetTransform().SetPosition({0, -0.55f, 0}); }, true},
        {"the field of heights raised under the second wheel",
         [&] { heights.SetHeights(2, std::vector<float>(4, 0.6f)); }, false},
        {"the kinematic cart sent under the wheel", [&] { cartBody.MovePosition(under); }, true, 2, 1},
        {"the cart sent away", [&] { cartBody.MovePosition(under + Vector3{0, 0, 3}); }, true, 2, 1},
        {"the cart put under the wheel", [&] { cart.GetTransform().SetPosition(under); }, true},
        {"the cart put away", [&] { cart.GetTransform().SetPosition(under + Vector3{0, 0, 3}); }, true},
        {"a crate slid through the ray on the ground",
         [&] {
             GameObject& crate = GameObject::Create("Crate");
             crate.GetTransform().SetPosition(under + Vector3{-1, -0.09f, 0});
             crate.AddComponent<BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
             Rigidbody& body = crate.AddComponent<Rigidbody>();
             body.SetMass(1);
             body.SetVelocity({5, 0, 0});
         },
         true, 60},
    };
    for (const auto& [change, make, movesFirst, steps, unseenSteps] : changes) {
        const auto before = groundOfFirst();
        make();
        bool moved = false;
        for (int step = 0; step < steps; ++step) {
            RunFixedSteps(1);
            if (step >= unseenSteps) {
                expectFreshCasts(change);
            }
            moved = moved || groundOfFirst() != before;
        }
        EXPECT_EQ(moved, movesFirst) << change;
    }
}

TEST_F(World, AStillKinematicMachinesWheelsFindWhatAFreshStepFindsAfterEachChangeOfOneOfThem) {
    // A machine held in the yard: its wheels keep what their steps set while nothing they read changes, the front
    // one's settings changed one by one, so that it holds what another step set than the others do.
    test::MakeGround(40);
    Rigidbody& machine = test::MakeWheeledBody({0, 1.2f, 0}, 10);
    machine.SetKinematic(true);
    const std::vector<Ref<WheelCollider>> wheels = machine.GetComponentsInChildren<WheelCollider>();
    ASSERT_GT(wheels.size(), 1u);
    WheelCollider& wheel = *wheels.front();
    Transform& pivot = wheel.GetTransform();
    const auto hits = [&] {
        std::vector<std::optional<WheelHit>> found;
        for (const Ref<WheelCollider>& each : wheels) {
            found.push_back(each->GetGroundHit());
        }
        return found;
    };
    // A step after a step with other radii works everything out afresh.
    const auto freshHits = [&] {
        for (const Ref<WheelCollider>& each : wheels) {
            each->radius += 1;
        }
        RunFixedSteps(1);
        for (const Ref<WheelCollider>& each : wheels) {
            each->radius -= 1;
        }
        RunFixedSteps(1);
        return hits();
    };
    const auto expectSame = [](const std::vector<std::optional<WheelHit>>& found,
                               const std::vector<std::optional<WheelHit>>& fresh, const std::string& after) {
        for (std::size_t i = 0; i < found.size(); ++i) {
            const std::optional<WheelHit>& hit = found[i];
            ASSERT_EQ(hit.has_value(), fresh[i].has_value()) << after << ", wheel " << i;
            if (hit) {
                EXPECT_EQ(hit->collider, fresh[i]->collider) << after << ", wheel " << i;
                EXPECT_EQ(hit->point, fresh[i]->point) << after << ", wheel " << i;
                EXPECT_EQ(hit->normal, fresh[i]->normal) << after << ", wheel " << i;
                EXPECT_EQ(hit->forwardDir, fresh[i]->forwardDir) << after << ", wheel " << i;
                EXPECT_EQ(hit->sidewaysDir, fresh[i]->sidewaysDir) << after << ", wheel " << i;
                EXPECT_EQ(hit->force, fresh[i]->force) << after << ", wheel " << i;
            }
        }
    };
    RunFixedSteps(3);
    ASSERT_TRUE(wheel.GetGroundHit());
    const struct {
        std::string change;
        std::function<void()> make;
    } changes[] = {
        {"steered", [&] { wheel.steerAngle = 30; }},
        {"a longer travel", [&] { wheel.suspensionDistance += 0.15f; }},
        {"a stiffer spring", [&] { wheel.suspensionSpring.spring *= 2; }},
        {"a larger wheel", [&] { wheel.radius += 0.05f; }},
        {"its centre raised", [&] { wheel.center.y += 0.05f; }},
        {"its pivot moved along the chassis",
         [&] { pivot.SetLocalPosition(pivot.LocalPosition() + Vector3{0, 0, 1}); }},
        {"the machine turned", [&] { machine.GetTransform().SetRotation(Quaternion::Euler(0, 10, 0)); }},
        {"the machine lifted off the ground", [&] { machine.GetTransform().SetPosition({0, 3, 0}); }},
        {"the machine let down again", [&] { machine.GetTransform().SetPosition({0, 1.2f, 0}); }},
        {"the front wheel steered back", [&] { wheel.steerAngle = 0; }},
        {"the machine moved back and forth within a step",
         [&] {
             machine.GetTransform().SetPosition({0, 1.3f, 0});
             machine.GetTransform().SetPosition({0, 1.2f, 0});
         }},
        {"the machine turned back", [&] { machine.GetTransform().SetRotation(Quaternion::Identity()); }},
    };
    for (const auto& [change, make] : changes) {
        const std::vector<std::optional<WheelHit>> before = hits();
        RunFixedSteps(2); // standing as it stood, with nothing changed
        expectSame(hits(), before, change + ": standing before it");
        make();
        RunFixedSteps(1);
        const std::vector<std::optional<WheelHit>> found = hits();
        expectSame(found, freshHits(), change);
    }
}

TEST_F(World, AKinematicBodyStandingStillTakesEachChangeAtTheNextStep) {
    // A machine held in the yard: once it has stood still for a few steps, the passes of a step go by it until
    // something stirs it.
    GameObject& platform = GameObject::Create("Platform");
    platform.AddComponent<BoxCollider>().SetSize({2, 0.5f, 2});
    Rigidbody& body = platform.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    const Recorder& recorder = platform.AddComponent<Recorder>();
    GameObject& post = GameObject::Create("Post");
    post.GetTransform().SetPosition({6, 0, 0});
    post.AddComponent<BoxCollider>();
    Ref<GameObject> marker;
    const auto enters = [&] { return std::ranges::count(recorder.heard, std::string("trigger enter Post")); };
    const struct {
        std::string change;
        std::function<void()> make;
        std::function<void()> check;
        int steps = 1; // a trigger follows its body after the step, and is tested in the next
    } changes[] = {
        {"sent on", [&] { body.MovePosition({1, 0, 0}); },
         [&] {
             EXPECT_EQ(platform.GetTransform().Position(), Vector3(1, 0, 0));
             EXPECT_NEAR(body.Velocity().x, 50, 1e-3f);
         }},
        {"written", [&] { platform.GetTransform().SetPosition({3, 0, 0}); },
         [&] { EXPECT_EQ(body.Position(), Vector3(3, 0, 0)); }},
        {"given a trigger, then sent onto the post",
         [&] {
             marker = GameObject::Create("Marker", platform.GetTransform());
             marker->AddComponent<SphereCollider>().SetTrigger(true);
             body.MovePosition({6, 0, 0});
         },
         [&] { EXPECT_EQ(enters(), 1); }, 2},
        {"sent back off the post", [&] { body.MovePosition({3, 0, 0}); },
         [&] { EXPECT_THAT(recorder.heard, testing::Contains("trigger exit Post")); }, 2},
        {"its trigger moved along it onto the post", [&] { marker->GetTransform().SetLocalPosition({3, 0, 0}); },
         [&] { EXPECT_EQ(enters(), 2); }, 2},
        {"made dynamic", [&] { body.SetKinematic(false); }, [&] { EXPECT_LT(body.Position().y, 0); }},
    };
    for (const auto& [change, make, check, steps] : changes) {
        RunFixedSteps(5); // standing as it stood
        EXPECT_EQ(body.Velocity(), Vector3()) << change << ": standing before it";
        make();
        RunFixedSteps(steps);
        SCOPED_TRACE(change);
        check();
    }
}

TEST_F(World, SlackRopeDragsALightLoadAfterItsHook) {
    test::MakeGround();
    GameObject& hook = GameObject::Create("Hook");
    hook.GetTransform().SetPosition({0, 6, 0});
    hook.AddComponent<SphereCollider>().SetTrigger(true);
    hook.AddComponent<Rigidbody>().SetKinematic(true);
    GameObject& load = GameObject::Create("Load");
    load.GetTransform().SetPosition({0, 3.5f, 0});
    load.AddComponent<BoxCollider>();
    Rigidbody& body = load.AddComponent<Rigidbody>();
    body.SetMass(0.08f);
    body.drag = 1;
    body.angularDrag = 10;
    ConfigurableJoint& rope = hook.AddComponent<ConfigurableJoint>();
    rope.SetAutoConfigureConnectedAnchor(false);
    rope.SetConnectedAnchor({0, 0.5f, 0});
    rope.xMotion = rope.yMotion = rope.zMotion = ConfigurableJointMotion::Limited;
    rope.linearLimit.limit = 2.5f;
    rope.rotationDriveMode = RotationDriveMode::Slerp;
    rope.SetConnectedBody(body);

    float farthest = 0;
    hook.AddComponent<test::FixedTicker>().tick = [&] {
        hook.GetTransform().Translate({0.02f, 0, 0}, Space::World); // 1 m/s
        farthest = std::max(farthest,
                            Vector3::Distance(hook.GetTransform().Position(), body.Position() + Vector3::Up() * 0.5f));
    };
    RunSeconds(10);
    EXPECT_NEAR(hook.GetTransform().Position().x, 10, 0.05f);
    EXPECT_GT(body.Position().x, 8) << "the load stays behind";
    EXPECT_LT(farthest, 2.5f + 0.05f) << "the rope stretches";
    EXPECT_GT(body.Position().y, 3) << "the load drops off";
}

TEST_F(World, ListenersAddedLaterHearAndDestroyedOnesNoLonger) {
    test::MakeGround();
    GameObject& crate = GameObject::Create("Crate");
    crate.GetTransform().SetPosition({0, 0.6f, 0});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    RunFixedSteps(25); // it lands with nobody to hear
    Recorder& first = crate.AddComponent<Recorder>();
    RunFixedSteps(3);
    EXPECT_EQ(first.stays, 3) << "a listener that joins a touching pair hears each step";
    Recorder& second = crate.AddComponent<Recorder>();
    DestroyImmediate(first);
    RunFixedSteps(2);
    EXPECT_EQ(second.stays, 2);
    // A child collider tells its body's object, which may gain its listener only now.
    GameObject& lid = GameObject::Create("Lid", crate.GetTransform());
    lid.GetTransform().SetLocalPosition({0, 0.6f, 0});
    lid.AddComponent<BoxCollider>().SetSize({0.5f, 0.2f, 0.5f});
    GameObject& wall = GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 1.6f, 0});
    wall.AddComponent<BoxCollider>();
    Recorder& wallEars = wall.AddComponent<Recorder>();
    RunFixedSteps(2);
    EXPECT_THAT(wallEars.heard, ElementsAre("enter Crate"));
}

TEST_F(World, ATriggerStayNobodyHeardIsHeardOnceAListenerOrABodyWithOneTakesIt) {
    Physics::SetGravity({});
    GameObject& post = GameObject::Create("Post");
    post.AddComponent<BoxCollider>();
    GameObject& cart = GameObject::Create("Cart");
    cart.AddComponent<Rigidbody>().SetKinematic(true);
    GameObject& sensor = GameObject::Create("Sensor", cart.GetTransform());
    sensor.AddComponent<SphereCollider>().SetTrigger(true);
    RunFixedSteps(5); // inside the post, with nobody to hear
    Recorder& cartEars = cart.AddComponent<Recorder>();
    RunFixedSteps(3);
    EXPECT_EQ(cartEars.stays, 3) << "the body's object gains its listener";
    DestroyImmediate(cartEars);
    RunFixedSteps(3);
    // The trigger moves to another body, whose object listens, and stays inside the post.
    GameObject& truck = GameObject::Create("Truck");
    truck.AddComponent<Rigidbody>().SetKinematic(true);
    Recorder& truckEars = truck.AddComponent<Recorder>();
    RunFixedSteps(2);
    sensor.GetTransform().SetParent(truck.GetTransform());
    RunFixedSteps(3);
    EXPECT_EQ(truckEars.stays, 3) << "the trigger's new body hears it";
    EXPECT_THAT(truckEars.heard, testing::IsEmpty());
}

/// Hears a trigger's comings and goings only; `StayCounter` hears its stays through the class it comes from.
class GateWatcher : public Component, public ITriggerListener {
public:
    std::vector<std::string> heard;
    void OnTriggerEnter(Collider& other) override { heard.push_back("enter " + other.Name()); }
    void OnTriggerExit(Collider& other) override { heard.push_back("exit " + other.Name()); }
};
class CountsStays : public Component, public ITriggerListener, public ICollisionListener {
public:
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};
class StayCounter final : public CountsStays {};
SITEWORK_COMPONENT(GateWatcher);
SITEWORK_COMPONENT(StayCounter);

TEST_F(World, AStayIsToldWhereAListenerOrAClassItComesFromOverridesIt) {
    EXPECT_FALSE(ComponentType::Of<GateWatcher>("GateWatcher").hearsTriggerStays);
    EXPECT_TRUE(ComponentType::Of<StayCounter>("StayCounter").hearsTriggerStays) << "overridden in its base";
    EXPECT_FALSE(ComponentType::Of<StayCounter>("StayCounter").hearsCollisionStays);
    EXPECT_TRUE(ComponentType::Of<Recorder>("Recorder").hearsCollisionStays);

    // A gate whose own listener hears no stays, in a cart's trigger; the cart's object counts them.
    Physics::SetGravity({});
    GameObject& gate = GameObject::Create("Gate");
    gate.AddComponent<BoxCollider>();
    GateWatcher& gateEars = gate.AddComponent<GateWatcher>();
    GameObject& cart = GameObject::Create("Cart");
    cart.GetTransform().SetPosition({3, 0, 0});
    cart.AddComponent<Rigidbody>().SetKinematic(true);
    cart.AddComponent<SphereCollider>().SetTrigger(true);
    RunFixedSteps(2);
    cart.GetTransform().SetPosition({0, 0, 0});
    RunFixedSteps(3);
    EXPECT_THAT(gateEars.heard, ElementsAre("enter Cart"));
    StayCounter& cartEars = cart.AddComponent<StayCounter>();
    RunFixedSteps(4);
    EXPECT_EQ(cartEars.stays, 4) << "a listener that joins a pair nobody heard the stays of hears each step";
    cart.GetTransform().SetPosition({3, 0, 0});
    RunFixedSteps(2);
    EXPECT_THAT(gateEars.heard, ElementsAre("enter Cart", "exit Cart"));
}

TEST_F(World, TriggersMeetTriggersAndReportToTheirBody) {
    Physics::SetGravity({});
    GameObject& hook = GameObject::Create("Hook");
    hook.GetTransform().SetPosition({-3, 0, 0});
    hook.AddComponent<Rigidbody>().SetKinematic(true);
    Recorder& hookEars = hook.AddComponent<Recorder>();
    GameObject& hookTrigger = GameObject::Create("HookTrigger", hook.GetTransform());
    hookTrigger.SetLayer(14);
    hookTrigger.AddComponent<SphereCollider>().SetTrigger(true);

    GameObject& marker = GameObject::Create("Marker"); // a piece without a body
    marker.SetLayer(14);
    marker.AddComponent<BoxCollider>().SetTrigger(true);
    Recorder& markerEars = marker.AddComponent<Recorder>();

    RunFixedSteps(2);
    EXPECT_THAT(hookEars.heard, testing::IsEmpty());
    hook.GetTransform().SetPosition({0, 0, 0});
    RunFixedSteps(3);
    EXPECT_THAT(hookEars.heard, ElementsAre("trigger enter Marker"));
    EXPECT_THAT(markerEars.heard, ElementsAre("trigger enter HookTrigger"));
    EXPECT_GE(markerEars.stays, 2);
    hook.GetTransform().SetPosition({3, 0, 0});
    RunFixedSteps(2);
    EXPECT_THAT(hookEars.heard, ElementsAre("trigger enter Marker", "trigger exit Marker"));

    // A solid part of a body that becomes a trigger stops holding anything up.
    GameObject& crate = GameObject::Create("Crate");
    crate.GetTransform().SetPosition({0, -10, 0});
    crate.AddComponent<Rigidbody>();
    GameObject& shell = GameObject::Create("Shell", crate.GetTransform());
    shell.AddComponent<BoxCollider>();
    GameObject& floor = GameObject::Create("Floor");
    floor.GetTransform().SetPosition({0, -11, 0});
    floor.AddComponent<BoxCollider>();
    Physics::SetGravity({0, -9.81f, 0});
    RunSeconds(0.5);
    EXPECT_NEAR(crate.GetTransform().Position().y, -10, 0.01f);
    shell.GetComponent<Collider>()->SetTrigger(true);
    RunSeconds(0.5);
    EXPECT_LT(crate.GetTransform().Position().y, -10.5f);
    Physics::SetGravity({});

    // Switched off inside, it leaves without a word.
    hook.GetTransform().SetPosition({0, 0, 0});
    RunFixedSteps(2);
    marker.SetActive(false);
    RunFixedSteps(2);
    EXPECT_EQ(hookEars.heard.back(), "trigger enter Marker");
}

TEST_F(World, ACollidersContactsFollowWhetherItIsATriggerNow) {
    // A crate is set down on a pad: each pad is heard as the kind it was last made, and a solid pad made in the place
    // (the slot) of a trigger that went is heard as solid.
    Physics::SetGravity({});
    const auto carryOnto = [&](GameObject& pad) {
        GameObject& crate = GameObject::Create("Crate");
        crate.GetTransform().SetPosition({3, 0, 0});
        crate.AddComponent<Rigidbody>();
        crate.AddComponent<BoxCollider>();
        Recorder& ears = crate.AddComponent<Recorder>();
        RunFixedSteps(2);
        crate.GetTransform().SetPosition(pad.GetTransform().Position() + Vector3(0, 0.9f, 0));
        RunFixedSteps(2);
        std::vector<std::string> heard = ears.heard;
        DestroyImmediate(crate);
        return heard;
    };
    GameObject& first = GameObject::Create("First");
    first.AddComponent<BoxCollider>().SetTrigger(true);
    RunFixedSteps(2);
    EXPECT_THAT(carryOnto(first), ElementsAre("trigger enter First"));
    DestroyImmediate(first);
    GameObject& second = GameObject::Create("Second");
    Collider& pad = second.AddComponent<BoxCollider>();
    RunFixedSteps(2);
    EXPECT_THAT(carryOnto(second), ElementsAre("enter Second"));
    pad.SetTrigger(true);
    RunFixedSteps(2);
    EXPECT_THAT(carryOnto(second), ElementsAre("trigger enter Second"));
    pad.SetTrigger(false);
    RunFixedSteps(2);
    EXPECT_THAT(carryOnto(second), ElementsAre("enter Second"));
}

TEST_F(World, ATriggerThatComesToAMovingBodyGoesWithIt) {
    // A trigger on a body follows it after each step. Each case gives a sliding cart its trigger once it has
    // stepped without one; a query where the trigger now stands finds it there, and none where it began.
    const std::pair<const char*, bool> cases[] = {{"a trigger added", false}, {"a solid part made a trigger", true}};
    for (const auto& [name, madeTrigger] : cases) {
        SCOPED_TRACE(name);
        Physics::SetGravity({});
        GameObject& cart = GameObject::Create("Cart");
        cart.AddComponent<BoxCollider>();
        Rigidbody& body = cart.AddComponent<Rigidbody>();
        body.SetVelocity({5, 0, 0});
        GameObject& sensor = GameObject::Create("Sensor", cart.GetTransform());
        sensor.GetTransform().SetLocalPosition({0, 3, 0});
        Collider* part = madeTrigger ? &sensor.AddComponent<SphereCollider>() : nullptr;
        RunFixedSteps(3);
        if (part) {
            part->SetTrigger(true);
        } else {
            part = &sensor.AddComponent<SphereCollider>();
            part->SetTrigger(true);
        }
        const Vector3 start = sensor.GetTransform().Position();
        RunFixedSteps(10);
        const Vector3 now = sensor.GetTransform().Position();
        ASSERT_GT(now.x - start.x, 0.9f);
        const auto finds = [&](const Vector3& at) {
            return std::ranges::count(Physics::OverlapSphere(at, 0.1f), part, &Ref<Collider>::Get) == 1;
        };
        EXPECT_TRUE(finds(now));
        EXPECT_FALSE(finds(start));
        DestroyImmediate(cart);
        RunFixedSteps(1);
    }
}

TEST_F(World, TriggersHearEachColliderTheyTouchOnceInsideAndNearTheSurface) {
    Physics::SetGravity({});
    constexpr int kGhostLayer = 12;
    Physics::IgnoreLayerCollision(kGhostLayer, 0);
    GameObject& ground = GameObject::Create("Ground"); // flat at y = 0
    ground.AddComponent<HeightfieldCollider>().SetHeights(17, std::vector<float>(17 * 17, 0.0f));

    // A cart with a heap of dirt on it between five blocks, and a sixth block on a layer that the trigger ignores.
    GameObject& cart = GameObject::Create("Cart");
    cart.GetTransform().SetPosition({40, 0, 0});
    cart.AddComponent<Rigidbody>().SetKinematic(true);
    std::vector<float> heights;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            heights.push_back(1 + 0.1f * static_cast<float>(std::min({row, column, 8 - row, 8 - column})));
        }
    }
    GameObject& heap = GameObject::Create("Heap", cart.GetTransform());
    HeightfieldCollider& field = heap.AddComponent<HeightfieldCollider>();
    field.SetHeights(9, heights);
    field.SetSpacing(0.5f);
    for (int index = 0; index < 6; ++index) {
        GameObject& block = GameObject::Create(fmt::format("Block {}", index), cart.GetTransform());
        block.GetTransform().SetLocalPosition({index < 3 ? -2.5f : 2.5f, 0.5f, static_cast<float>(index % 3 - 1)});
        block.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        block.SetLayer(index == 5 ? kGhostLayer : 0);
    }

    // A machine's bounds: a trigger 6 x 4 x 6 m on a body.
    GameObject& probe = GameObject::Create("Probe");
    probe.AddComponent<Rigidbody>().SetKinematic(true);
    Recorder& ears = probe.AddComponent<Recorder>();
    GameObject& bounds = GameObject::Create("Bounds", probe.GetTransform());
    bounds.AddComponent<BoxCollider>().SetSize({6, 4, 6});
    bounds.GetComponent<Collider>()->SetTrigger(true);

    // Within the solver's 5 mm of the ground it touches; 2 cm above it, it does not.
    const std::pair<float, bool> gaps[] = {{0.02f, false}, {0.003f, true}, {0.02f, false}, {-0.5f, true}};
    for (const auto& [gap, touching] : gaps) {
        probe.GetTransform().SetPosition({0, 2 + gap, 0});
        RunFixedSteps(2);
        EXPECT_EQ(ears.heard.size() % 2 == 1, touching) << "at a gap of " << gap << " m";
    }
    EXPECT_THAT(ears.heard, ElementsAre("trigger enter Ground", "trigger exit Ground", "trigger enter Ground"));

    // Over the cart, with the heap and the blocks deep inside it: each collider is heard of once.
    ears.heard.clear();
    probe.GetTransform().SetPosition({40, 1.5f, 0});
    RunFixedSteps(3);
    EXPECT_THAT(ears.heard, UnorderedElementsAre("trigger exit Ground", "trigger enter Heap", "trigger enter Block 0",
                                                 "trigger enter Block 1", "trigger enter Block 2",
                                                 "trigger enter Block 3", "trigger enter Block 4"));
    ears.heard.clear();
    probe.GetTransform().SetPosition({40, 3.5f, 0}); // the bottom 10 cm over the top of the heap
    RunFixedSteps(2);
    EXPECT_THAT(ears.heard,
                UnorderedElementsAre("trigger exit Heap", "trigger exit Block 0", "trigger exit Block 1",
                                     "trigger exit Block 2", "trigger exit Block 3", "trigger exit Block 4"));
    ears.heard.clear();
    probe.GetTransform().SetPosition({40, 3.402f, 0}); // 2 mm over the top of the heap alone
    RunFixedSteps(2);
    EXPECT_THAT(ears.heard, ElementsAre("trigger enter Heap"));
}

TEST_F(World, ATriggerOnASleepingBodyKeepsWhatItTouchesAndHearsWhatMovesAcrossIt) {
    test::MakeGround();
    // A crate standing on the ground inside bounds that reach 2.5 m beyond it on each side.
    GameObject& crate = GameObject::Create("Crate");
    crate.GetTransform().SetPosition({0, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    Recorder& ears = crate.AddComponent<Recorder>();
    GameObject& bounds = GameObject::Create("Bounds", crate.GetTransform());
    bounds.AddComponent<BoxCollider>().SetSize({6, 1.2f, 6});
    bounds.GetComponent<Collider>()->SetTrigger(true);
    RunSeconds(4);
    ASSERT_TRUE(body.IsSleeping());
    EXPECT_THAT(ears.heard, ElementsAre("enter Ground", "trigger enter Ground"));

    // Asleep, its bounds still stay on the ground, step by step (a resting solid pair says nothing).
    const int before = ears.stays;
    RunFixedSteps(5);
    EXPECT_EQ(ears.stays - before, 5);

    // A piece without a body put down inside the bounds, clear of the crate, and taken away: heard both times, and
    // the crate sleeps on.
    GameObject& marker = GameObject::Create("Marker");
    marker.GetTransform().SetPosition({20, 0.5f, 0});
    marker.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    RunFixedSteps(2);
    marker.GetTransform().SetPosition({2.5f, 0.5f, 0});
    RunFixedSteps(2);
    EXPECT_THAT(ears.heard, ElementsAre("enter Ground", "trigger enter Ground", "trigger enter Marker"));
    marker.GetTransform().SetPosition({20, 0.5f, 0});
    RunFixedSteps(2);
    EXPECT_THAT(ears.heard,
                ElementsAre("enter Ground", "trigger enter Ground", "trigger enter Marker", "trigger exit Marker"));
    GameObject& dropped = GameObject::Create("Dropped");
    dropped.GetTransform().SetPosition({-2.5f, 0.5f, 0});
    dropped.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    RunFixedSteps(2);
    EXPECT_EQ(ears.heard.back(), "trigger enter Dropped");
    EXPECT_TRUE(body.IsSleeping());
}

TEST_F(World, ATriggerAndWhatItTouchesStandingStillHearWhatChangesWithoutMoving) {
    Physics::SetGravity({});
    constexpr int kLoadLayer = 12;
    // An area 4 m a side on its own, a kinematic stand with a block inside it, and a kinematic post whose ball
    // reaches 0.25 m into it: nothing moves from here on.
    GameObject& area = GameObject::Create("Area");
    area.AddComponent<BoxCollider>().SetSize({4, 4, 4});
    area.GetComponent<Collider>()->SetTrigger(true);
    Recorder& ears = area.AddComponent<Recorder>();
    GameObject& stand = GameObject::Create("Stand");
    stand.AddComponent<Rigidbody>().SetKinematic(true);
    GameObject& inside = GameObject::Create("Inside", stand.GetTransform());
    inside.AddComponent<BoxCollider>();
    inside.SetLayer(kLoadLayer);
    GameObject& post = GameObject::Create("Post");
    post.GetTransform().SetPosition({2.5f, 0, 0});
    post.AddComponent<Rigidbody>().SetKinematic(true);
    GameObject& ball = GameObject::Create("Ball", post.GetTransform());
    SphereCollider& sphere = ball.AddComponent<SphereCollider>();
    sphere.SetRadius(0.75f);
    RunFixedSteps(2);
    EXPECT_THAT(ears.heard, UnorderedElementsAre("trigger enter Inside", "trigger enter Ball"));
    const int before = ears.stays;
    RunFixedSteps(4);
    EXPECT_EQ(ears.stays - before, 8) << "each touch is heard each step";

    // A shape made smaller and larger again about the same centre: the post's pose stays the same to the bit.
    ears.heard.clear();
    sphere.SetRadius(0.25f);
    RunFixedSteps(2);
    sphere.SetRadius(0.75f);
    RunFixedSteps(2);
    EXPECT_THAT(ears.heard, ElementsAre("trigger exit Ball", "trigger enter Ball"));
    // Layers that stop meeting, and meet again.
    ears.heard.clear();
    Physics::IgnoreLayerCollision(kLoadLayer, 0);
    RunFixedSteps(2);
    Physics::IgnoreLayerCollision(kLoadLayer, 0, false);
    RunFixedSteps(2);
    EXPECT_THAT(ears.heard, ElementsAre("trigger exit Inside", "trigger enter Inside"));
    // A collider switched off goes without a word, and is heard of again when it comes back.
    ears.heard.clear();
    sphere.SetEnabled(false);
    RunFixedSteps(2);
    sphere.SetEnabled(true);
    RunFixedSteps(2);
    EXPECT_THAT(ears.heard, ElementsAre("trigger enter Ball"));
}

TEST_F(World, CollisionsTellBothSidesWithNormalsTowardsEach) {
    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    Recorder& groundEars = ground.AddComponent<Recorder>();
    GameObject& box = GameObject::Create("Box");
    box.GetTransform().SetPosition({0, 2, 0});
    GameObject& shell = GameObject::Create("Shell", box.GetTransform()); // a child collider speaks for its body
    shell.AddComponent<BoxCollider>();
    Rigidbody& body = box.AddComponent<Rigidbody>();
    Recorder& boxEars = box.AddComponent<Recorder>();
    RunSeconds(1);
    EXPECT_THAT(boxEars.heard, ElementsAre("enter Ground"));
    EXPECT_THAT(groundEars.heard, ElementsAre("enter Box"));
    EXPECT_NEAR(boxEars.lastNormal.y, 1, 1e-3f);
    EXPECT_NEAR(groundEars.lastNormal.y, -1, 1e-3f);
    EXPECT_GT(boxEars.lastRelativeVelocity.y, 3) << "the ground comes up at the falling box";
    EXPECT_GT(boxEars.stays, 5);
    body.SetKinematic(true);
    box.GetTransform().SetPosition({0, 5, 0});
    body.SetKinematic(false);
    RunFixedSteps(2);
    EXPECT_THAT(boxEars.heard, ElementsAre("enter Ground", "exit Ground"));
}

TEST_F(World, MorePairsThanThePoolsHoldAllComeToRestAndAreHeard) {
    // The world pools room for a few hundred pairs; the rest take their room from the heap.
    constexpr int kBoxes = 600;
    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
    Recorder& groundEars = ground.AddComponent<Recorder>();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < kBoxes; ++i) {
        GameObject& box = GameObject::Create("Box");
        box.GetTransform().SetPosition(
            {static_cast<float>(i % 30) * 3 - 45, 1.2f, static_cast<float>(i / 30) * 3 - 30});
        box.AddComponent<BoxCollider>();
        bodies.push_back(&box.AddComponent<Rigidbody>());
    }
    RunSeconds(1);
    EXPECT_EQ(std::ranges::count(groundEars.heard, std::string("enter Box")), kBoxes);
    for (const Rigidbody* body : bodies) {
        ASSERT_NEAR(body->Position().y, 1, 0.01f);
    }
}

/// Writes down every message that reaches its object, with the step it came in and the points it told.
class ContactLog : public Component, public ICollisionListener, public ITriggerListener {
public:
    std::vector<std::string>* lines = nullptr;
    const int* step = nullptr;

    void OnCollisionEnter(const Collision& collision) override { Note("enter", collision); }
    void OnCollisionStay(const Collision& collision) override { Note("stay", collision); }
    void OnCollisionExit(const Collision& collision) override { Note("exit", collision); }
    void OnTriggerEnter(Collider& other) override { Note("trigger enter", other); }
    void OnTriggerStay(Collider& other) override { Note("trigger stay", other); }
    void OnTriggerExit(Collider& other) override { Note("trigger exit", other); }

private:
    void Note(const char* what, const Collision& collision) {
        std::string line =
            fmt::format("{} {} {} {}", *step, GetGameObject().Name(), what, collision.GetGameObject().Name());
        for (const ContactPoint& contact : collision.contacts) {
            line += fmt::format(" ({} {} {}; {} {} {}; {})", contact.point.x, contact.point.y, contact.point.z,
                                contact.normal.x, contact.normal.y, contact.normal.z, contact.separation);
        }
        lines->push_back(std::move(line));
    }
    void Note(const char* what, const Collider& other) {
        lines->push_back(fmt::format("{} {} {} {}", *step, GetGameObject().Name(), what, other.Name()));
    }
};

TEST_F(World, ThePairsAtRestAreToldOfAsAFreshReadOfEveryStepsContactsTellsOfThem) {
    // Crates asleep on the ground, one with bounds on it and one in a pad; a kinematic probe whose trigger comes
    // within touch of a sleeping crate and leaves it again by millimetres, with their bounds overlapping all along;
    // a crate taken away and another put down in its place; a crate dropped on a sleeping stack; a crate pushed.
    std::vector<std::string> told[2];
    for (const bool afresh : {true, false}) {
        RestartEngine();
        if (afresh) {
            engine::PhysicsSystem::Get().ReadEveryContactAfresh();
        }
        int step = 0;
        std::vector<std::string>& lines = told[afresh ? 0 : 1];
        const auto heard = [&](GameObject& object) -> GameObject& {
            ContactLog& log = object.AddComponent<ContactLog>();
            log.lines = &lines;
            log.step = &step;
            return object;
        };
        const auto crate = [&](const std::string& name, const Vector3& at) -> Rigidbody& {
            GameObject& object = heard(GameObject::Create(name));
            object.GetTransform().SetPosition(at);
            object.AddComponent<BoxCollider>();
            return object.AddComponent<Rigidbody>();
        };
        heard(test::MakeGround(40));
        std::vector<Ref<Rigidbody>> crates;
        for (int i = 0; i < 4; ++i) {
            crates.emplace_back(crate(fmt::format("Crate {}", i), {static_cast<float>(i) * 3 - 6, 0.5f, 0}));
        }
        GameObject& bounds = heard(GameObject::Create("Bounds", crates[0]->GetTransform()));
        bounds.AddComponent<BoxCollider>().SetSize({2.5f, 1.2f, 2.5f});
        bounds.GetComponent<Collider>()->SetTrigger(true);
        GameObject& pad = heard(GameObject::Create("Pad"));
        pad.GetTransform().SetPosition(crates[1]->Position());
        pad.AddComponent<BoxCollider>().SetSize({1.5f, 0.5f, 1.5f});
        pad.GetComponent<Collider>()->SetTrigger(true);
        crate("Stack base", {0, 0.5f, 6});
        crate("Stack top", {0, 1.5f, 6});
        GameObject& probe = heard(GameObject::Create("Probe"));
        probe.AddComponent<Rigidbody>().SetKinematic(true);
        probe.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        probe.GetComponent<Collider>()->SetTrigger(true);
        const auto probeAt = [&](float gap) { probe.GetTransform().SetPosition({0, 1.25f + gap, 0}); };
        probeAt(0.02f);
        RunSeconds(4);
        for (const Ref<Rigidbody>& body : crates) {
            ASSERT_TRUE(body->IsSleeping());
        }
        const std::map<int, std::function<void()>> script{
            {10, [&] { probeAt(0.003f); }},
            {20, [&] { probeAt(0.02f); }},
            {25, [&] { probeAt(0.004f); }},
            {30, [&] { pad.GetComponent<Collider>()->SetEnabled(false); }},
            {40, [&] { pad.GetComponent<Collider>()->SetEnabled(true); }},
            {50, [&] { Destroy(crates[3]->GetGameObject()); }},
            {51, [&] { crate("Crate 3 again", {3, 0.6f, 0}); }},
            {60, [&] { crate("Dropped", {0, 3, 6}); }},
            {70, [&] { crates[0]->AddForce({2, 0, 0}, ForceMode::Impulse); }},
            {200, [&] { probeAt(0.02f); }},
        };
        for (step = 0; step < 400; ++step) {
            if (const auto found = script.find(step); found != script.end()) {
                found->second();
            }
            RunFixedSteps(1);
        }
        EXPECT_TRUE(crates[1]->IsSleeping()) << "the pairs rested again";
    }
    for (std::size_t i = 0; i < std::min(told[0].size(), told[1].size()); ++i) {
        ASSERT_EQ(told[1][i], told[0][i]) << "message " << i;
    }
    EXPECT_EQ(told[1].size(), told[0].size());
    EXPECT_THAT(told[0], testing::IsSupersetOf({"10 Probe trigger enter Crate 2", "20 Probe trigger exit Crate 2",
                                                "25 Probe trigger enter Crate 2", "200 Probe trigger exit Crate 2",
                                                "40 Pad trigger enter Crate 1"}));
}

TEST_F(World, LayersThatIgnoreEachOtherPassThrough) {
    constexpr int kGhostLayer = 12;
    Physics::IgnoreLayerCollision(kGhostLayer, 0);
    test::MakeGround();
    GameObject& ghost = GameObject::Create("Ghost");
    ghost.SetLayer(kGhostLayer);
    ghost.GetTransform().SetPosition({0, 1, 0});
    ghost.AddComponent<BoxCollider>();
    ghost.AddComponent<Rigidbody>();
    // One body, two layers: the child on the ghost layer passes, its sibling on the ground's layer holds the body up.
    GameObject& cart = GameObject::Create("Cart");
    cart.GetTransform().SetPosition({5, 1, 0});
    cart.AddComponent<Rigidbody>();
    GameObject& wheel = GameObject::Create("Wheel", cart.GetTransform());
    wheel.GetTransform().SetLocalPosition({0, -0.25f, 0});
    wheel.AddComponent<SphereCollider>().SetRadius(0.25f);
    GameObject& body = GameObject::Create("Body", cart.GetTransform());
    body.SetLayer(kGhostLayer);
    body.GetTransform().SetLocalPosition({0, -0.5f, 0});
    body.AddComponent<BoxCollider>().SetSize({2, 0.5f, 2});
    RunSeconds(1);
    EXPECT_LT(ghost.GetTransform().Position().y, -2) << "the ghost falls through the ground";
    EXPECT_NEAR(cart.GetTransform().Position().y, 0.5f, 0.02f) << "the cart stands on its one solid child";
    EXPECT_EQ(Physics::LayersCollidingWith(kGhostLayer), LayerMask::All().Without(0));
}

TEST_F(World, SphereCastIgnoresWhatItStartsInside) {
    GameObject& car = GameObject::Create("Car");
    car.AddComponent<BoxCollider>().SetSize({2, 1.5f, 4});
    car.AddComponent<Rigidbody>().useGravity = false;
    GameObject& ahead = GameObject::Create("Ahead");
    ahead.GetTransform().SetPosition({0, 0, 10});
    ahead.AddComponent<BoxCollider>().SetSize({2, 1.5f, 4});
    const auto hit = Physics::SphereCast(Ray({0, 0, 1}, Vector3::Forward()), 0.5f, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Name(), "Ahead");
    EXPECT_NEAR(hit->distance, 10 - 2 - 1 - 0.5f, 0.01f);
    EXPECT_EQ(&hit->GetTransform(), &ahead.GetTransform());
    EXPECT_FALSE(Physics::SphereCast(Ray({0, 0, 1}, Vector3::Back()), 0.5f, 20));
}

TEST_F(World, RefusesWhatWouldBreakTheWorld) {
    test::MakeGround();
    GameObject& box = GameObject::Create("Box");
    box.GetTransform().SetPosition({0, 1, 0});
    box.AddComponent<BoxCollider>();
    Rigidbody& body = box.AddComponent<Rigidbody>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    body.AddForce({nan, 0, 0});
    body.SetVelocity({0, nan, 0});
    body.SetMass(0);
    body.AddTorque({0, 0, std::numeric_limits<float>::infinity()});
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("force"), HasSubstr("velocity"), HasSubstr("mass"), HasSubstr("torque")));
    EXPECT_EQ(body.Mass(), 1);

    GameObject& arm = GameObject::Create("Arm");
    arm.GetTransform().SetPosition({0, 3, 0});
    arm.AddComponent<BoxCollider>();
    arm.AddComponent<Rigidbody>();
    ConfigurableJoint& joint = arm.AddComponent<ConfigurableJoint>();
    joint.xMotion = joint.yMotion = joint.zMotion = ConfigurableJointMotion::Locked;
    joint.SetConnectedBody(body);
    RunFixedSteps(3);
    Destroy(box);
    RunSeconds(1);
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("lets go")));
    const Vector3 at = arm.GetTransform().Position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_NEAR(at.y, 0.5f, 0.02f) << "the arm falls when its joint lets go";
}

} // namespace
} // namespace sitework
