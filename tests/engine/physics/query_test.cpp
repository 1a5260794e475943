/*
 * Puts rays, box and sphere casts, overlaps and body sweeps to small scenes that each test builds
 * for itself. Several tests ask one question in two ways: the query that gives a short answer,
 * such as RaycastAny, SphereCastCollider or OverlapBoxTouches, has to agree with the one that
 * gives the full hit or list. Box makes the cubes of the scenes, and Names turns what was hit into
 * object names that can be compared in order. The random scenes have fixed seeds and count what
 * they met, so that a comparison cannot pass by meeting nothing.
 */
#include "engine_api/physics/capsule_collider.h"
#include "engine_api/physics/heightfield_collider.h"
#include "engine_api/physics/mesh_collider.h"
#include "engine_api/physics/sphere_collider.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/time/time.h"
#include "machine_rig.h"
#include "support/allocation_counter.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace sitework {
namespace {

using testing::ElementsAre;

class Queries : public test::EngineTest {
protected:
    // Makes a cube of side 1, so its faces lie 0.5 from its position; the distances that the tests
    // expect rest on that.
    static GameObject& Box(std::string name, const Vector3& at, int layer = 0, bool trigger = false) {
        GameObject& object = GameObject::Create(std::move(name));
        object.SetLayer(layer);
        object.GetTransform().SetPosition(at);
        object.AddComponent<BoxCollider>().SetTrigger(trigger);
        return object;
    }

    // Keeps the order and any repeats of the hits, so a comparison with a list of names checks the
    // nearest-first order as well.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const RaycastHit& hit : hits) {
            names.push_back(hit.collider->GetGameObject().Name());
        }
        return names;
    }

    // Overlaps carry no distance, so the names stand in the order in which the query returned the
    // colliders.
    static std::vector<std::string> Names(const std::vector<Ref<Collider>>& colliders) {
        std::vector<std::string> names;
        for (const Ref<Collider>& collider : colliders) {
            names.push_back(collider->GetGameObject().Name());
        }
        return names;
    }
};

TEST_F(Queries, RaysSeeTheLayersAndTriggersThatTheyAreTold) {
    Box("Near", {0, 0, 2}, 0);
    Box("Hidden", {0, 0, 4}, kIgnoreRaycastLayer);
    Box("Sensor", {0, 0, 6}, 3, true);
    Box("Far", {0, 0, 8}, 5);
    // Runs through the middle of the four boxes, so the filter alone decides which of them are
    // seen.
    const Ray ray({0, 0, -5}, Vector3::Forward());
    struct Case {
        QueryFilter filter;
        std::vector<std::string> seen;
    };
    // The default filter leaves out kIgnoreRaycastLayer but meets triggers; the full mask brings
    // the hidden box in; Solid drops the trigger; a mask of 3 and 5 keeps those two layers. The
    // names stand nearest first, since the single ray below is checked against the first of them.
    const Case cases[] = {
        {{}, {"Near", "Sensor", "Far"}},
        {QueryFilter(LayerMask::All()), {"Near", "Hidden", "Sensor", "Far"}},
        {QueryFilter::Solid(LayerMask::All()), {"Near", "Hidden", "Far"}},
        {QueryFilter(LayerMask::Of(3, 5)), {"Sensor", "Far"}},
    };
    for (const Case& query : cases) {
        EXPECT_EQ(Names(Physics::RaycastAll(ray, Physics::kUnlimited, query.filter)), query.seen);
        const auto first = Physics::Raycast(ray, Physics::kUnlimited, query.filter);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->collider->GetGameObject().Name(), query.seen.front());
    }
    const auto hit = Physics::Raycast(ray);
    // From z -5 to the near face of the box at z 1.5 is 6.5, which is also why a length of 6 falls
    // short below.
    EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);
    EXPECT_EQ(hit->normal, Vector3::Back());
    EXPECT_FALSE(Physics::Raycast(ray, 6)) << "the ray is too short";
    // The ray sets out from the centre of Near and ends at z 3, before any other box, so a hit
    // could only come from the box around its start.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 2}, Vector3::Forward()), 1)) << "it starts inside";
    // The line ends at z 1.6, just 0.1 past the face at 1.5.
    EXPECT_TRUE(Physics::Linecast({0, 0, -5}, {0, 0, 1.6f}));

    // Particles cast a ray for each of them in each step.
    const test::AllocationCounter allocations;
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(Physics::Raycast(ray));
    }
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST_F(Queries, AnyHitAnswersAsTheNearestHitDoes) {
    // Boxes of several layers, a trigger, a body of two boxes, a ball and a floor of one triangle seen from above, with
    // rays from all about that start outside, inside and on the back of what they meet.
    Box("Near", {0, 0, 2});
    Box("Hidden", {2, 0, 4}, kIgnoreRaycastLayer);
    Box("Sensor", {-2, 1, 6}, 3, true);
    Box("Zone", {1, -1, -2}, kIgnoreRaycastLayer, true);
    GameObject& truck = GameObject::Create("Truck");
    truck.GetTransform().SetPosition({-3, 0, 0});
    truck.AddComponent<Rigidbody>().useGravity = false;
    // Made at its place in the world first and put under the truck afterwards: SetParent without a
    // second argument keeps the world position, so the box stays at -3, 1, 0.
    Box("Cab", {-3, 1, 0}, 5).GetTransform().SetParent(&truck.GetTransform());
    Box("Bed", {-3, 0, 2}, 0).GetTransform().SetParent(&truck.GetTransform());
    GameObject& ball = GameObject::Create("Ball");
    ball.GetTransform().SetPosition({3, 2, -3});
    ball.AddComponent<SphereCollider>();
    auto mesh = std::make_shared<Mesh>();
    // The triangle lies at y -3 and covers the half of the square where x + z is below 0; its
    // front faces up. The two rays at x -2, z -2 further down therefore meet it, one from behind
    // and one from the front.
    const Vector3 corners[] = {{-6, -3, -6}, {-6, -3, 6}, {6, -3, -6}};
    mesh->SetVertices(corners);
    const int triangle[] = {0, 1, 2};
    mesh->SetTriangles(triangle);
    GameObject::Create("Floor").AddComponent<MeshCollider>().SetSharedMesh(mesh);

    const QueryFilter filters[] = {
        {},
        QueryFilter(LayerMask::All()),
        QueryFilter::Solid(LayerMask::All()),
        QueryFilter::Solid(LayerMask::Of(kIgnoreRaycastLayer)),
        QueryFilter(LayerMask::Of(kIgnoreRaycastLayer)),
        QueryFilter(LayerMask::Of(3, 5)),
    };
    // A fixed seed gives the same rays in each run, so a ray number in a failure message can be
    // found again.
    std::mt19937 random(23);
    std::uniform_real_distribution<float> place(-7, 7);
    int hits = 0;
    int misses = 0;
    for (int i = 0; i < 400; ++i) {
        const Vector3 from(place(random), place(random), place(random));
        const Vector3 to(place(random), place(random), place(random));
        const Ray ray(from, to - from);
        // Three rays of four are as long as the way between their two points and may stop short of
        // a box; every fourth has no limit.
        const float length = i % 4 == 0 ? Physics::kUnlimited : (to - from).Magnitude();
        for (const QueryFilter& filter : filters) {
            const bool nearest = Physics::Raycast(ray, length, filter).has_value();
            EXPECT_EQ(Physics::RaycastAny(ray, length, filter), nearest) << "ray " << i;
            // 400 rays under 6 filters make 2400 answers. The two bounds after the loop make sure
            // that agreement was tested on hits as well as on misses.
            ++(nearest ? hits : misses);
        }
    }
    EXPECT_GT(hits, 200);
    EXPECT_GT(misses, 200);
    EXPECT_FALSE(Physics::RaycastAny(Ray({0, 0, -5}, Vector3::Forward()), 6)) << "the ray is too short";
    EXPECT_FALSE(Physics::RaycastAny(Ray({0, 0, 2}, Vector3::Forward()), 1)) << "it starts inside";
    // The ray climbs from y -5 to -1 and so crosses the floor at -3 from below, where it has no
    // front.
    EXPECT_FALSE(Physics::RaycastAny(Ray({-2, -5, -2}, Vector3::Up()), 4)) << "the back of the floor";
    EXPECT_TRUE(Physics::RaycastAny(Ray({-2, -2.5f, -2}, Vector3::Down()), 1)) << "its front";
    // A ray of length 0 is a valid question whose answer is no hit.
    EXPECT_FALSE(Physics::RaycastAny(Ray({0, 0, -5}, Vector3::Forward()), 0));

    const test::AllocationCounter allocations;
    EXPECT_TRUE(Physics::RaycastAny(Ray({0, 0, -5}, Vector3::Forward())));
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST_F(Queries, RaysIntoABufferAllocateNothingAndMatchTheFullList) {
    // The boxes are made out of order along the ray, so the expected Near, Sensor, Far can only
    // come from sorting by distance and not from the order of creation.
    Box("Far", {0, 0, 8});
    Box("Hidden", {0, 0, 4}, kIgnoreRaycastLayer);
    Box("Sensor", {0, 0, 6}, 3, true);
    Box("Near", {0, 0, 2});
    const Ray ray({0, 0, -5}, Vector3::Forward());
    const QueryFilter solid = QueryFilter::Solid(LayerMask::DefaultRaycast());
    const std::vector<RaycastHit> all = Physics::RaycastAll(ray);
    const std::vector<RaycastHit> allSolid = Physics::RaycastAll(ray, Physics::kUnlimited, solid);
    ASSERT_EQ(Names(all), (std::vector<std::string>{"Near", "Sensor", "Far"}));
    // Four places leave room to spare for the three hits, or two solid ones; the single place of
    // the last buffer forces the query to leave hits out.
    RaycastHit buffer[4];
    RaycastHit solidBuffer[4];
    RaycastHit nearest[1];
    Physics::RaycastNonAlloc(ray, buffer); // the first call makes the room that the later ones reuse

    // Wheels cast their rays in every physics step.
    const test::AllocationCounter allocations;
    // The returned span covers the part of the buffer that was filled, so its size is the number
    // of hits.
    const std::span<RaycastHit> filled = Physics::RaycastNonAlloc(ray, buffer);
    const std::span<RaycastHit> filledSolid = Physics::RaycastNonAlloc(ray, solidBuffer, Physics::kUnlimited, solid);
    // Three hits compete for one place, and the nearest has to be the one that stays, as the
    // comparison with the first of the full list checks.
    const std::span<RaycastHit> truncated = Physics::RaycastNonAlloc(ray, nearest);
    EXPECT_EQ(allocations.Count(), 0u);

    for (const auto& [got, expected] : {std::pair{filled, std::span(all)}, std::pair{filledSolid, std::span(allSolid)},
                                        std::pair{truncated, std::span(all).first(1)}}) {
        // The sizes have to agree before the loop indexes both spans by one counter. The values
        // are compared for exact equality, so both queries must compute a hit in the same way.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].collider, expected[i].collider);
            EXPECT_EQ(got[i].distance, expected[i].distance);
            EXPECT_EQ(got[i].point, expected[i].point);
            EXPECT_EQ(got[i].normal, expected[i].normal);
        }
    }
    EXPECT_EQ(Names(allSolid), (std::vector<std::string>{"Near", "Far"}));
}

TEST_F(Queries, CollidersInABodyAnswerAsThemselves) {
    GameObject& truck = Box("Truck", {0, 0, 0});
    truck.AddComponent<Rigidbody>().useGravity = false;
    GameObject& bed = GameObject::Create("Bed", truck.GetTransform());
    // Bed and cab stand 3 m ahead of and behind the truck's own box, so a ray straight down at z 3
    // can meet the bed alone.
    bed.GetTransform().SetLocalPosition({0, 0, 3});
    bed.AddComponent<SphereCollider>();
    GameObject& cab = GameObject::Create("Cab", truck.GetTransform());
    cab.GetTransform().SetLocalPosition({0, 0, -3});
    CapsuleCollider& capsule = cab.AddComponent<CapsuleCollider>();
    capsule.SetDirection(CapsuleDirection::X);

    const auto hit = Physics::Raycast(Ray({0, 5, 3}, Vector3::Down()));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetGameObject().Name(), "Bed");
    EXPECT_EQ(&hit->GetTransform(), &truck.GetTransform()) << "a hit's transform is its body's";
    // The ball's radius is 0.5, so its top, where the ray from above arrives, is at y 0.5.
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, -3}, 0.2f)), std::vector<std::string>{"Cab"});
    // Asked directly, the capsule answers for itself alone: a ray along its side of the truck
    // meets it, while the next one, which falls on the bed, does not, although both belong to one
    // body.
    EXPECT_TRUE(capsule.Raycast(Ray({1.5f, 0, -3}, Vector3::Left()), 10));
    EXPECT_FALSE(capsule.Raycast(Ray({0, 5, 3}, Vector3::Down()), 10)) << "one collider sees only itself";

    bed.SetLayer(kIgnoreRaycastLayer); // takes effect for the very next query
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 3}, Vector3::Down())));
    Destroy(cab);
    // Destroying takes effect when a frame has run, unlike the change of layer above, which the
    // next query already sees.
    RunFrames();
    EXPECT_FALSE(Physics::CheckSphere({0, 0, -3}, 0.2f));
    // The truck's own collider still has to name its body after one of the body's other colliders
    // is gone.
    EXPECT_EQ(truck.GetComponent<Collider>()->AttachedRigidbody().Get(), truck.GetComponent<Rigidbody>().Get());
}

TEST_F(Queries, AStaticColliderAnswersWithTheBodyThatComesAboveIt) {
    GameObject& crate = Box("Crate", {0, 0, 0});
    const Collider& collider = *crate.GetComponent<Collider>();
    // No frame or step runs in this test, so AttachedRigidbody has to be right directly after each
    // change: a new parent, no parent, and a body added to a parent that had none.
    EXPECT_FALSE(collider.AttachedRigidbody());
    GameObject& pallet = GameObject::Create("Pallet");
    Rigidbody& body = pallet.AddComponent<Rigidbody>();
    body.useGravity = false;
    crate.GetTransform().SetParent(&pallet.GetTransform());
    EXPECT_EQ(collider.AttachedRigidbody().Get(), &body) << "put under a body";
    crate.GetTransform().SetParent(nullptr);
    EXPECT_FALSE(collider.AttachedRigidbody()) << "taken out again";
    GameObject& cart = GameObject::Create("Cart");
    // The cart has no body yet, so here the crate is still static; the body added next has to take
    // up a collider that is already below it.
    crate.GetTransform().SetParent(&cart.GetTransform());
    Rigidbody& added = cart.AddComponent<Rigidbody>();
    EXPECT_EQ(collider.AttachedRigidbody().Get(), &added) << "a body added above it";
}

TEST_F(Queries, ARayPassingOverABodyGivesWhatTheFullListGivesWithoutIt) {
    // A truck whose wheel ray starts above its own deck and runs down through it, a loose crate on the deck and the
    // ground, as each wheel's ray of a machine does.
    GameObject& truck = Box("Truck", {0, 1, 0});
    Rigidbody& body = truck.AddComponent<Rigidbody>();
    body.useGravity = false;
    GameObject& fender = GameObject::Create("Fender", truck.GetTransform());
    fender.GetTransform().SetLocalPosition({0, 1.2f, 0});
    fender.AddComponent<SphereCollider>();
    GameObject& crate = Box("Crate", {0, 3.5f, 0});
    crate.AddComponent<Rigidbody>().useGravity = false;
    Box("Ground", {0, -1, 0});
    const QueryFilter solid = QueryFilter::Solid(LayerMask::DefaultRaycast());
    struct Case {
        Vector3 from;
        float length;
        std::vector<std::string> all;
    };
    // Down the ray the crate spans y 4 to 3, the fender 2.7 to 1.7, the truck 1.5 to 0.5, and the
    // ground starts at -0.5. From y 2.2 the start is inside the fender, which is then not met, and
    // a length of 1.5 ends at 0.7, within the truck.
    const Case cases[] = {
        {{0, 5, 0}, 10, {"Crate", "Fender", "Truck", "Ground"}},
        {{0, 5, 0}, 2, {"Crate"}},
        {{0, 2.2f, 0}, 1.5f, {"Truck"}}, // inside the fender, the truck below and nothing else in reach
        {{0, 2.2f, 0}, 10, {"Truck", "Ground"}},
    };
    for (const Case& ray : cases) {
        const Ray down(ray.from, Vector3::Down());
        const std::vector<RaycastHit> all = Physics::RaycastAll(down, ray.length, solid);
        ASSERT_EQ(Names(all), ray.all);
        std::vector<RaycastHit> others;
        // Drops the truck's hits by their body and not by their object, so the fender goes with
        // them. The first case keeps Crate and Ground, and the third keeps nothing.
        std::ranges::copy_if(all, std::back_inserter(others),
                             [&](const RaycastHit& hit) { return hit.GetRigidbody().Get() != &body; });
        // Passing the body as the last argument asks the query itself to leave it out. The crate
        // has a body of its own and must stay in.
        const std::vector<RaycastHit> passing = Physics::RaycastAll(down, ray.length, solid, body);
        ASSERT_EQ(passing.size(), others.size());
        for (std::size_t i = 0; i < passing.size(); ++i) {
            EXPECT_EQ(passing[i].collider, others[i].collider);
            EXPECT_EQ(passing[i].distance, others[i].distance);
            EXPECT_EQ(passing[i].point, others[i].point);
            EXPECT_EQ(passing[i].normal, others[i].normal);
        }
        const std::optional<RaycastHit> nearest = Physics::Raycast(down, ray.length, solid, body);
        // In the third case the truck is the only thing in reach, so with it passed over the
        // single ray must report nothing.
        ASSERT_EQ(nearest.has_value(), !others.empty());
        if (nearest) {
            EXPECT_EQ(nearest->collider, others.front().collider);
            EXPECT_EQ(nearest->distance, others.front().distance);
            EXPECT_EQ(nearest->point, others.front().point);
        }
    }
}

TEST_F(Queries, ARayOfLayersThatNoBodyIsOnMeetsTheirCollidersAsTheyMoveChangeLayerAndLeave) {
    // The lights' and crossings' zones on their layer, as the cars' rays look for them, and a truck of another layer.
    GameObject& near = Box("Near", {0, 3, 2}, kIgnoreRaycastLayer, true); // above the ray at first
    GameObject& far = Box("Far", {0, 0, 6}, kIgnoreRaycastLayer);
    Box("Other", {0, 0, 4}, 3);
    GameObject& truck = GameObject::Create("Truck");
    truck.GetTransform().SetPosition({0, 0, -2});
    truck.AddComponent<Rigidbody>().useGravity = false;
    GameObject& door = Box("Door", {0, 0, -2}, 3);
    door.GetTransform().SetParent(&truck.GetTransform());
    const Ray ray({0, 0, -5}, Vector3::Forward());
    // Near, Beacon and Lamp are triggers, so the filter has to ask for triggers outright as well
    // as for the layer.
    const QueryFilter zones(LayerMask::Of(kIgnoreRaycastLayer), QueryTriggerInteraction::Collide);
    // Asks for the nearest hit and for the full list under the same filter. Both have to name the
    // same object, whichever way each of them finds it.
    const auto expect = [&](const std::string& nearest, const char* after) {
        const auto hit = Physics::Raycast(ray, Physics::kUnlimited, zones);
        EXPECT_EQ(hit ? hit->collider->GetGameObject().Name() : "", nearest) << after;
        const std::vector<RaycastHit> all = Physics::RaycastAll(ray, Physics::kUnlimited, zones);
        EXPECT_EQ(all.empty() ? "" : all.front().collider->GetGameObject().Name(), nearest) << after;
    };
    expect("Far", "at the start");
    // No frame or step runs between this change and the query after it, so the new place must
    // count at once; the same goes for the layer changes that follow.
    near.GetTransform().SetPosition({0, 0, 1});
    expect("Near", "moved into the ray");
    near.SetLayer(3);
    expect("Far", "put on another layer");
    // The door belongs to the truck's body, so from here until it is put back the layer holds a
    // collider with a body. Its near face at z -2.5 makes it the first thing on the ray.
    door.SetLayer(kIgnoreRaycastLayer);
    expect("Door", "a body's collider put on the layer");
    door.SetLayer(3);
    expect("Far", "and taken off it");

    // A trigger that the truck carries into the ray, and that stays behind when the truck loses its body.
    GameObject& beacon = Box("Beacon", {0, 3, -1}, kIgnoreRaycastLayer, true);
    // The beacon keeps its place at y 3 when it gets its parent. Lowering the truck by 3 then
    // brings it to y 0, on the ray, and takes the door below it.
    beacon.GetTransform().SetParent(&truck.GetTransform());
    truck.GetTransform().SetPosition({0, -3, -2});
    expect("Beacon", "carried into the ray");
    // The beacon becomes a static collider where it stands, on the ray. It still has the truck as
    // its parent, so raising the truck by 3 afterwards lifts it out again.
    Destroy(truck.GetComponent<Rigidbody>());
    RunFrames();
    expect("Beacon", "left where its body stood");
    truck.GetTransform().SetPosition({0, 0, -2});
    expect("Far", "moved out of the ray without a body");
    // A trigger whose body the solver carries into the ray and out of it.
    GameObject& van = GameObject::Create("Van");
    van.GetTransform().SetPosition({0, 4, 3});
    Rigidbody& vanBody = van.AddComponent<Rigidbody>();
    vanBody.useGravity = false;
    Box("Lamp", {0, 4, 3}, kIgnoreRaycastLayer, true).GetTransform().SetParent(&van.GetTransform());
    RunFixedSteps();
    // 4 m over ten steps, whatever the length of a step: with steps of 0.02 s this is 20 m/s. The
    // lamp comes down from y 4 to 0 and stands at z 3, in front of Far at z 6.
    vanBody.SetVelocity({0, -4 / (10 * Time::FixedDeltaTime()), 0});
    RunFixedSteps(10);
    // Stopped before the query, or the next step would carry the lamp on past the ray.
    vanBody.SetVelocity({});
    RunFixedSteps();
    expect("Lamp", "carried into the ray by its body");
    vanBody.SetVelocity({0, 4 / (10 * Time::FixedDeltaTime()), 0});
    RunFixedSteps(10);
    expect("Far", "carried out of it");
    Destroy(far);
    RunFrames();
    expect("", "destroyed");
}

TEST_F(Queries, ARayOfLayersThatNoBodyIsOnKeepsOfEquallyNearHitsTheOneThatTheWorldsWalkMeetsFirst) {
    // Zones stacked on one another, as a light's trigger and a crossing's approach can be, some of them carried by
    // bodies of their own, among others of the layer and a truck's solid box on another: the nearest hit is the one
    // that the walk through the whole world keeps, the first of the list of all, however the trees have grown.
    const QueryFilter zones(LayerMask::Of(kIgnoreRaycastLayer), QueryTriggerInteraction::Collide);
    std::mt19937 random(31);
    std::uniform_real_distribution<float> place(-20, 20);
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 8; ++i) {
            // All the zones share one place, so a ray meets them at the same distance. They add up
            // over the rounds, 8, 16, 24 and then 32, and the number in the name keeps them apart.
            GameObject& zone = Box("Zone " + std::to_string(round * 8 + i), {0, 0, 2}, kIgnoreRaycastLayer, true);
            // Zones 0, 3 and 6 of a round hang on a body of their own, so static colliders and
            // colliders of bodies are among the equally near hits.
            if (i % 3 == 0) {
                GameObject& carrier = GameObject::Create("Carrier");
                carrier.GetTransform().SetPosition({0, 0, 2});
                carrier.AddComponent<Rigidbody>().useGravity = false;
                zone.GetTransform().SetParent(&carrier.GetTransform());
            }
            // Boxes scattered over 40 m on the same layer change what the search has to go through
            // from round to round without taking part in the tie.
            Box("Around", {place(random), place(random), place(random)}, kIgnoreRaycastLayer, i % 2 == 0);
        }
        GameObject& truck = Box("Truck", {place(random), 0, place(random)}, 3);
        truck.AddComponent<Rigidbody>().useGravity = false;
        RunFrames(3);
        for (const Vector3& from : {Vector3(0, 0, -5), Vector3(0.2f, -0.3f, -8), Vector3(-0.4f, 0.1f, -3)}) {
            // Each start aims at the common centre of the zones, so the tie holds for slanting
            // rays too.
            const Ray ray(from, Vector3(0, 0, 2) - from);
            const auto nearest = Physics::Raycast(ray, Physics::kUnlimited, zones);
            const std::vector<RaycastHit> all = Physics::RaycastAll(ray, Physics::kUnlimited, zones);
            ASSERT_TRUE(nearest);
            ASSERT_GT(all.size(), 1u);
            // Confirms that there is a tie at the front. Without one the next check would hold for
            // any query that finds the nearest hit and would say nothing about which of equals is
            // kept.
            ASSERT_EQ(all[1].distance, all[0].distance) << "the zones are met equally near";
            EXPECT_EQ(nearest->collider, all.front().collider) << "round " << round;
        }
    }
}

TEST_F(Queries, MeshesAndHeightfieldsAreHitOnTheirFrontFaces) {
    auto mesh = std::make_shared<Mesh>();
    const Vector3 corners[] = {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {2, 0, 2}};
    mesh->SetVertices(corners);
    const Vector2 uvs[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    mesh->SetUvs(0, uvs);
    const int triangles[] = {0, 1, 2, 2, 1, 3}; // clockwise seen from above
    mesh->SetTriangles(triangles);
    GameObject& floor = GameObject::Create("Floor");
    floor.GetTransform().SetLocalScale({2, 1, 2});
    floor.AddComponent<MeshCollider>().SetSharedMesh(mesh);

    // The scale of 2 puts x 1, z 3 at 0.5, 1.5 in the mesh, which spans 0 to 2, so the texture
    // coordinate is 0.25, 0.75. The point lies on the edge that the two triangles share, and
    // triangle 0 is expected to answer.
    const auto hit = Physics::Raycast(Ray({1, 3, 3}, Vector3::Down()));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3, 1e-4f);
    EXPECT_EQ(hit->triangleIndex, 0);
    EXPECT_NEAR(hit->textureCoord.x, 0.25f, 1e-4f);
    EXPECT_NEAR(hit->textureCoord.y, 0.75f, 1e-4f);
    EXPECT_NEAR(hit->barycentricCoordinate.x + hit->barycentricCoordinate.y + hit->barycentricCoordinate.z, 1, 1e-5f);
    EXPECT_FALSE(Physics::Raycast(Ray({1, -3, 3}, Vector3::Up()))) << "the back of a triangle lets rays through";

    // Ground that changed is rebuilt when its mesh is set again.
    const Vector3 raised[] = {{0, 1, 0}, {0, 1, 2}, {2, 1, 0}, {2, 1, 2}};
    mesh->SetVertices(raised);
    floor.GetComponent<MeshCollider>()->SetSharedMesh(mesh);
    // The mesh now lies at y 1, so the ray from y 3 travels 2 and no longer 3.
    EXPECT_NEAR(Physics::Raycast(Ray({1, 3, 3}, Vector3::Down()))->distance, 2, 1e-4f);

    GameObject& ground = GameObject::Create("Ground");
    ground.GetTransform().SetPosition({20, 0, 0});
    HeightfieldCollider& field = ground.AddComponent<HeightfieldCollider>();
    // Three by three heights with a single peak of 2 in the middle. The peak is found straight
    // above the object's own position, so the field is centred on it.
    const float heights[] = {0, 0, 0, 0, 2, 0, 0, 0, 0};
    field.SetHeights(3, heights);
    field.SetSpacing(2);
    const auto top = Physics::Raycast(Ray({20, 10, 0}, Vector3::Down()));
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 2, 1e-3f);
    // One metre from the peak is half of the spacing of 2, so the ground there stands halfway
    // between 2 and 0.
    EXPECT_NEAR(Physics::Raycast(Ray({21, 10, 0}, Vector3::Down()))->point.y, 1, 1e-3f);
    // A field of 3 by 3 needs nine heights; four are refused with an exception.
    EXPECT_THROW(field.SetHeights(3, std::span(heights, 4)), std::invalid_argument);
}

TEST_F(Queries, CastsAndOverlapsOfBoxes) {
    Box("Start", {0, 0, 0});
    Box("Middle", {0, 0, 5});
    Box("End", {0, 0, 10}, 0, true);
    // The second vector holds half extents: the probe reaches 0.2 from its centre. It sets out
    // inside Start, which the list and the single cast treat differently.
    const OrientedBox probe{{0, 0, 0}, {0.2f, 0.2f, 0.2f}, Quaternion()};
    EXPECT_THAT(Names(Physics::BoxCastAll(probe, Vector3::Forward(), 20)), ElementsAre("Start", "Middle", "End"));
    const auto all = Physics::BoxCastAll(probe, Vector3::Forward(), 20, QueryFilter::Solid(LayerMask::All()));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].distance, 0) << "what it starts in lies at distance 0";
    // Middle's near face is at z 4.5 and the probe's front at 0.2, which leaves 4.3.
    EXPECT_NEAR(all[1].distance, 4.3f, 0.01f);
    const auto first = Physics::BoxCast(probe, Vector3::Forward(), 20);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->collider->Name(), "Middle") << "a single cast passes over what it starts in";
    RaycastHit buffer[1];
    // Three boxes lie on the way, but the buffer has one place, so one hit comes back.
    EXPECT_EQ(Physics::BoxCastNonAlloc(probe, Vector3::Forward(), buffer, 20).size(), 1u);
    // This box runs from z 4.5 to 10.5, over the whole of Middle and End and well clear of Start.
    EXPECT_THAT(Names(Physics::OverlapBox({{0, 0, 7.5f}, {0.5f, 0.5f, 3}, Quaternion()})),
                ElementsAre("Middle", "End"));
    EXPECT_FALSE(Physics::CheckSphere({0, 3, 0}, 1));
}

TEST_F(Queries, ABoxTouchesAnObjectWhereTheOverlapOfAllWouldFindOneOfItsCollidersOrItsBodys) {
    // A car whose body carries a bumper on a child; a trailer on the car's body with a collider of its own; a kerb
    // alone; a trigger beside the car.
    GameObject& car = Box("Car", {0, 0, 0});
    car.AddComponent<Rigidbody>().useGravity = false;
    GameObject& bumper = Box("Bumper", {0, 0, 0});
    // With false the child does not keep its world place; the local position on the next line
    // decides where it stands, here 1.5 m ahead of the car.
    bumper.GetTransform().SetParent(car.GetTransform(), false);
    bumper.GetTransform().SetLocalPosition({0, 0, 1.5f});
    GameObject& trailer = Box("Trailer", {0, 0, 0});
    trailer.GetTransform().SetParent(car.GetTransform(), false);
    trailer.GetTransform().SetLocalPosition({0, 0, -3});
    GameObject& kerb = Box("Kerb", {4, 0, 0});
    GameObject& gate = Box("Gate", {-3, 0, 0}, 0, true);
    RunFrames();
    // The reference answer: an object is touched if a collider found is its own or hangs on a body
    // that sits on it. The car thus answers for bumper and trailer too, while these answer for
    // their own collider alone.
    const auto foundByAll = [](const OrientedBox& box, const GameObject& object, QueryFilter filter) {
        return std::ranges::any_of(Physics::OverlapBox(box, filter), [&object](const Ref<Collider>& hit) {
            const Ref<Rigidbody> attached = hit->AttachedRigidbody();
            return &hit->GetGameObject() == &object || (attached && &attached->GetGameObject() == &object);
        });
    };
    const QueryFilter solid = QueryFilter::Solid(LayerMask::All());
    const QueryFilter all(LayerMask::All(), QueryTriggerInteraction::Collide);
    int touches = 0;
    int checks = 0;
    // 20 by 11 places, five objects and two filters give 2200 checks. The turn of x * 20 degrees
    // runs from -90 to 100, so the boxes come at many angles.
    for (float x = -4.5f; x <= 5; x += 0.5f) {
        for (float z = -4.5f; z <= 3; z += 0.75f) {
            const OrientedBox box{{x, 0.2f, z}, {0.3f, 0.3f, 0.4f}, Quaternion::Euler(0, x * 20, 0)};
            for (const GameObject* object : {&car, &bumper, &trailer, &kerb, &gate}) {
                for (const QueryFilter& filter : {solid, all}) {
                    const bool touched = Physics::OverlapBoxTouches(box, *object, filter);
                    ASSERT_EQ(touched, foundByAll(box, *object, filter))
                        << object->Name() << " at " << x << ", " << z << (&filter == &solid ? " solid" : "");
                    touches += touched;
                    ++checks;
                }
            }
        }
    }
    EXPECT_GT(touches, 40);
    // Touches have to be the smaller part, or a query that says yes too easily could agree by
    // chance.
    EXPECT_LT(touches, checks / 2);
    // Reaches from z 1.7 to 2.1, over the bumper's end at 2 but far from the car's own box, which
    // ends at 0.5.
    const OrientedBox atBumper{{0, 0, 1.9f}, {0.2f, 0.2f, 0.2f}, Quaternion()};
    EXPECT_TRUE(Physics::OverlapBoxTouches(atBumper, car, solid)) << "the car's body holds the bumper";
    EXPECT_TRUE(Physics::OverlapBoxTouches(atBumper, bumper, solid));
    EXPECT_FALSE(Physics::OverlapBoxTouches(atBumper, trailer, solid)) << "the trailer holds only its own";
    const OrientedBox atGate{{-3, 0, 0}, {0.2f, 0.2f, 0.2f}, Quaternion()};
    EXPECT_FALSE(Physics::OverlapBoxTouches(atGate, gate, solid));
    EXPECT_TRUE(Physics::OverlapBoxTouches(atGate, gate, all));
}

TEST_F(Queries, ABoxTouchesABodyOfBoxesWhereTheOverlapOfAllFindsOneOfThem) {
    // Three cars askew, each of a shell, a disabled twin, a trigger and a roof turned on three axes on another layer,
    // one that also holds a ball; a kerb alone. Boxes anywhere near them, and boxes set flush against a face of a
    // shell, from a little apart to a little into it, about the depth that counts as a touch.
    std::mt19937 random(29);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<BoxCollider>> shells;
    for (int i = 0; i < 3; ++i) {
        GameObject& car = GameObject::Create("Car");
        // The cars stand 6 m apart and each is turned differently: the second by 7, 55 and 3
        // degrees.
        car.GetTransform().SetPositionAndRotation({i * 6.0f, 0.3f * i, 0},
                                                  Quaternion::Euler({i * 7.0f, 20.0f + i * 35, i * 3.0f}));
        BoxCollider& shell = car.AddComponent<BoxCollider>();
        shell.SetSize({1.7f, 1.15f, 3.9f});
        shell.SetCenter({0, 0.875f, 0});
        // The twin keeps its centre at the car's origin, so its lower part sticks out below the
        // shell, which begins at y 0.3. A query that forgot that it is disabled would report a
        // touch there.
        BoxCollider& twin = car.AddComponent<BoxCollider>();
        twin.SetSize({1.6f, 1.15f, 3.8f});
        twin.SetEnabled(false);
        car.AddComponent<Rigidbody>().useGravity = false;
        // On layer 4, so the third filter, which asks for layer 0, must not count the roof
        // although its body has colliders on layer 0.
        GameObject& roof = Box("Roof", {0, 0, 0}, 4);
        roof.GetTransform().SetParent(car.GetTransform(), false);
        roof.GetTransform().SetLocalPositionAndRotation({0.1f, 1.7f, -0.4f}, Quaternion::Euler({8, 25, 5}));
        roof.GetTransform().SetLocalScale({1.2f, 0.4f, 1.8f});
        BoxCollider& sensor = car.AddComponent<BoxCollider>();
        sensor.SetTrigger(true);
        sensor.SetCenter({0, 0.5f, 2.6f});
        // The third car mixes a ball with its boxes, so the answer for its body cannot rest on box
        // against box alone.
        if (i == 2) {
            GameObject& ball = GameObject::Create("Ball", car.GetTransform());
            ball.GetTransform().SetLocalPosition({0, 0.6f, -2.4f});
            ball.AddComponent<SphereCollider>().SetRadius(0.5f);
        }
        objects.emplace_back(&car);
        objects.emplace_back(&roof);
        shells.emplace_back(&shell);
    }
    objects.emplace_back(&Box("Kerb", {3, 0, 4}));
    RunFrames();
    const auto foundByAll = [](const OrientedBox& box, const GameObject& object, QueryFilter filter) {
        return std::ranges::any_of(Physics::OverlapBox(box, filter), [&object](const Ref<Collider>& hit) {
            const Ref<Rigidbody> attached = hit->AttachedRigidbody();
            return &hit->GetGameObject() == &object || (attached && &attached->GetGameObject() == &object);
        });
    };
    const QueryFilter filters[] = {QueryFilter::Solid(LayerMask::All()),
                                   QueryFilter(LayerMask::All(), QueryTriggerInteraction::Collide),
                                   QueryFilter::Solid(LayerMask::Of(0))};
    int touches = 0;
    int flush = 0;
    int flushTouches = 0;
    for (int i = 0; i < 3000; ++i) {
        // Half extents run from 0.2 to 1.5 along x and z and from 0.2 to 1.0 in height.
        const Vector3 half(0.2f + std::abs(unit(random)) * 1.3f, 0.2f + std::abs(unit(random)) * 0.8f,
                           0.2f + std::abs(unit(random)) * 1.3f);
        OrientedBox box;
        const bool flat = i % 2 == 0;
        if (i % 3 == 0) {
            // Flush against one face of a shell, turned with it, from 0.3 mm apart to 0.3 mm into it.
            const BoxCollider& shell = *shells[static_cast<std::size_t>(i / 3) % shells.size()];
            // With i a multiple of 3, the shell changes with every flush box, the axis after three
            // of them and the side after nine, so 18 flush boxes go once through the six faces of
            // the three shells.
            const Transform& car = shell.GetTransform();
            const int axis = (i / 9) % 3;
            const float side = (i / 27) % 2 == 0 ? 1.0f : -1.0f;
            Vector3 offset(unit(random) * 0.5f, 0.875f + unit(random) * 0.3f, unit(random) * 1.5f);
            const Vector3 shellHalf = shell.Size() / 2;
            // Centre to centre across a face is the shell's half plus the box's half, here with up
            // to 0.3 mm either way. The shell's centre lies 0.875 up, which counts on the y axis
            // alone.
            offset[axis] = (axis == 1 ? 0.875f : 0.0f) + side * (shellHalf[axis] + half[axis] + unit(random) * 3e-4f);
            box = {car.TransformPoint(offset), half, car.Rotation()};
            ++flush;
        } else {
            // Free boxes fall between x -3 and 15, around the three cars, half of them turned
            // about the upright axis alone and half about three axes.
            box = {Vector3(unit(random) * 9 + 6, unit(random) * 2.5f + 1, unit(random) * 6), half,
                   flat ? Quaternion::Euler({0, unit(random) * 180, 0})
                        : Quaternion::Euler({unit(random) * 180, unit(random) * 180, unit(random) * 180})};
        }
        for (const Ref<GameObject>& object : objects) {
            for (const QueryFilter& filter : filters) {
                const bool touched = Physics::OverlapBoxTouches(box, *object, filter);
                ASSERT_EQ(touched, foundByAll(box, *object, filter))
                    << object->Name() << " box " << i << " filter " << (&filter - filters) << " found "
                    << testing::PrintToString(Names(Physics::OverlapBox(box, filter)));
                touches += touched;
                flushTouches += touched && i % 3 == 0;
            }
        }
    }
    // A flush box that touches its shell counts under each of the three filters for the car, so
    // 1000 flush boxes that all touched would reach at least 3000 and fail the last bound; the
    // bound before it needs more than 250.
    EXPECT_GT(touches, 1500);
    EXPECT_GT(flushTouches, flush / 4) << "the flush boxes are touches and not";
    EXPECT_LT(flushTouches, flush * 3);
}

TEST_F(Queries, ASphereCastPassesOverTheCollidersItStartsInAndMeetsTheOthersOfTheirBody) {
    // A car whose cast sets out half in its own boot, the way into it: the boot is passed over, its roof box farther
    // along is met, and past the car a crate of another layer is seen only by a cast that is told of that layer.
    GameObject& car = Box("Car", {0, 0, 0}, 4);
    car.AddComponent<Rigidbody>().useGravity = false;
    GameObject& roof = GameObject::Create("Roof", car.GetTransform());
    roof.SetLayer(4);
    roof.GetTransform().SetLocalPosition({0, 0, 4});
    roof.AddComponent<BoxCollider>();
    Box("Crate", {0, 0, 9}, 6);
    Box("Wall", {0, 0, 14}, 4);
    // With a radius of 0.3 the ball starts from z -0.9 to -0.3, partly inside the car's box, which
    // begins at -0.5.
    const Ray ray({0, 0, -0.6f}, Vector3::Forward());
    struct Case {
        Ray ray;
        LayerMask layers;
        std::string met; // empty for nothing
        float distance;
    };
    // A distance is the way to the face less the radius: from z -0.6 to the roof's face at 3.5 is
    // 4.1, less 0.3 is 3.8. The fourth ball starts overlapping the crate, the one thing on its
    // layer, so it meets nothing; the last one passes the wall unseen, as its filter asks for
    // layer 6 alone.
    const Case cases[] = {
        {ray, LayerMask::Of(4), "Roof", 3.5f - 0.3f + 0.6f},
        {Ray({0, 0, 4}, Vector3::Forward()), LayerMask::Of(4) | LayerMask::Of(6), "Crate", 4.5f - 0.3f},
        {Ray({0, 0, 4}, Vector3::Forward()), LayerMask::Of(4), "Wall", 9.5f - 0.3f},
        {Ray({0, 0, 9.6f}, Vector3::Back()), LayerMask::Of(6), "", 0},
        {Ray({0, 0, 20}, Vector3::Back()), LayerMask::Of(6), "Crate", 10.5f - 0.3f},
    };
    for (const Case& each : cases) {
        const auto hit = Physics::SphereCast(each.ray, 0.3f, 30, QueryFilter::Solid(each.layers));
        ASSERT_EQ(hit.has_value(), !each.met.empty()) << each.met;
        if (hit) {
            EXPECT_EQ(hit->collider->Name(), each.met);
            EXPECT_NEAR(hit->distance, each.distance, 0.01f) << each.met;
        }
    }
}

TEST_F(Queries, TheColliderThatASphereCastMeetsIsTheOneItsWholeCastMeets) {
    // Two lanes of queued cars, a little turned, some with a roof box, a trigger or a part on another layer; kerbs and
    // a bollard on the lanes' layer beside them; twin boxes away from them. Cast from each car's bonnet ahead, a little
    // off its way, and from anywhere, some starting inside a car.
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::uniform_real_distribution<float> gap(0.02f, 6);
    std::vector<Ref<GameObject>> cars;
    for (int lane = 0; lane < 2; ++lane) {
        float z = 0;
        for (int i = 0; i < 15; ++i) {
            GameObject& car = GameObject::Create("Car");
            car.SetLayer(4);
            car.GetTransform().SetPositionAndRotation({lane * 3.4f + unit(random) * 0.3f, 0, z},
                                                      Quaternion::Euler({0, unit(random) * 12, 0}));
            BoxCollider& shell = car.AddComponent<BoxCollider>();
            shell.SetSize({1.7f, 1.15f, 3.9f});
            shell.SetCenter({0, 0.875f, 0});
            car.AddComponent<Rigidbody>().useGravity = false;
            // Cars 1, 4, 7, 10 and 13 of a lane get a roof box: 4 and 10 on the lanes' layer, the
            // others on layer 6, with 1 and 13 as triggers, which the solid casts below must pass
            // through.
            if (i % 3 == 1) {
                GameObject& roof = Box("Roof", {0, 0, 0}, i % 2 == 0 ? 4 : 6, i % 4 == 1);
                roof.GetTransform().SetParent(car.GetTransform(), false);
                roof.GetTransform().SetLocalPosition({0, 1.6f, -0.4f});
            }
            cars.emplace_back(&car);
            // Places each car a shell's length and a random gap behind the last, from nearly
            // touching to 6 m of free road.
            z += 3.9f + gap(random);
        }
    }
    for (int i = 0; i < 8; ++i) {
        Box("Kerb", {-1.9f + (i % 2) * 7.2f, 0, i * 11.0f}, 4).GetComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 8});
    }
    GameObject& bollard = GameObject::Create("Bollard");
    bollard.SetLayer(4);
    bollard.GetTransform().SetPosition({1.7f, 0.5f, 30});
    bollard.AddComponent<SphereCollider>().SetRadius(0.3f);
    // Twins side by side, which a ball between them meets at once.
    Box("Left twin", {29.4f, 0.5f, 10}, 4);
    // The twins leave a gap of 0.2 m with its middle at x 30. A ball of radius 1 cast along x 30
    // meets both edges at once, while one at 30.01 is a little nearer to the right twin's edge.
    Box("Right twin", {30.6f, 0.5f, 10}, 4);
    RunFrames();
    struct Cast {
        Ray ray;
        float radius;
        float distance;
    };
    std::vector<Cast> casts{{Ray({30, 0.5f, 0}, Vector3::Forward()), 1, 20},
                            {Ray({30.01f, 0.5f, 0}, Vector3::Forward()), 1, 20}};
    for (const Ref<GameObject>& car : cars) {
        const Transform& transform = car->GetTransform();
        for (int i = 0; i < 12; ++i) {
            const float radius = 0.85f * (1 + std::abs(unit(random)));
            const Vector3 along = (transform.Forward() + transform.Right() * (unit(random) * 0.3f) +
                                   Vector3::Up() * (unit(random) * 0.05f))
                                      .Normalized();
            // The shell reaches 1.95 ahead of the car's centre, so adding the radius and 0.05 sets
            // the ball just clear of the bonnet. Every fourth cast adds a fifth of the radius
            // instead and so starts inside the car's own shell.
            casts.push_back({Ray(transform.Position() + Vector3::Up() * (0.6f + unit(random) * 0.3f) +
                                     transform.Forward() * (1.95f + radius * (i % 4 == 0 ? 0.2f : 1.0f) + 0.05f),
                                 along),
                             radius, 2 + 28 * std::abs(unit(random))});
        }
    }
    for (int i = 0; i < 400; ++i) {
        // Casts from anywhere along the lanes, with radii from 0.05 to 1.05 and lengths down to
        // nearly nothing.
        casts.push_back({Ray({unit(random) * 6 + 1.7f, unit(random) + 1, unit(random) * 40 + 40},
                             Vector3(unit(random), unit(random) * 0.2f, unit(random)).Normalized()),
                         0.05f + std::abs(unit(random)), 30 * std::abs(unit(random))});
    }
    int met = 0;
    for (const LayerMask layers : {LayerMask::Of(4), LayerMask::Of(4) | LayerMask::Of(6)}) {
        for (const Cast& cast : casts) {
            const auto hit = Physics::SphereCast(cast.ray, cast.radius, cast.distance, QueryFilter::Solid(layers));
            const Ref<Collider> collider =
                Physics::SphereCastCollider(cast.ray, cast.radius, cast.distance, QueryFilter::Solid(layers));
            // Compares the colliders themselves and not their names, since many cars share one
            // name. Where the full cast has no hit, the short one must return an empty reference.
            ASSERT_EQ(collider.Get(), hit ? hit->collider.Get() : nullptr)
                << "from " << cast.ray.origin.x << " " << cast.ray.origin.y << " " << cast.ray.origin.z << " along "
                << cast.ray.direction.x << " " << cast.ray.direction.y << " " << cast.ray.direction.z;
            met += hit.has_value();
        }
    }
    // 360 casts from the cars, 400 from anywhere and the 2 at the twins, under two sets of layers,
    // make 1524; a third of them at least has to meet something.
    EXPECT_GT(met, 500);
}

TEST_F(Queries, BodySweepsObeyTheLayerMatrixAndSeeNewColliders) {
    constexpr int kProbeLayer = 10;
    GameObject& probe = GameObject::Create("Probe");
    probe.SetLayer(kProbeLayer);
    probe.GetTransform().SetPosition({0, 5, 0});
    BoxCollider& shape = probe.AddComponent<BoxCollider>();
    Rigidbody& body = probe.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    body.useGravity = false;
    Box("Floor", {0, 0, 0}, 0);
    Box("Sensor", {0, 2, 0}, 0, true);

    shape.SetSize({2, 0.2f, 2}); // posed and shaped in the same call as the sweep
    auto hit = body.SweepTest(Vector3::Down(), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Name(), "Floor") << "sweeps pass through triggers";
    // The probe's underside is 0.1 below its centre at y 5 and the floor's top is at 0.5, so it
    // can fall 4.4. With the collider's first height of 1 it would be 4.0, so the new size must
    // already count.
    EXPECT_NEAR(hit->distance, 5 - 0.1f - 0.5f, 0.01f);

    Physics::IgnoreLayerCollision(kProbeLayer, 0);
    EXPECT_FALSE(body.SweepTest(Vector3::Down(), 10));
    // The pair of layers is allowed to meet again, as the sweeps below expect to find Floor, which
    // is on layer 0.
    Physics::IgnoreLayerCollision(kProbeLayer, 0, false);

    // A footprint made and destroyed at once blocks the queries of its frame.
    GameObject& footprint = Box("Footprint", {0, 3, 0}, 4);
    Destroy(footprint);
    // Footprint at y 3 lies above Floor and so comes first; Sensor, between them, is a trigger and
    // is left out of the list.
    EXPECT_THAT(Names(body.SweepTestAll(Vector3::Down(), 10)), ElementsAre("Footprint", "Floor"));
    RunFrames();
    EXPECT_THAT(Names(body.SweepTestAll(Vector3::Down(), 10)), ElementsAre("Floor"));
}

} // namespace
} // namespace sitework
