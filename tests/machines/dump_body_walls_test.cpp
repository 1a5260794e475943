#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/raycast_hit.h"
#include "engine_api/physics/rigidbody.h"
#include "foundation/physics/physics_layer.h"
#include "foundation/physics/physics_layer_config.h"
#include "ground/containers/material_container.h"
#include "machines/content_machine_fixture.h"
#include "machines/joints/jointed_machine_part.h"
#include "support/outdoor_scene.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>

namespace sitework::test {
namespace {

/// A tipping body with sides and a headboard, and where its model draws their steel, in the body's frame: the origin
/// on the hinge pin at the top of the floor, +z towards the headboard.
struct DumpBody {
    const char* name;
    const char* prefab;
    const char* path;
    float sideInside;      // the sides' inner faces, either side of the middle
    float sideOutside;     // and their outer ones
    float headboardInside; // the headboard's faces
    float headboardOutside;
    float railTop;    // the top of the sides' rails
    float fullTip;    // degrees, fully raised
    double raiseTime; // seconds from down to fully raised, and some

    friend std::ostream& operator<<(std::ostream& out, const DumpBody& body) { return out << body.name; }
};

const DumpBody kBodies[] = {
    {"Hauler", "machines/articulated_hauler", "Body/Rear Frame/Tipping Body", 1.21f, 1.29f, 5.0f, 5.1f, 1.36f, 50, 14},
    {"Tipper", "machines/tipper_truck", "Body/Tipping Body", 1.165f, 1.225f, 4.87f, 4.95f, 1.05f, 48, 14},
};

constexpr const char* kWalls[] = {"Left Side", "Right Side", "Headboard"};

/// The dealer's machine on flat ground, at work.
class DumpBodyWallsTest : public ContentMachineTest, public testing::WithParamInterface<DumpBody> {
protected:
    DumpBodyWallsTest() {
        machine = &SpawnOnGround(GetParam().name, GetParam().prefab, 400);
        EXPECT_TRUE(machine->SetState(Machine::kWorking));
        tipping = machine->GetTransform().Find(GetParam().path);
    }

    /// Where a ray in the body's frame first meets the body's steel, in that frame, and which wall it met.
    std::tuple<Vector3, std::string> Meet(Vector3 from, Vector3 direction) const {
        const auto hit = Physics::Raycast(Ray(tipping->TransformPoint(from), tipping->TransformDirection(direction)),
                                          10, QueryFilter::Solid(LayerMask::Of(PhysicsLayer::ActiveMachine)));
        if (!hit) {
            return {};
        }
        return {tipping->InverseTransformPoint(hit->point), hit->collider->GetGameObject().Name()};
    }

    Machine* machine = nullptr;
    Ref<Transform> tipping;
};

/// The walls' colliders are the drawn steel: seen from inside the body they begin where the painted inner faces are,
/// and seen from outside they stand no further out than the painted outer faces, so a bucket lowered beside a wall
/// reaches it and a load spread to the sides lies clear of them.
TEST_P(DumpBodyWallsTest, TheWallsStandWhereTheirSteelIsDrawn) {
    const DumpBody& body = GetParam();
    constexpr float kMm = 0.002f;
    for (const float y : {0.1f, 0.5f, body.railTop - 0.1f}) {
        SCOPED_TRACE(y);
        for (const float side : {-1.0f, 1.0f}) {
            const char* wall = side < 0 ? "Left Side" : "Right Side";
            for (const float z : {0.3f, 2.5f, body.headboardInside - 0.3f}) {
                const auto [inside, fromInside] = Meet({0, y, z}, {side, 0, 0});
                EXPECT_EQ(fromInside, wall);
                EXPECT_NEAR(inside.x, side * body.sideInside, kMm) << "from inside, at " << z;
                const auto [outside, fromOutside] = Meet({side * (body.sideOutside + 1), y, z}, {-side, 0, 0});
                EXPECT_EQ(fromOutside, wall);
                EXPECT_NEAR(outside.x, side * body.sideOutside, kMm) << "from outside, at " << z;
            }
        }
        for (const float x : {-0.9f, 0.0f, 0.9f}) {
            const auto [inside, fromInside] = Meet({x, y, 2.5f}, {0, 0, 1});
            EXPECT_EQ(fromInside, "Headboard");
            EXPECT_NEAR(inside.z, body.headboardInside, kMm) << "from inside, at " << x;
            const auto [outside, fromOutside] = Meet({x, y, body.headboardOutside + 0.02f}, {0, 0, -1});
            EXPECT_EQ(fromOutside, "Headboard");
            EXPECT_NEAR(outside.z, body.headboardOutside, kMm) << "from outside, at " << x;
        }
    }
    const auto [top, onTop] = Meet({-body.sideInside - 0.01f, 3, 2.5f}, {0, -1, 0});
    EXPECT_EQ(onTop, "Left Side");
    EXPECT_NEAR(top.y, body.railTop, kMm) << "up to the top rail";
    const auto& load = *tipping->GetGameObject().GetComponent<MaterialContainer>();
    EXPECT_LE(load.LocalMax().x, body.sideInside) << "the load's cells lie clear of the sides";
    EXPECT_GE(load.LocalMin().x, -body.sideInside);
    EXPECT_LE(load.LocalMax().z, body.headboardInside) << "and of the headboard";
}

/// The sides and the headboard are colliders of the body's own, but the jointed part sets the body's inertia and its
/// centre of mass about the hinge: with the walls switched off or on the body weighs the same, and it tips to its full
/// angle and back down the same way.
TEST_P(DumpBodyWallsTest, TheWallsLeaveTheBodysMassAndItsTipAsTheFloorAloneGaveThem) {
    const DumpBody& param = GetParam();
    const Rigidbody& body = *tipping->GetGameObject().GetComponent<Rigidbody>();
    const auto& part = *tipping->GetGameObject().GetComponent<JointedMachinePart>();
    const auto switchWalls = [&](bool on) {
        for (const char* wall : kWalls) {
            tipping->Find(wall)->GetGameObject().GetComponent<BoxCollider>()->SetEnabled(on);
        }
        RunFrames(1);
    };
    const auto massOf = [&] {
        return std::tuple{body.Mass(), body.InertiaTensor(), body.InertiaTensorRotation(), body.CenterOfMass()};
    };
    struct Trip {
        float risen;   // how far the part rises in the first 4 s of the tip
        float raised;  // degrees, fully raised
        float lowered; // the part's position back down
    };
    const auto tipAndLower = [&] {
        Trip trip{};
        const float start = part.GetPosition();
        Axis("Boom", 1, 4);
        trip.risen = part.GetPosition() - start;
        Axis("Boom", 1, param.raiseTime - 4);
        trip.raised = Vector3::Angle(tipping->Forward(), tipping->Parent()->Forward());
        Axis("Boom", -1, param.raiseTime);
        trip.lowered = part.GetPosition();
        return trip;
    };

    const auto withWalls = massOf();
    EXPECT_EQ(std::get<0>(withWalls), 3.0f);
    switchWalls(false);
    EXPECT_EQ(massOf(), withWalls);
    const Trip floorAlone = tipAndLower();
    switchWalls(true);
    EXPECT_EQ(massOf(), withWalls);
    const Trip walled = tipAndLower();

    EXPECT_NEAR(floorAlone.raised, param.fullTip, 1.0f);
    EXPECT_LT(floorAlone.lowered, 0.02f);
    EXPECT_NEAR(walled.risen, floorAlone.risen, 1e-3f);
    EXPECT_NEAR(walled.raised, floorAlone.raised, 0.05f);
    EXPECT_NEAR(walled.lowered, floorAlone.lowered, 1e-3f);
}

/// What is swung or thrown against a wall from inside stops at it, and what is dropped onto a side's top rail stays
/// on it: a piece of cargo against the machine at work, an arm's box against the machine standing by, and a box the
/// size of the bucket at more than the arm's top speed. That bucket swung out at full reach on every joint at once
/// moves at most about 9.3 m/s, 19 cm a physics step: the walls are thinner than that, but a box meeting a wall is
/// pushed back the way it came until its middle is past the wall's, half the bucket's 0.95 m and the wall's own
/// thickness further on than any step takes it.
TEST_P(DumpBodyWallsTest, WhatFallsOrSwingsAgainstTheWallsStopsAtThem) {
    const DumpBody& body = GetParam();
    struct Case {
        const char* name;
        bool parked;      // the machine stands by while another machine's arm works
        int layer;        // of the box
        float half;       // of the box's size
        Vector3 start;    // in the body's frame
        Vector3 velocity; // in the body's frame
    };
    constexpr float kCargo = 0.12f;
    constexpr float kBucket = 0.475f;
    const float middle = body.headboardInside / 2;
    const Case cases[] = {
        {"cargo against the left side", false, PhysicsLayer::Cargo, kCargo, {0, 0.8f, middle}, {-5, 0, 0}},
        {"cargo against the right side", false, PhysicsLayer::Cargo, kCargo, {0, 0.8f, middle}, {5, 0, 0}},
        {"cargo against the headboard", false, PhysicsLayer::Cargo, kCargo, {0, 0.9f, 3.2f}, {0, 0, 8}},
        {"cargo dropped onto the right side",
         false,
         PhysicsLayer::Cargo,
         kCargo,
         {(body.sideInside + body.sideOutside) / 2, body.railTop + 1.5f, middle},
         {0, 0, 0}},
        {"an arm against the parked machine's left side",
         true,
         PhysicsLayer::ActiveArm,
         kCargo,
         {0, 0.8f, middle},
         {-5, 0, 0}},
        {"a bucket against the left side", true, PhysicsLayer::ActiveArm, kBucket, {0, 0.6f, middle}, {-10, 0, 0}},
        {"a bucket against the right side", true, PhysicsLayer::ActiveArm, kBucket, {0, 0.6f, middle}, {10, 0, 0}},
        {"a bucket against the headboard", true, PhysicsLayer::ActiveArm, kBucket, {0, 0.6f, 2}, {0, 0, 10}},
    };
    PhysicsLayerConfig::ApplyArmLayerMeets();
    constexpr float kSlack = 0.03f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.parked) {
            machine->Deactivate();
            RunFrames(2);
        }
        GameObject& box = Spawn(
            fmt::format("name: Box\nlayer: {0}\nBoxCollider: {{size: [{1}, {1}, {1}]}}\nRigidbody: {{mass: {2}}}\n",
                        c.layer, 2 * c.half, c.half > kCargo ? 0.15 : 0.05));
        box.GetTransform().SetPosition(tipping->TransformPoint(c.start));
        box.GetTransform().SetRotation(tipping->Rotation());
        box.GetComponent<Rigidbody>()->SetVelocity(tipping->TransformDirection(c.velocity));
        RunSeconds(1.5);
        const Vector3 at = tipping->InverseTransformPoint(box.GetTransform().Position());
        if (c.start.x == 0) {
            EXPECT_LT(std::abs(at.x), body.sideInside - c.half + kSlack) << "inside the sides";
            EXPECT_LT(at.z, body.headboardInside - c.half + kSlack) << "short of the headboard";
            EXPECT_NEAR(at.y, c.half, kSlack) << "on the floor";
        } else {
            EXPECT_NEAR(at.x, c.start.x, c.half) << "on the side";
            EXPECT_NEAR(at.y, body.railTop + c.half, kSlack) << "on the top rail";
        }
        Destroy(&box);
        if (c.parked) {
            machine->Activate();
            RunFrames(2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, DumpBodyWallsTest, testing::ValuesIn(kBodies),
                         [](const testing::TestParamInfo<DumpBody>& info) { return std::string(info.param.name); });

} // namespace
} // namespace sitework::test
