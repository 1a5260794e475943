#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "foundation/physics/physics_layer.h"
#include "foundation/physics/physics_layer_config.h"
#include "machines/content_machine_fixture.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/linkage/jointed_part_follower.h"
#include "support/outdoor_scene.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace sitework::test {
namespace {

/// The dealer's tipper on flat ground, at work.
class TipperRamTest : public ContentMachineTest {
protected:
    TipperRamTest() {
        tipper = &SpawnOnGround("Tipper", "machines/tipper_truck", 60);
        EXPECT_TRUE(tipper->SetState(Machine::kWorking));
    }

    Vector3 At(std::string_view path) { return tipper->GetTransform().Find(path)->Position(); }

    Machine* tipper = nullptr;
};

/// The hoist ram's middle stage slides out of the barrel with the body's tip: down it lies within the barrel, and
/// at every height barrel, stage and rod overlap, so the ram never shows a gap.
TEST_F(TipperRamTest, TheRamsMiddleStageSlidesOutWithTheTipAndTheRamStaysWhole) {
    // Lengths along the ram from its lower pin, as the models are scaled: barrel 0.9 m, stage 0.9 m, rod 1.9 m.
    constexpr float kBarrel = 0.9f;
    constexpr float kStage = 0.9f;
    constexpr float kRod = 1.9f;
    auto& stage = PartOf<JointedPartFollower>(*tipper, "Body/Ram Pin/Barrel/Stage");
    const auto& body = PartOf<JointedMachinePart>(*tipper, "Body/Tipping Body");
    for (const float axis : {0.0f, 0.4f, 0.7f}) {
        SCOPED_TRACE(axis);
        Axis("Boom", 1, axis * 10);
        const float length = Vector3::Distance(At("Body/Ram Pin"), At("Body/Tipping Body/Ram Eye"));
        const float stageStart = stage.GetTransform().LocalPosition().z;
        EXPECT_NEAR(stageStart, 0.85f * body.GetPosition(), 0.02f);
        EXPECT_LE(stageStart, kBarrel - 0.05f) << "the stage keeps inside the barrel's mouth";
        EXPECT_GE(stageStart + kStage, length - kRod + 0.05f) << "the rod keeps inside the stage's mouth";
    }
    EXPECT_GT(body.GetPosition(), 0.97f) << "fully raised";
    Spawn(fmt::format("name: View\nchildren:\n{}  - name: Camera\n    tag: MainCamera\n"
                      "    position: [5.5, 2.6, -5.5]\n    rotation: [8, -40, 0]\n"
                      "    Camera: {{fieldOfView: 40, farClipPlane: 600}}\n",
                      SunYaml("[40, -60, 0]")));
    RunFrames(2);
    CapturePicture("tipper_ram_raised");
}

/// The sides and the headboard are colliders of the body's own, but the jointed part sets the body's inertia and its
/// centre of mass about the hinge: with the walls switched off or on the body weighs the same, and it tips to its full
/// 48 degrees and back down the same way.
TEST_F(TipperRamTest, TheBodysWallsLeaveItsMassAndItsTipAsTheFloorAloneGaveThem) {
    Transform& tipping = *tipper->GetTransform().Find("Body/Tipping Body");
    const Rigidbody& body = *tipping.GetGameObject().GetComponent<Rigidbody>();
    const auto& part = PartOf<JointedMachinePart>(*tipper, "Body/Tipping Body");
    const auto switchWalls = [&](bool on) {
        for (const char* wall : {"Left Side", "Right Side", "Headboard"}) {
            tipping.Find(wall)->GetGameObject().GetComponent<BoxCollider>()->SetEnabled(on);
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
        Axis("Boom", 1, 10);
        trip.raised = Vector3::Angle(tipping.Forward(), tipper->GetTransform().Forward());
        Axis("Boom", -1, 14);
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

    EXPECT_NEAR(floorAlone.raised, 48.0f, 1.0f);
    EXPECT_LT(floorAlone.lowered, 0.02f);
    EXPECT_NEAR(walled.risen, floorAlone.risen, 1e-3f);
    EXPECT_NEAR(walled.raised, floorAlone.raised, 0.05f);
    EXPECT_NEAR(walled.lowered, floorAlone.lowered, 1e-3f);
}

/// A box swung against a wall of the body from inside stops at the wall's inner face, and one dropped onto a side's
/// top rail stays on it: a piece of cargo against the truck in play, an arm's box against the truck standing by.
TEST_F(TipperRamTest, WhatFallsOrSwingsAgainstTheBodysWallsStopsAtThem) {
    struct Case {
        const char* name;
        bool parked;      // the truck stands by while another machine's arm works
        int layer;        // of the box
        Vector3 start;    // in the body's frame, its origin on the hinge at the top of the floor
        Vector3 velocity; // in the body's frame
    };
    const Case cases[] = {
        {"cargo against the left side", false, PhysicsLayer::Cargo, {0, 0.8f, 2.5f}, {-5, 0, 0}},
        {"cargo against the right side", false, PhysicsLayer::Cargo, {0, 0.8f, 2.5f}, {5, 0, 0}},
        {"cargo against the headboard", false, PhysicsLayer::Cargo, {0, 0.9f, 3.2f}, {0, 0, 8}},
        {"cargo dropped onto the right side", false, PhysicsLayer::Cargo, {1.075f, 2.5f, 2.5f}, {0, 0, 0}},
        {"an arm against the parked truck's left side", true, PhysicsLayer::ActiveArm, {0, 0.8f, 2.5f}, {-5, 0, 0}},
    };
    PhysicsLayerConfig::ApplyArmLayerMeets();
    const Transform& tipping = *tipper->GetTransform().Find("Body/Tipping Body");
    constexpr float kHalf = 0.12f;
    constexpr float kWallInside = 0.925f;
    constexpr float kHeadboardInside = 4.65f;
    constexpr float kRailTop = 1.05f;
    constexpr float kSlack = 0.03f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.parked) {
            tipper->Deactivate();
            RunFrames(2);
        }
        GameObject& box = Spawn(
            fmt::format("name: Box\nlayer: {0}\nBoxCollider: {{size: [{1}, {1}, {1}]}}\nRigidbody: {{mass: 0.05}}\n",
                        c.layer, 2 * kHalf));
        box.GetTransform().SetPosition(tipping.TransformPoint(c.start));
        box.GetTransform().SetRotation(tipping.Rotation());
        box.GetComponent<Rigidbody>()->SetVelocity(tipping.TransformDirection(c.velocity));
        RunSeconds(1.5);
        const Vector3 at = tipping.InverseTransformPoint(box.GetTransform().Position());
        if (c.start.x == 0) {
            EXPECT_LT(std::abs(at.x), kWallInside - kHalf + kSlack) << "inside the sides";
            EXPECT_LT(at.z, kHeadboardInside - kHalf + kSlack) << "short of the headboard";
            EXPECT_NEAR(at.y, kHalf, kSlack) << "on the floor";
        } else {
            EXPECT_NEAR(at.x, c.start.x, kHalf) << "on the side";
            EXPECT_NEAR(at.y, kRailTop + kHalf, kSlack) << "on the top rail";
        }
        Destroy(&box);
        if (c.parked) {
            tipper->Activate();
            RunFrames(2);
        }
    }
}

} // namespace
} // namespace sitework::test
