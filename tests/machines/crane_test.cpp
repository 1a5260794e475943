#include "audio/machine/engine_load_input.h"
#include "audio/machine/machine_loop_sound.h"
#include "cargo/hook/crane_hook.h"
#include "cargo/hook/crane_hook_record.h"
#include "cargo/hook/hook_winch.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "cargo/receivers/cargo_holder.h"
#include "cargo/receivers/cargo_holder_record.h"
#include "cargo/receivers/cargo_slot_rack.h"
#include "cargo/record_bytes.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/trackable.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/physics/fixed_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/site_events.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/i_load_hook.h"
#include "machines/core/machine.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/joints/part_unlock_sequence.h"
#include "machines/parts/fill_container.h"
#include "machines/parts/pour_effect.h"
#include "machines/save/machine_save_state.h"
#include "machines/tools/material_dump.h"
#include "support/outdoor_scene.h"
#include "texts/joints.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace sitework::test {
namespace {

/// The crane truck of the game's content on flat ground, working, with the game's cargo types.
class CraneTest : public ContentMachineTest {
protected:
    CraneTest() {
        crane = &SpawnOnGround("Crane", "machines/crane_truck", 80);
        EXPECT_TRUE(crane->SetState(Machine::kWorking));
        RunFrames(2);
    }

    CraneHook& Hook() { return PartOf<CraneHook>(*crane, kBlock); }
    HookWinch& Winch() { return PartOf<HookWinch>(*crane, kBlock); }
    CargoHolder& Bed() { return *crane->GetComponentInChildren<CargoHolder>(); }

    /// A free pallet with physics, standing on the ground at the point.
    CargoComponent& Pallet(const Vector3& at) {
        const std::string id = cargo->CreateInstance("BrickPallet", {}, {}, {}, at, Quaternion::Identity(), 0.0f);
        return *cargo->SpawnObject(*cargo->FindPiece(id), true);
    }

    /// The boom up and a quarter turn round, left to come to rest: the hook hangs beside the truck, at the point given
    /// back.
    Vector3 SwingHookOut() {
        Axis("Boom", 1, 2.5);
        Axis("Swing", 1, 4);
        RunSeconds(1);
        return Hook().GetTransform().Position();
    }

    /// The hook let down on its rope until its reach offers the piece, or for at most 300 frames.
    void LowerUntilOffered(CargoComponent& piece) {
        for (int i = 0; i < 300 && Hook().GetCandidate() != Ref<CargoComponent>(piece); ++i) {
            mapper.SetVirtualAxis("Extend", -1);
            RunFrames(1);
        }
        mapper.SetVirtualAxis("Extend", 0);
    }

    /// Offered to the hook as its trigger does, and hooked by the action key.
    void HookPiece(CargoComponent& piece) {
        if (Hook().GetCandidate() != Ref<CargoComponent>(piece)) {
            ASSERT_TRUE(Hook().SetCandidate(piece));
        }
        PressAction();
        ASSERT_EQ(Hook().GetAttachedLoad(), Ref<CargoComponent>(piece));
    }

    /// A pallet on the ground under the hook, hooked and lifted clear, left hanging for the time.
    CargoComponent& LiftPalletFrom(Vector3 under, double hanging) {
        CargoComponent& pallet = Pallet({under.x, 0, under.z});
        RunSeconds(0.5);
        LowerUntilOffered(pallet);
        HookPiece(pallet);
        Axis("Extend", 1, 2);
        RunSeconds(hanging);
        return pallet;
    }

    /// A pallet beside the truck, hooked from the swung-out boom and lifted clear, left hanging for two seconds.
    CargoComponent& LiftedPallet() { return LiftPalletFrom(SwingHookOut(), 2); }

    /// A steel beam on the ground beside the truck, under the swung-out boom, hooked where it lies.
    CargoComponent& BeamHookedBeside() {
        const Vector3 under = SwingHookOut();
        const std::string id =
            cargo->CreateInstance("SteelBeam", {}, {}, {}, {under.x, 0, under.z}, Quaternion::Identity(), 0.0f);
        CargoComponent& beam = *cargo->SpawnObject(*cargo->FindPiece(id), true);
        RunSeconds(0.5);
        LowerUntilOffered(beam);
        HookPiece(beam);
        return beam;
    }

    /// The crane's column, boom and jib, and where a part of the machine stands against its body.
    static constexpr std::array<std::string_view, 3> kCraneParts{"Body/Crane", "Body/Crane/Boom",
                                                                 "Body/Crane/Boom/Jib"};
    std::pair<Vector3, Quaternion> LocalPose(Machine& machine, std::string_view path) {
        const Transform& part = PartOf<JointedMachinePart>(machine, path).GetTransform();
        const Transform& body = machine.GetBodyTransform();
        return {body.InverseTransformPoint(part.Position()), Quaternion::Inverse(body.Rotation()) * part.Rotation()};
    }

    /// The crane saved as the game saves a machine in use, through its record's bytes, taken away, and a new crane
    /// truck spawned from what was read back.
    Machine& SavedAndLoadedAgain() {
        MachineSaveState loaded = SavedAndReadBack(*crane);
        Destroy(crane->GetGameObject());
        RunFrames(1);
        return SpawnMachine("name: Crane Again\nprefab: machines/crane_truck\n", &loaded);
    }

    /// The pieces on the bed, the truck on its outriggers and the boom let down onto the load, its key let go.
    void LetTheBoomDownOnALoad(std::string_view cargoName, int count) {
        const SpawnResult bought =
            cargo->Trade().SpawnCargo(std::string(cargoName), count, CargoDestination::IntoHolder, {}, &Bed(), {}, {},
                                      Vector3(), Quaternion::Identity(), false);
        ASSERT_EQ(bought.spawned, count);
        GameFlags::SetInGame(true);
        ASSERT_TRUE(crane->SetState(Machine::kDriving));
        RunSeconds(1);
        ASSERT_TRUE(crane->ToggleWorkMode());
        RunSeconds(4);
        ASSERT_TRUE(crane->IsSupportDeployed());
        Axis("Boom", -1, 3);
    }

    /// Four tank pallets on the bed, the boom let down onto them, and the truck off its outriggers, driving. A tank's
    /// lid is a body of its own, carried with the truck: it gives nothing to a boom pressed into it.
    void LeaveWorkWithTheBoomDownOnTanks() {
        ASSERT_NO_FATAL_FAILURE(LetTheBoomDownOnALoad("TankPallet", 4));
        RunSeconds(1);
        ASSERT_TRUE(crane->ToggleWorkMode());
        RunSeconds(4);
        ASSERT_EQ(crane->GetState(), Machine::kDriving);
    }

    static constexpr std::string_view kBlock = "Body/Crane/Boom/Jib/Rope Top/Hook Block";

    Machine* crane = nullptr;
};

/// At rest the boom lies in its cradle: the column neither slews nor the jib runs out until the boom is lifted clear,
/// and meanwhile their controls are marked as held.
TEST_F(CraneTest, TheColumnSlewsAndTheJibRunsOutOnlyOnceTheBoomIsLiftedOffItsRest) {
    std::map<std::string, bool> marked;
    PartUnlockSequenceHooks::Get().setAxisControlHighlight = [&](const std::string& axis, bool on) {
        marked[axis] = on;
    };
    ASSERT_TRUE(crane->SetState(Machine::kDriving));
    ASSERT_TRUE(crane->SetState(Machine::kWorking));
    EXPECT_EQ(marked, (std::map<std::string, bool>{{"Stick", true}, {"Swing", true}}));
    const Transform& column = *crane->GetTransform().Find("Body/Crane");
    const JointedMachinePart& jib = PartOf<JointedMachinePart>(*crane, "Body/Crane/Boom/Jib");
    const Quaternion resting = column.LocalRotation();
    Axis("Swing", 1, 2);
    Axis("Stick", 1, 2);
    EXPECT_LT(Quaternion::Angle(resting, column.LocalRotation()), 1.0f) << "the column stays over the bed";
    EXPECT_LT(jib.GetPosition(), 0.02f) << "the jib stays in";

    Axis("Boom", 1, 1);
    EXPECT_EQ(marked, (std::map<std::string, bool>{{"Stick", false}, {"Swing", false}})) << "lifted clear";
    Axis("Swing", 1, 2);
    Axis("Stick", 1, 2);
    EXPECT_GT(Quaternion::Angle(resting, column.LocalRotation()), 20.0f) << "the column slews";
    EXPECT_GT(jib.GetPosition(), 0.2f) << "the jib runs out";
    PartUnlockSequenceHooks::Get().setAxisControlHighlight = {};
}

/// Laid back into its rest and set to work again after a drive, the boom holds the column and the jib once more until
/// it is lifted clear, as on the first time.
TEST_F(CraneTest, TheBoomLaidBackInItsRestHoldsTheColumnAgainAtTheNextWork) {
    std::map<std::string, bool> marked;
    PartUnlockSequenceHooks::Get().setAxisControlHighlight = [&](const std::string& axis, bool on) {
        marked[axis] = on;
    };
    const Transform& column = *crane->GetTransform().Find("Body/Crane");
    const auto slews = [&] {
        const Quaternion before = column.LocalRotation();
        Axis("Swing", 1, 1);
        const bool moved = Quaternion::Angle(before, column.LocalRotation()) > 5.0f;
        Axis("Swing", -1, 1);
        return moved;
    };
    Axis("Boom", 1, 1);
    ASSERT_TRUE(slews()) << "lifted clear";
    Axis("Boom", -1, 6);
    ASSERT_TRUE(crane->SetState(Machine::kDriving));
    ASSERT_TRUE(crane->SetState(Machine::kWorking));
    RunFrames(2);
    EXPECT_EQ(marked, (std::map<std::string, bool>{{"Stick", true}, {"Swing", true}}));
    EXPECT_FALSE(slews()) << "the boom lies in its rest";
    Axis("Boom", 1, 1);
    EXPECT_TRUE(slews()) << "lifted clear again";
    PartUnlockSequenceHooks::Get().setAxisControlHighlight = {};
}

/// For the road the boom is down, anywhere from its lowest up to just over its rest, and the jib in: with the boom up
/// or the jib out the truck refuses to drive, as it comes it drives.
TEST_F(CraneTest, TheTruckDrivesOnlyWithItsBoomDownAndItsJibIn) {
    const auto drives = [this] {
        RunSeconds(0.5); // come to rest
        return crane->CheckStateChange(Machine::kDriving);
    };
    EXPECT_TRUE(drives()) << "as it comes, the boom on its rest";
    Axis("Boom", 1, 1.5);
    EXPECT_FALSE(drives()) << "the boom up";
    // The ghost of the boom shows where it goes; the words say why.
    EXPECT_EQ(crane->States().RefusalReason(), "Stow the machine for the road first.");
    Axis("Boom", -1, 6);
    EXPECT_TRUE(drives()) << "the boom at its lowest";
    Axis("Boom", 1, 1.5);
    Axis("Stick", 1, 1.5);
    Axis("Boom", -1, 6);
    EXPECT_FALSE(drives()) << "the boom down, the jib held out";
    Axis("Boom", 1, 1.5);
    Axis("Stick", -1, 4);
    Axis("Boom", -1, 6);
    EXPECT_TRUE(drives()) << "the jib in first, then the boom down";
}

/// For the road the column is home as well, facing the rear, so that the boom lets down into its cradle along the bed:
/// slewed more than a few degrees off either way the truck refuses to drive, and outlines the column where it stands.
TEST_F(CraneTest, TheTruckDrivesOnlyWithItsColumnHome) {
    JointedMachinePart& column = PartOf<JointedMachinePart>(*crane, "Body/Crane");
    struct Case {
        float degrees;
        bool drives;
    };
    for (const Case c : {Case{0, true}, Case{4, true}, Case{-4, true}, Case{12, false}, Case{-12, false},
                         Case{90, false}, Case{180, false}}) {
        SCOPED_TRACE(c.degrees);
        column.SnapToPosition(true, c.degrees >= 0 ? c.degrees / 360.0f : 1.0f + c.degrees / 360.0f);
        RunFrames(2);
        EXPECT_EQ(crane->CheckStateChange(Machine::kDriving), c.drives);
        if (!c.drives) {
            EXPECT_EQ(crane->States().RefusalReason(), "Stow the machine for the road first.")
                << "the column is outlined, so the words need not name it";
        }
    }
}

/// Whatever a crane job loads onto the bed, the boom still comes down far enough over it to drive, and held down on
/// the load it leaves the truck standing on its wheels.
TEST_F(CraneTest, TheBoomComesDownForTheRoadOverEveryLoadThatTheCraneJobsPutOnTheBed) {
    struct Load {
        const char* cargo;
        int count;
    };
    for (const Load& load :
         {Load{"PipeBundle", 2}, Load{"BrickPallet", 3}, Load{"TankPallet", 2}, Load{"SackPallet", 2}}) {
        CargoHolder& bed = Bed();
        const SpawnResult bought = cargo->Trade().SpawnCargo(load.cargo, load.count, CargoDestination::IntoHolder, {},
                                                             &bed, {}, {}, Vector3(), Quaternion::Identity(), false);
        ASSERT_GT(bought.spawned, 0) << load.cargo;
        Axis("Boom", 1, 1.5);
        Axis("Boom", -1, 8);
        RunSeconds(0.5);
        EXPECT_TRUE(crane->CheckStateChange(Machine::kDriving)) << load.cargo;
        EXPECT_GT(Vector3::Dot(crane->GetBodyTransform().Up(), Vector3::Up()), 0.99f) << load.cargo;
        // A copy: each piece that goes leaves the bed's own list.
        for (const Ref<CargoComponent>& piece : std::vector(bed.GetLoadedPieces())) {
            cargo->DestroyPiece(piece->GetId());
        }
        ASSERT_TRUE(bed.GetLoadedPieces().empty()) << load.cargo;
        RunSeconds(0.5);
    }
}

/// However a loaded piece leaves the world, its cells on the bed are free again: a full bed emptied takes as many.
TEST_F(CraneTest, APieceThatLeavesTheWorldFreesItsCellsOnTheBed) {
    struct Case {
        const char* what;
        void (*remove)(CargoManager&, CargoComponent&);
    };
    const Case cases[] = {
        {"destroyed", [](CargoManager& manager, CargoComponent& piece) { manager.DestroyPiece(piece.GetId()); }},
        {"scrapped from its menu", [](CargoManager&, CargoComponent& piece) { piece.DestroyAction(); }},
        {"put in the store", [](CargoManager&, CargoComponent& piece) { piece.StoreAction(); }},
        {"cleared away with its mission",
         [](CargoManager& manager, CargoComponent&) { manager.DestroyPiecesByTag("Harbour"); }},
    };
    CargoHolder& bed = Bed();
    const auto fill = [&] {
        return cargo->Trade()
            .SpawnCargo("BrickPallet", 20, CargoDestination::IntoHolder, {}, &bed, "Harbour", "step-1", Vector3(),
                        Quaternion::Identity(), false)
            .spawned;
    };
    const std::int32_t full = fill();
    ASSERT_GT(full, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bed.ToggleActive(); // strapped down, as a load on the road is
        for (const Ref<CargoComponent>& piece : std::vector(bed.GetLoadedPieces())) {
            if (piece) {
                c.remove(*cargo, *piece);
            }
        }
        RunFrames(2);
        EXPECT_TRUE(bed.GetLoadedPieces().empty());
        EXPECT_EQ(bed.FindFirstFit({1, 1, 1}), std::optional(IntPoint3{0, 0, 0}));
        EXPECT_EQ(fill(), full) << "the emptied bed takes a full load again";
    }
    cargo->Trade().SellFromStore("BrickPallet", cargo->CountCargo("BrickPallet", true));
}

/// The beam jobs load two steel beams onto the crane truck's own bed: four cells long, each takes a whole column,
/// over the tail, and the boom still comes down over them for the road. A bed too short for a beam offers itself to
/// the hooked beam and then cannot take it, and the hook cannot let it go there.
TEST_F(CraneTest, TheBedTakesBothBeamsOfABeamJob) {
    CargoHolder& bed = Bed();
    const SpawnResult bought = cargo->Trade().SpawnCargo("SteelBeam", 2, CargoDestination::IntoHolder, {}, &bed, {}, {},
                                                         Vector3(), Quaternion::Identity(), false);
    ASSERT_EQ(bought.spawned, 2);
    const Transform& deck = bed.GetTransform();
    for (const Ref<CargoComponent>& beam : bed.GetLoadedPieces()) {
        EXPECT_NEAR(deck.InverseTransformPoint(beam->GetTransform().Position()).y, 0.0f, 0.01f) << "on the deck";
    }
    Axis("Boom", 1, 1.5);
    Axis("Boom", -1, 8);
    RunSeconds(0.5);
    EXPECT_TRUE(crane->CheckStateChange(Machine::kDriving)) << "over two steel beams";
    EXPECT_GT(Vector3::Dot(crane->GetBodyTransform().Up(), Vector3::Up()), 0.99f);
}

/// A crane saved with its boom up comes back free to slew and run out its jib: the boom is off its rest.
TEST_F(CraneTest, ACraneSavedWithItsBoomUpComesBackFreeToSlew) {
    Axis("Boom", 1, 2);
    Axis("Swing", 1, 2);
    const float boom = PartOf<JointedMachinePart>(*crane, "Body/Crane/Boom").GetPosition();
    Machine& again = SavedAndLoadedAgain();
    again.Activate();
    again.SetState(Machine::kWorking);
    ASSERT_EQ(again.GetState(), Machine::kWorking);
    RunSeconds(1);
    EXPECT_NEAR(PartOf<JointedMachinePart>(again, "Body/Crane/Boom").GetPosition(), boom, 0.02f);
    EXPECT_EQ(PartOf<PartUnlockSequence>(again, "Body/Boom Rest").GetCurrentStep(), PartUnlockSequence::kFinished);
    EXPECT_TRUE(PartOf<JointedMachinePart>(again, "Body/Crane").canMove);
    EXPECT_TRUE(PartOf<JointedMachinePart>(again, "Body/Crane/Boom/Jib").canMove);
}

/// Put back by a job's end (a move that resets the machine), every part of the crane stands at its rest and holds
/// there: no drive swings it back to where it stood out before.
TEST_F(CraneTest, ACraneMovedAwayWithItsBoomOutStaysFoldedWhereItIsPutBack) {
    std::vector<float> rest;
    std::vector<std::pair<Vector3, Quaternion>> restPose;
    for (const std::string_view path : kCraneParts) {
        rest.push_back(PartOf<JointedMachinePart>(*crane, path).GetPosition());
        restPose.push_back(LocalPose(*crane, path));
    }
    Axis("Boom", 1, 2.5);
    Axis("Swing", 1, 4);
    Axis("Stick", 1, 1.5);
    RunSeconds(1);
    ASSERT_GT(std::abs(PartOf<JointedMachinePart>(*crane, "Body/Crane").GetPosition() - rest[0]), 0.1f);

    const Vector3 away = crane->GetBodyTransform().Position() + Vector3{12, 0, 0};
    crane->Teleport(Machine::kReset | Machine::kDecouple, Machine::kMove, away, Quaternion::Identity());
    RunSeconds(3);
    EXPECT_EQ(crane->GetState(), Machine::kDriving);
    for (std::size_t i = 0; i < kCraneParts.size(); ++i) {
        SCOPED_TRACE(kCraneParts[i]);
        EXPECT_NEAR(PartOf<JointedMachinePart>(*crane, kCraneParts[i]).GetPosition(), rest[i], 0.01f);
        const auto [position, rotation] = LocalPose(*crane, kCraneParts[i]);
        EXPECT_LT(Vector3::Distance(position, restPose[i].first), 0.02f) << "the part swung away from its rest";
        EXPECT_LT(Quaternion::Angle(rotation, restPose[i].second), 1.0f) << "the part swung away from its rest";
    }
}

/// A save taken with the column slewed round, the boom up and the jib out comes back as it was, and holds.
TEST_F(CraneTest, ACraneSavedWithItsCraneOutComesBackAsItWas) {
    Axis("Boom", 1, 2.5);
    Axis("Swing", 1, 4);
    Axis("Stick", 1, 1.5);
    RunSeconds(1);
    std::vector<float> saved;
    std::vector<std::pair<Vector3, Quaternion>> savedPose;
    for (const std::string_view path : kCraneParts) {
        saved.push_back(PartOf<JointedMachinePart>(*crane, path).GetPosition());
        savedPose.push_back(LocalPose(*crane, path));
    }
    Machine& again = SavedAndLoadedAgain();
    again.Activate();
    again.SetState(Machine::kWorking);
    RunSeconds(3);
    for (std::size_t i = 0; i < kCraneParts.size(); ++i) {
        SCOPED_TRACE(kCraneParts[i]);
        EXPECT_NEAR(PartOf<JointedMachinePart>(again, kCraneParts[i]).GetPosition(), saved[i], 0.01f);
        const auto [position, rotation] = LocalPose(again, kCraneParts[i]);
        EXPECT_LT(Vector3::Distance(position, savedPose[i].first), 0.02f);
        EXPECT_LT(Quaternion::Angle(rotation, savedPose[i].second), 1.0f);
    }
}

/// Saved with its jib out and loaded, the crane stands parked out of play with the middle extension out with the jib,
/// not back in the boom.
TEST_F(CraneTest, ACraneLoadedWithItsJibOutShowsItsMiddleExtensionOutBeforeItIsTakenIntoPlay) {
    Axis("Boom", 1, 1.5);
    Axis("Stick", 1, 8);
    const auto along = [](Machine& machine) {
        const Transform& boom = *machine.GetTransform().Find("Body/Crane/Boom");
        return boom.InverseTransformPoint(machine.GetTransform().Find("Body/Crane/Boom/Middle Extension")->Position())
            .z;
    };
    const float out = along(*crane);
    ASSERT_GT(out, 2.0f);
    Machine& again = SavedAndLoadedAgain();
    EXPECT_NEAR(along(again), out, 0.05f);
}

/// The middle extension runs out with the jib, half as far, and back in with it: at full reach the jib still sits in
/// it and it in the boom.
TEST_F(CraneTest, TheMiddleExtensionRunsOutWithTheJibHalfAsFar) {
    const Transform& boom = *crane->GetTransform().Find("Body/Crane/Boom");
    const Transform& middle = *crane->GetTransform().Find("Body/Crane/Boom/Middle Extension");
    const Transform& jib = *crane->GetTransform().Find("Body/Crane/Boom/Jib");
    const JointedMachinePart& jibPart = PartOf<JointedMachinePart>(*crane, "Body/Crane/Boom/Jib");
    const auto along = [&](const Transform& part) { return boom.InverseTransformPoint(part.Position()).z; };
    EXPECT_NEAR(along(middle), 0.95f, 0.02f) << "in, inside the boom";
    Axis("Boom", 1, 1.5);
    Axis("Stick", 1, 8);
    ASSERT_GT(jibPart.GetPosition(), 0.9f);
    // Each 3 m that the jib runs out takes the extension 1.5 m out.
    EXPECT_NEAR(along(middle), 0.95f + 1.5f * jibPart.GetPosition(), 0.05f) << "out";
    EXPECT_NEAR(along(jib) - along(middle), along(middle) - 0.9f, 0.1f) << "half as far as the jib";
    EXPECT_LT(Vector3::Distance(boom.InverseTransformPoint(middle.Position()), {0, 0, along(middle)}), 0.02f)
        << "on the boom's line";
    Spawn(fmt::format("name: View\nchildren:\n{}  - name: Camera\n    tag: MainCamera\n"
                      "    position: [11, 5, -4]\n    rotation: [12, -90, 0]\n"
                      "    Camera: {{fieldOfView: 50, farClipPlane: 600}}\n",
                      SunYaml("[40, -60, 0]")));
    RunFrames(2);
    CapturePicture("crane_truck_jib_out");
    Axis("Stick", -0.5f, 3);
    EXPECT_LT(jibPart.GetPosition(), 0.7f);
    EXPECT_NEAR(along(middle), 0.95f + 1.5f * jibPart.GetPosition(), 0.05f) << "part way back, in step with the jib";
    Axis("Stick", -1, 8);
    EXPECT_NEAR(along(middle), 0.95f, 0.03f) << "and in again";
}

TEST_F(CraneTest, TheWinchStopsAtItsLongestAndShortestRopeAndSpeedsUpWhileHeld) {
    HookWinch& winch = Winch();
    CraneHook& hook = Hook();
    const float start = winch.RopeLength();
    // Within the dead zone nothing moves; over the deck, the hook goes no lower than the deck.
    Axis("Extend", -0.1f, 0.5);
    EXPECT_NEAR(winch.RopeLength(), start, 1e-4f);
    EXPECT_EQ(winch.GetHoldTime(), 0.0f);
    Axis("Extend", -1, 2);
    const float deck = Bed().GetTransform().Position().y;
    EXPECT_GT(hook.GetTransform().TransformPoint(hook.ropeTopPoint).y, deck);

    // The boom up and a quarter turn round, the hook beside the truck.
    Axis("Boom", 1, 2.5);
    Axis("Swing", 1, 4);
    RunSeconds(0.5); // the boom comes to rest; the sheave levels a step behind it
    const Transform& block = winch.GetTransform();
    EXPECT_NEAR(block.LocalPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(block.LocalPosition().z, 0.0f, 1e-4f);
    // The sheave takes back the boom's pitch (the truck's own lean on its springs stays).
    const float level = winch.topAnchor->LocalEulerAngles().x + winch.boomReference->LocalEulerAngles().x;
    EXPECT_NEAR(std::remainder(level, 360.0f), 0.0f, 0.01f);

    winch.maxLength = 4;
    mapper.SetVirtualAxis("Extend", -1);
    RunSeconds(2.5);
    EXPECT_GT(winch.GetHoldTime(), 2.0f);
    EXPECT_GT(winch.GetSpeedMultiplier(), 1.0f) << "held past two seconds, it winds faster";
    RunSeconds(3);
    EXPECT_NEAR(winch.RopeLength(), winch.maxLength, 0.1f);
    EXPECT_EQ(winch.GetHoldTime(), 0.0f) << "at its limit the hold starts again";
    EXPECT_EQ(winch.GetSpeedMultiplier(), 1.0f);

    // With rope to spare, the hook stops just over the ground rather than going into it.
    winch.maxLength = 40;
    RunSeconds(8);
    mapper.SetVirtualAxis("Extend", 0);
    const float bow = hook.GetTransform().TransformPoint(hook.ropeTopPoint).y;
    EXPECT_GT(bow, 0.1f);
    EXPECT_LT(bow, 0.5f);

    Axis("Extend", 1, 15);
    // The last step starts above the shortest rope and may end a step's travel below it.
    const float step = winch.speed * HookWinch::kSecondBoost * Time::FixedDeltaTime();
    EXPECT_GT(winch.RopeLength(), winch.minLength - step);
    EXPECT_LT(winch.RopeLength(), winch.minLength + step);
    EXPECT_LT(block.Position().y, winch.topAnchor->Position().y);

    winch.loweringDisabled = true;
    const float shortest = winch.RopeLength();
    Axis("Extend", -1, 1);
    EXPECT_NEAR(winch.RopeLength(), shortest, 1e-4f) << "lowering held back";
}

TEST_F(CraneTest, TheRunningWinchWorksItsPumpAndTheEngineAndBothDieAwayWhenItStops) {
    const MachineLoopSound& pump = PartOf<MachineLoopSound>(*crane, "Body/Crane/Winch Pump");
    const EngineLoadInput& engine = PartOf<EngineLoadInput>(*crane, "Body/Crane/Winch Engine Load");
    Axis("Boom", 1, 2.5); // the hook lifted clear of the deck, with rope to let out
    RunSeconds(3);
    EXPECT_FALSE(pump.IsActive()) << "a winch at rest is silent";
    EXPECT_LT(engine.RpmShare(), 0.01f) << "the boom that worked the pump has stopped";

    mapper.SetVirtualAxis("Extend", -1);
    RunSeconds(1.5);
    EXPECT_TRUE(pump.IsActive());
    EXPECT_TRUE(pump.Source());
    // Half way up its curves at most after one and a half seconds at a rate of 2 a second.
    EXPECT_GT(engine.RpmShare(), 0.15f);
    EXPECT_LE(engine.RpmShare(), 0.35f);
    EXPECT_GT(engine.LoadShare(), 0.25f);

    mapper.SetVirtualAxis("Extend", 0);
    RunSeconds(4);
    EXPECT_FALSE(pump.IsActive());
    EXPECT_LT(engine.RpmShare(), 0.01f);
}

TEST_F(CraneTest, SlewingTheColumnWorksThePumpWithoutABreakForAsLongAsItTurns) {
    const MachineLoopSound& pump = PartOf<MachineLoopSound>(*crane, "Body/Crane/Winch Pump");
    Axis("Boom", 1, 2.5); // off its rest, so that the column may turn
    RunSeconds(3);
    ASSERT_FALSE(pump.IsActive());
    mapper.SetVirtualAxis("Swing", 1);
    RunSeconds(0.6);
    EXPECT_EQ(pump.GetState(), LoopSoundState::Looping);
    for (int frame = 0; frame < 90; ++frame) { // past the end of the pump's two-second clip
        RunFrames(1);
        ASSERT_EQ(pump.GetState(), LoopSoundState::Looping) << "frame " << frame;
    }
    mapper.SetVirtualAxis("Swing", 0);
    RunSeconds(2);
    EXPECT_FALSE(pump.IsActive());
}

TEST_F(CraneTest, TheHookBackAtWorkOffersThePieceThatStayedWithinItsReach) {
    // As with a pallet on the truck's own bed, which stays under the hook while the truck drives: the reach hears it
    // come in once, and never again.
    CraneHook& hook = Hook();
    const Vector3 under = SwingHookOut();
    CargoComponent& pallet = Pallet({under.x, 0, under.z});
    RunSeconds(0.5);
    LowerUntilOffered(pallet);
    ASSERT_EQ(hook.GetCandidate(), Ref<CargoComponent>(pallet));

    ASSERT_TRUE(crane->SetState(Machine::kDriving));
    RunFrames(2);
    EXPECT_FALSE(hook.GetCandidate()) << "out of use the hook offers nothing";
    EXPECT_FALSE(pallet.IsTargeted());
    EXPECT_FALSE(hud->attachShown);

    ASSERT_TRUE(crane->SetState(Machine::kWorking));
    RunFrames(2);
    EXPECT_EQ(hook.GetCandidate(), Ref<CargoComponent>(pallet));
    EXPECT_TRUE(pallet.IsTargeted());
    EXPECT_TRUE(hud->attachShown);
    PressAction();
    EXPECT_TRUE(hook.HasLoad());
}

TEST_F(CraneTest, TheReachOffersNothingWhileTheTruckDrivesAndTheHookTakesItOnceAtWork) {
    // The boom left swung out over the ground: driving, the truck's hook passes over what lies beside it.
    CraneHook& hook = Hook();
    SwingHookOut();
    ASSERT_TRUE(crane->SetState(Machine::kDriving));
    RunFrames(2);
    CargoComponent& pallet = Pallet(hook.GetTransform().Position() - Vector3(0, 1.6f, 0));
    RunFrames(3);
    EXPECT_FALSE(hook.GetCandidate()) << "a driving crane's hook offers nothing";
    EXPECT_FALSE(pallet.receiverCandidate);
    EXPECT_FALSE(pallet.IsTargeted());
    EXPECT_FALSE(hud->attachShown);

    ASSERT_TRUE(crane->SetState(Machine::kWorking));
    RunFrames(2);
    EXPECT_EQ(hook.GetCandidate(), Ref<CargoComponent>(pallet));
    EXPECT_TRUE(hud->attachShown);
}

TEST_F(CraneTest, AHookedLoadHangsOnItsRopeAndIsLetGoOnlyWhereItRests) {
    CraneHook& hook = Hook();
    const Vector3 under = SwingHookOut();
    ASSERT_GT(std::abs(crane->GetTransform().InverseTransformPoint(under).x), 2.5f);
    CargoComponent& pallet = Pallet({under.x, 0, under.z});
    RunSeconds(0.5);
    ASSERT_TRUE(pallet.GetRigidbody());
    const float angularDrag = pallet.GetRigidbody()->angularDrag;
    const float mass = pallet.GetRigidbody()->Mass();

    // Let down onto the pallet, the hook's reach offers it.
    LowerUntilOffered(pallet);
    ASSERT_EQ(hook.GetCandidate(), Ref<CargoComponent>(pallet));
    EXPECT_TRUE(hud->attachShown);
    EXPECT_FALSE(hud->attachHolding);
    PressAction();
    EXPECT_TRUE(hook.HasLoad());
    EXPECT_TRUE(hud->attachHolding) << "the button now lets the load go";
    EXPECT_TRUE(pallet.IsHooked());
    EXPECT_EQ(pallet.receiver.Get(), static_cast<ICargoReceiver*>(&hook));
    ASSERT_TRUE(hook.GetJoint());
    EXPECT_EQ(hook.GetJoint()->yMotion, ConfigurableJointMotion::Limited) << "the truck's hitch lets the rope give";
    EXPECT_EQ(hook.GetJoint()->rotationDriveMode, RotationDriveMode::Slerp);
    EXPECT_FALSE(hook.GetJoint()->enableCollision);
    EXPECT_EQ(pallet.GetRigidbody()->drag, CraneHook::kHangingDrag);
    EXPECT_EQ(pallet.GetRigidbody()->angularDrag, CraneHook::kHangingAngularDrag);
    EXPECT_GT(pallet.GetRigidbody()->Mass(), mass);
    EXPECT_TRUE(hook.IsRopeVisible());
    ASSERT_TRUE(hook.GetRopeMesh());
    EXPECT_EQ(hook.GetRopeMesh()->VertexCount(), 4 * 30) << "one sling to each corner";
    EXPECT_TRUE(hud->turnShown);

    // Lifted, it hangs clear of the ground within its rope.
    Axis("Extend", 1, 2);
    RunSeconds(2);
    const float rope = hook.GetJoint()->linearLimit.limit;
    const Vector3 anchor = hook.GetTransform().TransformPoint(hook.jointAnchor);
    const Vector3 top = pallet.GetTransform().TransformPoint({0, 1.05f, 0});
    EXPECT_LE(Vector3::Distance(anchor, top), rope + 0.05f);
    EXPECT_GT(pallet.GetTransform().Position().y, 0.5f);

    // In the air the action key does not let go.
    PressAction();
    EXPECT_TRUE(hook.HasLoad());

    // Set down, it is let go and gets its old spin damping back.
    Axis("Extend", -1, 3);
    RunSeconds(1);
    PressAction();
    EXPECT_FALSE(hook.HasLoad());
    EXPECT_FALSE(pallet.IsHooked());
    EXPECT_FALSE(hook.GetJoint());
    EXPECT_FALSE(pallet.receiver);
    EXPECT_EQ(pallet.GetRigidbody()->drag, CraneHook::kReleasedDrag);
    EXPECT_EQ(pallet.GetRigidbody()->angularDrag, angularDrag);
    EXPECT_FALSE(hud->turnShown);
    EXPECT_FALSE(hud->attachHolding);
    EXPECT_EQ(cargo->PieceCount(), 1u);
}

/// The hook's turn control twists the load on its rope: a beam that still rests where it lies takes the twist up in
/// its friction and stays as it is, and once it hangs clear it turns, and goes on turning a little after the control
/// is let go. Pushed up, the control turns it anticlockwise as seen from above, as the HUD's turn lever shows at its
/// upper end; pulled down, clockwise.
TEST_F(CraneTest, AHookedBeamTurnsOnTheTurnControlOnceItHangsClear) {
    CargoComponent& beam = BeamHookedBeside();
    // Degrees of the turn, clockwise as seen from above.
    const auto turnedBy = [&](float control, double seconds) {
        const Vector3 before = beam.GetTransform().Forward();
        Axis(CraneHook::kLoadTurnAxis, control, seconds);
        RunSeconds(1);
        return Vector3::SignedAngle(before, beam.GetTransform().Forward(), Vector3::Up());
    };
    EXPECT_LT(std::abs(turnedBy(1, 2)), 1.0f) << "resting on the ground";
    Axis("Extend", 1, 3);
    RunSeconds(2);
    ASSERT_GT(beam.GetTransform().Position().y, 1.0f);
    EXPECT_LT(turnedBy(1, 2), -15.0f) << "hanging clear, pushed up";
    EXPECT_GT(turnedBy(-1, 3), 15.0f) << "pulled down";
}

TEST_F(CraneTest, ALiftedLoadSwingsWhenTheColumnStopsThenSettlesUnderTheHookAndTheBoomHolds) {
    CraneHook& hook = Hook();
    Axis("Boom", 1, 2.5);
    Axis("Swing", 1, 3);
    RunSeconds(1);
    Transform& boom = *crane->GetTransform().Find("Body/Crane/Boom");
    const Quaternion boomBefore = boom.LocalRotation();
    CargoComponent& pallet = LiftPalletFrom(hook.GetTransform().Position(), 3);

    // The column slews on and stops: the load hangs behind, then swings past under the hook.
    const auto sway = [&] {
        const Vector3 block = hook.GetTransform().Position();
        const Vector3 load = pallet.GetTransform().Position();
        return Vector2(load.x - block.x, load.z - block.z).Magnitude();
    };
    Axis("Swing", 1, 1.5);
    float widest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        widest = std::max(widest, sway());
    }
    EXPECT_GT(widest, 0.05f) << "a load that stops dead with the column hangs on no rope";

    // Left alone it comes to rest under the hook, clear of the ground, the boom where it was.
    RunSeconds(12);
    EXPECT_LT(sway(), 0.1f);
    EXPECT_LT(pallet.GetRigidbody()->Velocity().Magnitude(), 0.1f);
    EXPECT_GT(pallet.GetTransform().Position().y, 0.5f);
    EXPECT_LT(Quaternion::Angle(boomBefore, boom.LocalRotation()), 0.5f) << "the boom sags under the load";
    EXPECT_TRUE(hook.HasLoad());
}

TEST_F(CraneTest, TheHookBlockHoldsItsPlaceUnderAHangingBeamAndATapOfTheSlewMovesItALittle) {
    CargoComponent& beam = BeamHookedBeside();
    Axis("Extend", 1, 3);
    RunSeconds(2);
    ASSERT_GT(beam.GetTransform().Position().y, 1.0f) << "the beam hangs clear";
    const Transform& block = Hook().GetTransform();
    const Vector3 start = block.Position();
    // The block hangs from the boom, not from its load: the beam swinging under it does not drag it about, and a
    // one-frame tap of the slew turns the column by a hair, not by a stride.
    float longestStep = 0;
    Vector3 last = start;
    for (int frame = 0; frame < 90; ++frame) {
        mapper.SetVirtualAxis("Swing", frame == 30 ? 1.0f : 0.0f);
        RunFrames(1);
        longestStep = std::max(longestStep, Vector3::Distance(last, block.Position()));
        last = block.Position();
    }
    EXPECT_LT(longestStep, 0.02f);
    EXPECT_LT(Vector3::Distance(start, block.Position()), 0.05f);
    EXPECT_TRUE(Hook().HasLoad());
}

/// The boom left down on the load as the truck leaves work rests on it as it did: held stiffly there, it pushed the
/// truck up off its rear wheels as it braked from backing, and the truck rolled on.
TEST_F(CraneTest, TheBoomLeftDownOnTheLoadLetsTheTruckBrakeToAStandFromBacking) {
    ASSERT_NO_FATAL_FAILURE(LeaveWorkWithTheBoomDownOnTanks());
    Spawn("name: Yard\nBoxCollider: {size: [60, 1, 400], center: [0, -0.51, -150]}");
    Axis("Pedal", -1, 12);
    const float backing = crane->GetSpeedKmh();
    mapper.SetVirtualAxis("Pedal", 1);
    float lowest = 1;
    double braking = 0;
    while (std::abs(crane->GetSpeedKmh()) > 0.5f && braking < 4) {
        RunFrames(1);
        braking += Time::FixedDeltaTime();
        lowest = std::min(lowest, Vector3::Dot(crane->GetBodyTransform().Up(), Vector3::Up()));
    }
    mapper.SetVirtualAxis("Pedal", 0);
    EXPECT_LT(backing, -9.0f) << "it backed away at speed";
    EXPECT_LT(braking, 2.0) << "it braked to a stand";
    EXPECT_GT(lowest, 0.999f) << "its rear rose off the ground as it braked";
    GameFlags::SetInGame(false);
}

/// Saved with its boom let down on the load and loaded again, the truck backs and brakes as it did before the save:
/// the boom rests on the tank's lid as it did, rather than on the stiff hold that lifted the truck's rear as it braked.
TEST_F(CraneTest, ATruckSavedWithItsBoomDownOnTheLoadBacksAndBrakesAfterALoadAsBefore) {
    ASSERT_NO_FATAL_FAILURE(LeaveWorkWithTheBoomDownOnTanks());
    // Behind the ground's edge the yard falls away, so that the truck backs faster than its reverse gear takes it on
    // the flat.
    Spawn("name: Yard\nposition: [0, 0, -40]\nrotation: [-5, 0, 0]\n"
          "BoxCollider: {size: [60, 1, 400], center: [0, -0.5, -200]}");
    const Vector3 yardUp = Quaternion::Euler(-5, 0, 0) * Vector3::Up();
    MachineSaveState saved = SavedAndReadBack(*crane);

    struct Stop {
        float lowest = 1; // the body's up against the yard's, at its most tilted
        double seconds = 0;
        float metres = 0;
    };
    // Backed up to 15 km/h and braked to a stand.
    const auto backAndBrake = [this, yardUp](Machine& truck) {
        for (int i = 0; i < 1500 && truck.GetSpeedKmh() > -15.0f; ++i) {
            mapper.SetVirtualAxis("Pedal", -1);
            RunFrames(1);
        }
        EXPECT_LE(truck.GetSpeedKmh(), -15.0f) << "it backed away at speed";
        mapper.SetVirtualAxis("Pedal", 1);
        Stop stop;
        const Vector3 from = truck.GetPosition();
        while (std::abs(truck.GetSpeedKmh()) > 0.5f && stop.seconds < 4) {
            RunFrames(1);
            stop.seconds += Time::FixedDeltaTime();
            stop.lowest = std::min(stop.lowest, Vector3::Dot(truck.GetBodyTransform().Up(), yardUp));
        }
        mapper.SetVirtualAxis("Pedal", 0);
        stop.metres = Vector3::Distance(from, truck.GetPosition());
        return stop;
    };
    const Stop before = backAndBrake(*crane);
    EXPECT_GT(before.lowest, 0.999f);

    crane->Despawn();
    Destroy(crane->GetGameObject());
    cargo->ClearAll();
    RunFrames(2);
    // Where the fleet spawns a saved machine: at its saved pose, before it is set up.
    Machine& again = *Spawn("name: Crane Again\nprefab: machines/crane_truck\n").GetComponent<Machine>();
    again.GetTransform().SetPositionAndRotation(saved.position, saved.rotation);
    again.Setup(&saved);
    again.Activate();
    RunSeconds(2);
    ASSERT_EQ(again.GetState(), Machine::kDriving);
    ASSERT_EQ(again.GetComponentInChildren<CargoHolder>()->GetLoadedPieces().size(), 4u) << "the load came back";
    const Stop after = backAndBrake(again);
    EXPECT_GT(after.lowest, 0.999f) << "its rear rose off the ground as it braked";
    EXPECT_NEAR(after.seconds, before.seconds, 0.1) << "it took as long to stop";
    EXPECT_NEAR(after.metres, before.metres, 0.1f) << "and as far";
    GameFlags::SetInGame(false);
}

TEST_F(CraneTest, LoadedCargoStaysPutOnTheBedAtFullSpeedAndInCorners) {
    CargoHolder& bed = Bed();
    const SpawnResult bought = cargo->Trade().SpawnCargo("BrickPallet", 3, CargoDestination::IntoHolder, {}, &bed, {},
                                                         {}, Vector3(), Quaternion::Identity(), false);
    ASSERT_EQ(bought.spawned, 3);
    std::vector<Vector3> onBed;
    for (const Ref<CargoComponent>& piece : bed.GetLoadedPieces()) {
        onBed.push_back(bed.GetTransform().InverseTransformPoint(piece->GetTransform().Position()));
    }
    bed.ToggleActive(); // strapped down, as a player drives off
    // A long straight road: the truck runs up to its top speed on it.
    Spawn("name: Road\nBoxCollider: {size: [60, 1, 2000], center: [0, -0.51, 980]}");
    ASSERT_TRUE(crane->SetState(Machine::kDriving));
    RunSeconds(1);
    Axis("Pedal", 1, 30);
    const float speed = std::abs(crane->GetSpeedKmh());
    mapper.SetVirtualAxis("Pedal", 1);
    const Vector3 heading = crane->GetBodyTransform().Forward();
    Axis("Steer", 1, 2);
    const float cornered = Vector3::Angle(heading, crane->GetBodyTransform().Forward());
    Axis("Steer", -1, 2);
    mapper.SetVirtualAxis("Pedal", 0);
    RunSeconds(2);
    EXPECT_GT(speed, 20.0f) << "at its top speed with 4 t on the bed";
    EXPECT_GT(cornered, 20.0f) << "a corner at that speed";
    EXPECT_GT(crane->GetPosition().z, 200.0f) << "it drove down the road";
    EXPECT_GT(crane->GetPosition().y, -0.5f) << "and stayed on it";
    ASSERT_EQ(bed.GetLoadedPieces().size(), onBed.size());
    for (std::size_t i = 0; i < onBed.size(); ++i) {
        const CargoComponent& piece = *bed.GetLoadedPieces()[i];
        EXPECT_TRUE(piece.IsLoaded());
        EXPECT_LT(
            Vector3::Distance(bed.GetTransform().InverseTransformPoint(piece.GetTransform().Position()), onBed[i]),
            0.02f)
            << "piece " << i << " moved on the bed";
    }
    EXPECT_EQ(cargo->PieceCount(), onBed.size());
}

class TruckDeckTest : public ContentMachineTest {};

// The chassis box ends at the deck and the cab reaches down to it, so nothing of the body stands over the bed's cells.
TEST_F(TruckDeckTest, APieceLetGoOnABedStandsOnTheDeck) {
    for (const std::string_view prefab : {"machines/crane_truck", "machines/flatbed_truck"}) {
        Machine& truck = SpawnOnGround("Truck", prefab, 80);
        // A pallet let go over the empty bed's second row, as a hook lets go of one that the bed does not take.
        CargoHolder& bed = *truck.GetComponentInChildren<CargoHolder>();
        const std::string id =
            cargo->CreateInstance("BrickPallet", {}, {}, {}, bed.GetTransform().TransformPoint({0.6f, 0.5f, -1.95f}),
                                  Quaternion::Identity(), 0.0f);
        CargoComponent& pallet = *cargo->SpawnObject(*cargo->FindPiece(id), true);
        RunSeconds(2);
        const Vector3 onBed = bed.GetTransform().InverseTransformPoint(pallet.GetTransform().Position());
        EXPECT_NEAR(onBed.y, 0.0f, 0.05f) << prefab << ": it floats over the deck or sinks into it";
        EXPECT_NEAR(onBed.z, -1.95f, 0.3f) << prefab;
        cargo->DestroyPiece(id);
        truck.Despawn();
        Destroy(truck.GetGameObject());
        RunFrames(2);
    }
}

// Loaded from the pieces' menu, pieces join the truck's body where they stand. One stacked into the crane's boom at
// rest over the bed would be pushed apart from it by the solver, and the two would shove the whole truck along the
// ground.
TEST_F(TruckDeckTest, EverythingNearIsLoadedWhereNothingOfTheTruckReachesAndTheTruckStaysPut) {
    struct Case {
        std::string_view prefab;
        int pallets;
        std::size_t loaded;
    };
    // The crane truck's bed takes its eight cells on the deck and, in the last row where the boom at rest does not
    // reach, two on top of them; the flatbed's stacks two.
    for (const Case& c : {Case{"machines/crane_truck", 12, 10}, Case{"machines/flatbed_truck", 10, 10}}) {
        Machine& truck = SpawnOnGround("Truck", c.prefab, 80);
        CargoHolder& bed = *truck.GetComponentInChildren<CargoHolder>();
        std::vector<std::string> ids;
        for (int i = 0; i < c.pallets; ++i) {
            const Vector3 at = truck.GetTransform().TransformPoint(
                {3.5f + 1.5f * static_cast<float>(i % 4), 0.2f, -3.0f + 1.5f * static_cast<float>(i / 4)});
            ids.push_back(cargo->CreateInstance("BrickPallet", {}, {}, {}, at, Quaternion::Identity(), 0.0f));
            cargo->SpawnObject(*cargo->FindPiece(ids.back()), true);
        }
        RunSeconds(1);
        const Rigidbody& body = *truck.mainPart->GetComponent<Rigidbody>();
        const Vector3 before = body.Position();
        CargoComponent::LoadAllNear(bed, before);
        EXPECT_EQ(bed.GetLoadedPieces().size(), c.loaded) << c.prefab;
        // Every row lies on the deck: nothing that the bed takes hangs over the tail.
        Vector3 size;
        Vector3 centre;
        truck.GetLocalBounds(false, false, size, centre);
        const Transform& frame = truck.mainPart->GetTransform();
        for (const Ref<CargoComponent>& piece : bed.GetLoadedPieces()) {
            const Transform& at = piece->GetTransform();
            const float reach = std::abs(frame.InverseTransformDirection(at.Forward()).z) * piece->size.z * 0.5f +
                                std::abs(frame.InverseTransformDirection(at.Right()).z) * piece->size.x * 0.5f;
            EXPECT_GE(frame.InverseTransformPoint(at.Position()).z - reach, centre.z - size.z * 0.5f - 0.01f)
                << c.prefab << ": over the tail";
        }
        float fastest = 0;
        for (int frame = 0; frame < 90; ++frame) {
            RunFrames(1);
            fastest = std::max(fastest, std::abs(truck.GetSpeedKmh()));
        }
        EXPECT_LT(fastest, 1.0f) << c.prefab << ": the loaded truck was shoved along";
        EXPECT_LT((body.Position() - before).Magnitude(), 0.05f) << c.prefab;
        for (const std::string& id : ids) {
            cargo->DestroyPiece(id);
        }
        truck.Despawn();
        Destroy(truck.GetGameObject());
        RunFrames(2);
    }
}

TEST_F(CraneTest, TheHookHandsItsLoadToTheBedAndTakesItBackFromThere) {
    CraneHook& hook = Hook();
    CargoHolder& bed = Bed();
    CargoComponent& pallet = Pallet(hook.GetTransform().Position() + Vector3(0, 0.5f, 0));
    HookPiece(pallet);
    // Over the bed, its trigger offers the hanging piece: the key hands it over without the resting test.
    bed.OnTriggerEnter(*pallet.GetContextColliders().front());
    ASSERT_EQ(pallet.receiverCandidate.Get(), static_cast<ICargoReceiver*>(&bed));
    PressAction();
    EXPECT_FALSE(hook.HasLoad());
    EXPECT_EQ(pallet.receiver.Get(), static_cast<ICargoReceiver*>(&bed));
    EXPECT_TRUE(pallet.IsLoaded());
    ASSERT_EQ(bed.GetLoadedPieces().size(), 1u);

    // Offered from the bed (the hook's reach takes it as it stands there), the key takes it off again.
    RunFrames(2);
    if (hook.GetCandidate() != Ref<CargoComponent>(pallet)) {
        ASSERT_TRUE(hook.SetCandidate(pallet));
    }
    PressAction();
    EXPECT_EQ(hook.GetAttachedLoad(), Ref<CargoComponent>(pallet));
    EXPECT_TRUE(bed.GetLoadedPieces().empty());
    EXPECT_EQ(pallet.GetPhysicsState(), CargoComponent::PhysicsState::Dynamic);
}

TEST_F(CraneTest, OffersTheHookRefuses) {
    CraneHook& hook = Hook();
    CargoComponent& first = Pallet({10, 0, 10});
    CargoComponent& second = Pallet({14, 0, 10});
    // A piece offered to another receiver is not offered here.
    second.receiverCandidate = &Bed();
    EXPECT_FALSE(hook.SetCandidate(second));
    second.receiverCandidate = nullptr;
    // A kind the hook does not take.
    hook.acceptedKinds = 2;
    EXPECT_FALSE(hook.SetCandidate(first));
    hook.acceptedKinds = 1;
    EXPECT_TRUE(hook.SetCandidate(first));
    EXPECT_TRUE(hud->attachShown);
    EXPECT_EQ(hud->attachKind, CraneHook::kHookHudAction);
    EXPECT_FALSE(hook.SetCandidate(second)) << "one offer at a time";
    EXPECT_FALSE(hook.ClearCandidate(second));
    EXPECT_TRUE(hook.ClearCandidate(first));
    EXPECT_FALSE(hud->attachShown);
    EXPECT_FALSE(first.receiverCandidate);
}

TEST_F(CraneTest, ACraneThatGoesLetsItsLoadDownAndAForcedRemovalSkipsTheRestingTest) {
    CraneHook& hook = Hook();
    CargoComponent& pallet = Pallet(hook.GetTransform().Position() + Vector3(0, 0.5f, 0));
    HookPiece(pallet);
    Axis("Extend", 1, 2);
    hook.Remove(pallet);
    EXPECT_FALSE(hook.HasLoad());
    EXPECT_FALSE(pallet.IsHooked());

    // Leaving the crane for another machine keeps the load on the hook, its rope drawn, and the HUD's controls go.
    HookPiece(pallet);
    crane->Deactivate();
    RunFrames(2);
    EXPECT_TRUE(hook.HasLoad());
    EXPECT_TRUE(hook.IsRopeVisible());
    EXPECT_FALSE(hud->attachShown);
    EXPECT_FALSE(hud->turnShown);
    crane->Activate(); // back in the state it was left in
    RunFrames(2);
    EXPECT_TRUE(hud->attachShown);
    EXPECT_TRUE(hud->attachHolding);

    crane->Despawn();
    RunFrames(2);
    EXPECT_FALSE(pallet.IsHooked());
    EXPECT_FALSE(pallet.receiver);
    EXPECT_EQ(pallet.GetPhysicsState(), CargoComponent::PhysicsState::Dynamic);
    EXPECT_EQ(cargo->PieceCount(), 1u);
}

/// A crane moved away whole, as Travel moves it, takes its hanging load along where it hangs, and the truck stays on
/// the ground; a move that puts its parts back to rest lets the load down where it hung first. Left on its rope behind,
/// the load would be pulled across the distance in one step and fling the truck.
TEST_F(CraneTest, ACraneMovedAwayTakesItsHangingLoadAlongAndOneThatResetsLetsItDownFirst) {
    CraneHook& hook = Hook();
    CargoComponent& pallet = LiftedPallet();
    const Transform& body = crane->GetBodyTransform();
    const Vector3 hung = hook.GetTransform().InverseTransformPoint(pallet.GetTransform().Position());
    const Vector3 from = body.Position();
    const Vector3 to = from + Vector3(30, 0, -20);

    crane->Teleport(Machine::kExactPosition, Machine::kMove, to, body.Rotation());
    RunSeconds(3);
    EXPECT_TRUE(hook.HasLoad());
    EXPECT_LT(Vector3::Distance(hook.GetTransform().InverseTransformPoint(pallet.GetTransform().Position()), hung),
              0.5f);
    EXPECT_LT(Vector3::Distance(body.Position(), to), 0.5f) << "the truck stands where it was put";

    const Vector3 left = pallet.GetTransform().Position();
    crane->Teleport(Machine::kExactPosition | Machine::kReset, Machine::kMove, from, body.Rotation());
    RunSeconds(3);
    EXPECT_FALSE(hook.HasLoad());
    EXPECT_FALSE(pallet.IsHooked());
    const Vector3 landed = pallet.GetTransform().Position();
    EXPECT_LT(Vector3::Distance({landed.x, 0, landed.z}, {left.x, 0, left.z}), 1.0f) << "let down where it hung";
    EXPECT_LT(Vector3::Distance(body.Position(), from), 0.5f);
}

TEST_F(CraneTest, AHookedTankWorksAsAPartOfTheCraneUntilItIsLetGo) {
    CraneHook& hook = Hook();
    const std::string id =
        cargo->CreateInstance("TankPallet", {}, {}, {}, hook.GetTransform().Position(), Quaternion::Identity(), 0.5f);
    CargoComponent& tank = *cargo->SpawnObject(*cargo->FindPiece(id), true);
    ASSERT_TRUE(tank.HasMaterial() && tank.HasAttachmentPart());
    const Ref<MachineComponent> part(tank.GetMaterialContainer().Get());
    const Ref<MachineComponent> tap(tank.GetAttachmentPart().Get());
    const auto inCrane = [&](const Ref<MachineComponent>& piece) {
        return std::ranges::find(crane->GetParts(), piece) != crane->GetParts().end();
    };
    // The tank is a light body of its own, carried with the frame until the hook pins it to the frame.
    const Ref<Rigidbody> tankBody = part->GetComponent<Rigidbody>();
    ASSERT_TRUE(tankBody);
    EXPECT_TRUE(tankBody->IsKinematic());
    const Vector3 seat = tank.GetTransform().InverseTransformPoint(part->GetTransform().Position());
    HookPiece(tank);
    ASSERT_EQ(hook.GetAdoptedParts().size(), 2u) << "the tank and its tap";
    RunFrames(2);
    EXPECT_TRUE(inCrane(part) && inCrane(tap));
    EXPECT_EQ(&part->GetMachine(), crane);
    const Ref<FixedJoint> pin = part->GetComponent<FixedJoint>();
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->ConnectedBody(), tank.GetRigidbody());
    EXPECT_FALSE(tankBody->IsKinematic()) << "it swings with the load";
    // Hanging and swaying on the hook, it stays in its seat on the frame.
    RunSeconds(2.0);
    const Vector3 swung = tank.GetTransform().InverseTransformPoint(part->GetTransform().Position());
    EXPECT_LT(Vector3::Distance(swung, seat), 0.01f);

    hook.Remove(tank);
    EXPECT_TRUE(hook.GetAdoptedParts().empty());
    RunFrames(2);
    EXPECT_FALSE(inCrane(part) || inCrane(tap)) << "handed back with the piece";
    EXPECT_FALSE(part->IsInitialized());
    EXPECT_FLOAT_EQ(tank.GetMaterialAmount(), 0.5f) << "its content stays in it";
    EXPECT_FALSE(part->GetComponent<FixedJoint>()) << "let go, the pin goes";
    EXPECT_TRUE(tankBody->IsKinematic());
}

/// A tank pallet set down by the truck stands still: the tank's own body sits clear of its frame and never pushes it.
TEST_F(CraneTest, ATankPalletStandingOnTheGroundIsNotPushedByItsOwnTank) {
    const std::string id = cargo->CreateInstance("TankPallet", {}, {}, {}, {8, 0, 0}, Quaternion::Identity(), 1.0f);
    CargoComponent& tank = *cargo->SpawnObject(*cargo->FindPiece(id), true);
    RunSeconds(1.0);
    const Vector3 settled = tank.GetTransform().Position();
    RunSeconds(3.0);
    EXPECT_LT(Vector3::Distance(tank.GetTransform().Position(), settled), 0.005f);
    EXPECT_LT(tank.GetRigidbody()->Velocity().Magnitude(), 0.01f);
    EXPECT_NEAR(settled.y, 0.0f, 0.03f) << "on its foot, not lifted by its tank";
}

TEST_F(CraneTest, AHookedTanksStreamRunsWhileItsTapPoursAndFadesAwayWhenItShuts) {
    CraneHook& hook = Hook();
    const Vector3 at = hook.GetTransform().Position();
    const std::string id = cargo->CreateInstance("TankPallet", {}, {}, {}, at, Quaternion::Identity(), 1.0f);
    CargoComponent& tank = *cargo->SpawnObject(*cargo->FindPiece(id), true);
    HookPiece(tank);
    // A filler right under the tap, so that the tap may pour here.
    GameObject& filler = GameObject::Create("Filler");
    filler.GetTransform().SetPosition({at.x, 0.1f, at.z});
    filler.AddComponent<BoxCollider>().SetSize({6, 0.2f, 6});
    FillContainer& fillerTank = filler.AddComponent<FillContainer>();
    fillerTank.baseCapacity = 50;
    fillerTank.Setup();
    MaterialDump& tap = *tank.GetAttachmentPart();
    ASSERT_TRUE(tap.stream);
    PourEffect& stream = *tap.stream;
    RunSeconds(1);
    EXPECT_FALSE(stream.IsActive()) << "shut, the tap shows no stream";

    tap.Toggle();
    ASSERT_TRUE(tap.IsActive());
    RunSeconds(1);
    EXPECT_TRUE(stream.IsActive() && !stream.IsStopping() && stream.FadeIn() > 0) << "fading in while the tap pours";

    tap.Toggle();
    RunSeconds(0.7);
    EXPECT_TRUE(stream.IsStopping()) << "shut, the stream fades";
    RunSeconds(2);
    EXPECT_FALSE(stream.IsActive()) << "and is gone";

    // Open again, the tap runs until the tank is dry and shuts itself; the stream goes with it.
    tap.Toggle();
    for (int second = 0; second < 20 && tap.IsActive(); ++second) {
        RunSeconds(1);
        EXPECT_TRUE(stream.IsActive() || !tap.IsActive());
    }
    ASSERT_FALSE(tap.IsActive());
    EXPECT_NEAR(tank.GetMaterialAmount(), 0.0f, 1e-3f);
    EXPECT_GT(fillerTank.GetAmount(), 0.5) << "run into the filler";
    RunSeconds(2.5);
    EXPECT_FALSE(stream.IsActive()) << "the stream stops with the emptied tap";
}

TEST_F(CraneTest, SwitchingToAnotherMachineAndBackKeepsTheLoadOnTheHookOnceAndOnlyOnce) {
    CraneHook& hook = Hook();
    CargoComponent& pallet = LiftedPallet();
    const float hanging = pallet.GetTransform().Position().y;
    ASSERT_GT(hanging, 0.3f);

    // The player takes another truck and drives it off while the crane stands with its load in the air.
    Machine& other = SpawnMachine("name: Other Truck\nprefab: machines/flatbed_truck\nposition: [20, 0, 0]\n");
    crane->Deactivate();
    fleet->current = other;
    other.Activate();
    other.SetState(Machine::kDriving);
    Axis("Pedal", 1, 4);
    RunSeconds(4);
    EXPECT_EQ(hook.GetAttachedLoad(), Ref<CargoComponent>(pallet));
    EXPECT_TRUE(pallet.IsHooked());
    EXPECT_TRUE(hook.GetJoint());
    EXPECT_NEAR(pallet.GetTransform().Position().y, hanging, 0.1f) << "it still hangs on the rope";
    // A save taken meanwhile holds the piece once: on the hook, not also among the loose pieces.
    hook.WriteSaveState();
    const auto* saved = dynamic_cast<const CraneHookRecord*>(hook.saveState.get());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->hasLoad);
    EXPECT_EQ(saved->cargoId, pallet.GetId());
    EXPECT_TRUE(cargo->BuildSaveList().empty());
    EXPECT_EQ(cargo->PieceCount(), 1u);

    // Back in the crane, the hook holds the same piece, and the key lets it down where it rests.
    other.Deactivate();
    fleet->current = *crane;
    crane->Activate();
    RunFrames(2);
    EXPECT_EQ(crane->GetState(), Machine::kWorking);
    EXPECT_TRUE(hud->attachShown);
    EXPECT_EQ(hook.GetAttachedLoad(), Ref<CargoComponent>(pallet));
    Axis("Extend", -1, 3);
    RunSeconds(1);
    PressAction();
    EXPECT_FALSE(hook.HasLoad());
    EXPECT_FALSE(pallet.IsHooked());
    EXPECT_EQ(cargo->PieceCount(), 1u);
    EXPECT_EQ(cargo->BuildSaveList().size(), 1u);
}

TEST_F(CraneTest, ARackOnTheBedComesBackFromASaveWithItsPiecesAndNoneTwice) {
    CargoHolder& bed = Bed();
    ASSERT_EQ(cargo->Trade()
                  .SpawnCargo("CargoRack", 1, CargoDestination::IntoHolder, {}, &bed, {}, {}, Vector3(),
                              Quaternion::Identity(), false)
                  .spawned,
              1);
    ASSERT_EQ(bed.GetLoadedPieces().size(), 1u);
    const Ref<CargoComponent> rackPiece = bed.GetLoadedPieces().front();
    const Ref<CargoSlotRack> rack = rackPiece->GetOwnRack();
    ASSERT_TRUE(rack);
    std::vector<std::string> childIds;
    for (int i = 0; i < 2; ++i) {
        CargoComponent& pallet = Pallet({10.0f + 2.0f * static_cast<float>(i), 0, 10});
        ASSERT_TRUE(rack->CanAccept(pallet));
        rack->Place(pallet);
        childIds.push_back(pallet.GetId());
    }
    rack->ToggleActive();
    bed.ToggleActive();
    const std::string rackId = rackPiece->GetId();
    EXPECT_TRUE(cargo->BuildSaveList().empty()) << "the bed saves the rack, and the rack its pieces";

    // Saved with the truck, through the record's bytes, and the truck and its cargo gone from the world.
    bed.WriteSaveState();
    const Bytes bytes = BytesOf(*dynamic_cast<const CargoHolderRecord*>(bed.saveState.get()));
    crane->Despawn();
    Destroy(crane->GetGameObject());
    cargo->ClearAll();
    RunFrames(2);
    ASSERT_EQ(cargo->PieceCount(), 0u);

    Machine& again = SpawnMachine("name: Crane Again\nprefab: machines/crane_truck\n");
    CargoHolder& restored = *again.GetComponentInChildren<CargoHolder>();
    restored.saveState = std::make_shared<CargoHolderRecord>(ReadBack<CargoHolderRecord>(bytes));
    restored.ReadSaveState();
    RunFrames(2);
    ASSERT_EQ(restored.GetLoadedPieces().size(), 1u);
    const Ref<CargoComponent> rackAgain = restored.GetLoadedPieces().front();
    EXPECT_EQ(rackAgain->GetId(), rackId);
    EXPECT_TRUE(restored.IsActive());
    const Ref<CargoSlotRack> racked = rackAgain->GetOwnRack();
    ASSERT_TRUE(racked);
    EXPECT_TRUE(racked->IsActive());
    ASSERT_EQ(racked->GetPieces().size(), 2u);
    for (std::size_t i = 0; i < childIds.size(); ++i) {
        const Ref<CargoComponent> child = racked->GetPieces()[i];
        EXPECT_EQ(child->GetId(), childIds[i]);
        EXPECT_EQ(child->receiver.Get(), static_cast<ICargoReceiver*>(racked.Get()));
        EXPECT_TRUE(child->IsSecured());
    }
    EXPECT_EQ(cargo->PieceCount(), 3u) << "the rack and its two pallets, each once";
    EXPECT_TRUE(cargo->BuildSaveList().empty());

    // The truck goes from the world with its load on it, the pieces still known to the cargo, and comes back from
    // the same record: the rack and its pallets get their objects again, and none is there twice.
    again.Despawn();
    Destroy(again.GetGameObject());
    RunFrames(2);
    Machine& third = SpawnMachine("name: Crane Third\nprefab: machines/crane_truck\n");
    CargoHolder& back = *third.GetComponentInChildren<CargoHolder>();
    back.saveState = std::make_shared<CargoHolderRecord>(ReadBack<CargoHolderRecord>(bytes));
    back.ReadSaveState();
    RunFrames(2);
    ASSERT_EQ(back.GetLoadedPieces().size(), 1u);
    ASSERT_TRUE(back.GetLoadedPieces().front()->GetOwnRack());
    EXPECT_EQ(back.GetLoadedPieces().front()->GetOwnRack()->GetPieces().size(), 2u);
    EXPECT_EQ(cargo->PieceCount(), 3u);
}

TEST_F(CraneTest, AHookedPieceThatIsScrappedLeavesTheHookEmpty) {
    CraneHook& hook = Hook();
    CargoComponent& pallet = Pallet(hook.GetTransform().Position() + Vector3(0, 0.5f, 0));
    HookPiece(pallet);
    Axis("Extend", 1, 1);
    pallet.DestroyAction();
    RunFrames(2);
    EXPECT_FALSE(hook.HasLoad());
    EXPECT_FALSE(hook.GetAttachedLoad());
    EXPECT_FALSE(hook.GetJoint());
    EXPECT_EQ(cargo->PieceCount(), 0u);
    RunSeconds(1); // nothing of the piece is left to draw or to turn
}

TEST_F(CraneTest, AHookedPieceThatIsStoredOrClearedAwayLeavesTheHookEmptyAndIsCountedOnce) {
    struct Case {
        const char* what;
        bool missionPiece;
        void (*act)(CargoManager&, CargoComponent&);
        std::size_t piecesLeft;
        std::int32_t stored;
    };
    const Case cases[] = {
        {"put in the store from its menu", false, [](CargoManager&, CargoComponent& piece) { piece.StoreAction(); }, 0,
         1},
        {"cleared away with its mission", true,
         [](CargoManager& manager, CargoComponent&) { manager.DestroyPiecesByTag("Harbour"); }, 0, 0},
        // The store takes only loose pieces: the hooked one is let go and stays in the world.
        {"all of its type stored", false,
         [](CargoManager& manager, CargoComponent&) { EXPECT_EQ(manager.Trade().StoreAllOfName("BrickPallet"), 0); }, 1,
         0},
    };
    CraneHook& hook = Hook();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CargoComponent& pallet = Pallet(hook.GetTransform().Position() + Vector3(0, 0.5f, 0));
        const std::string id = pallet.GetId();
        if (c.missionPiece) {
            cargo->FindPiece(id)->record.BindToMission("Harbour", "step-1");
        }
        HookPiece(pallet);
        Axis("Extend", 1, 0.5);
        c.act(*cargo, pallet);
        RunFrames(2);
        EXPECT_FALSE(hook.HasLoad());
        EXPECT_FALSE(hook.GetJoint());
        EXPECT_FALSE(hook.IsRopeVisible());
        EXPECT_FALSE(hud->turnShown);
        EXPECT_EQ(cargo->PieceCount(), c.piecesLeft);
        EXPECT_EQ(cargo->CountCargo("BrickPallet", true), c.stored);
        if (const Ref<CargoInstance> left = cargo->FindPiece(id)) {
            EXPECT_TRUE(left->component->IsFree());
            EXPECT_EQ(left->component->GetPhysicsState(), CargoComponent::PhysicsState::Dynamic);
            cargo->DestroyPiece(id);
        }
        if (c.stored > 0) {
            cargo->Trade().SellFromStore("BrickPallet", c.stored);
        }
        Axis("Extend", -1, 0.5);
        RunSeconds(0.5); // nothing of the piece is left to draw or to turn
    }
}

/// Keeps what the hook says on its channel.
struct HookListener : Trackable {
    std::vector<HookLoadChangedArgs> heard;
    void Hear(const HookLoadChangedArgs& args) { heard.push_back(args); }
};

TEST_F(CraneTest, TheHookTellsAMissionGoalWhatHangsOnItAndSaysSoOnTheHookChannel) {
    HookListener listener;
    EventChannelRegistry::HookLoadChanged += {&listener, &HookListener::Hear};
    const std::vector<HookLoadChangedArgs>& heard = listener.heard;
    // A goal that starts asks every hook part of the machine, as it finds them.
    const std::vector<Ref<ILoadHook>> hooks = crane->GetGameObject().GetComponentsInChildren<ILoadHook>();
    ASSERT_EQ(hooks.size(), 1u);
    const ILoadHook& asked = *hooks.front();
    EXPECT_FALSE(asked.HasAttachedLoad());
    EXPECT_EQ(asked.GetAttachedLoadName(), "");

    CargoComponent& pallet = Pallet(Hook().GetTransform().Position() + Vector3(0, 0.5f, 0));
    HookPiece(pallet);
    EXPECT_TRUE(asked.HasAttachedLoad());
    EXPECT_EQ(asked.GetAttachedLoadName(), "BrickPallet") << "the cargo type, not the piece";
    Hook().Remove(pallet);
    EXPECT_FALSE(asked.HasAttachedLoad());
    EXPECT_EQ(asked.GetAttachedLoadName(), "");
    EventChannelRegistry::HookLoadChanged -= {&listener, &HookListener::Hear};

    // The channel names the piece and, as its kind, the cargo type.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].hooked);
    EXPECT_FALSE(heard[1].hooked);
    for (const HookLoadChangedArgs& args : heard) {
        EXPECT_EQ(args.loadName, pallet.GetId());
        EXPECT_EQ(args.loadKind, "BrickPallet");
    }
}

TEST_F(CraneTest, AHookedLoadComesBackOnTheHookAtItsHeightAfterASave) {
    CargoComponent& pallet = Pallet(Hook().GetTransform().Position() + Vector3(0, 0.5f, 0));
    cargo->FindPiece(pallet.GetId())->record.BindToMission("Harbour", "step-1");
    HookPiece(pallet);
    Axis("Extend", -1, 1);
    const std::string id = pallet.GetId();
    const Vector3 blockAt = Winch().GetTransform().LocalPosition();
    Hook().WriteSaveState();
    Winch().WriteSaveState();
    const std::shared_ptr<GameStateRecord> hookState = Hook().saveState;
    const std::shared_ptr<GameStateRecord> winchState = Winch().saveState;
    EXPECT_TRUE(cargo->BuildSaveList().empty()) << "the hook saves its own load";

    crane->Despawn();
    Destroy(crane->GetGameObject());
    cargo->ClearAll();
    RunFrames(2);
    Machine& again = SpawnMachine("name: Crane Again\nprefab: machines/crane_truck\n");
    auto& winch = PartOf<HookWinch>(again, kBlock);
    auto& hook = PartOf<CraneHook>(again, kBlock);
    winch.saveState = winchState;
    winch.ReadSaveState();
    hook.saveState = hookState;
    hook.ReadSaveState();
    EXPECT_NEAR(winch.GetTransform().LocalPosition().y, blockAt.y, 1e-4f);
    ASSERT_TRUE(hook.GetAttachedLoad());
    EXPECT_EQ(hook.GetAttachedLoad()->GetId(), id);
    EXPECT_TRUE(hook.GetAttachedLoad()->IsHooked());
    EXPECT_TRUE(hook.GetJoint());
    EXPECT_EQ(cargo->PieceCount(), 1u) << "one piece, not two";
    EXPECT_EQ(cargo->GetPiecesByTag("Harbour").size(), 1u) << "still the mission's";
}

TEST_F(CraneTest, TheWorkSwitchPutsTheTruckOnItsOutriggersAndLiftsThemAgain) {
    GameFlags::SetInGame(true); // standing on them, it starts to work by itself
    ASSERT_TRUE(crane->SetState(Machine::kDriving));
    EXPECT_FALSE(crane->CycleState()) << "not before it stands on its outriggers";
    RunSeconds(1);
    EXPECT_TRUE(crane->ToggleWorkMode());
    RunSeconds(4);
    EXPECT_TRUE(crane->IsSupportDeployed());
    EXPECT_EQ(crane->GetState(), Machine::kWorking);
    EXPECT_GT(PartOf<JointedMachinePart>(*crane, "Body/Left Outrigger").GetPosition(), 0.2f);

    EXPECT_TRUE(crane->ToggleWorkMode());
    RunSeconds(4);
    EXPECT_EQ(crane->GetState(), Machine::kDriving);
    EXPECT_FALSE(crane->IsSupportDeployed());
    EXPECT_LT(PartOf<JointedMachinePart>(*crane, "Body/Left Outrigger").GetPosition(), 0.05f);
}

/// Held down on its own load while the truck stands on its outriggers, the boom stops on the load as on anything else
/// and lies still on it; the truck stays on its wheels as the legs come up, and drives off with the load.
TEST_F(CraneTest, TheBoomHeldDownOnTheLoadLiesStillOnItAndTheTruckDrivesOffOnItsWheels) {
    // Two rows of two, which the boom clears, and one behind under the boom's lowest.
    ASSERT_NO_FATAL_FAILURE(LetTheBoomDownOnALoad("BrickPallet", 5));
    const Rigidbody& boom =
        *PartOf<JointedMachinePart>(*crane, "Body/Crane/Boom").GetGameObject().GetComponent<Rigidbody>();
    float fastest = 0;
    mapper.SetVirtualAxis("Boom", -1);
    for (int i = 0; i < 90; ++i) {
        RunFrames(1);
        fastest = std::max(fastest, boom.Velocity().Magnitude());
    }
    mapper.SetVirtualAxis("Boom", 0);
    EXPECT_LT(fastest, 0.05f) << "the boom held down on the load is knocked about on its hinge";
    // Held down on the load, the boom can only come up again: the notice does not send it round as for the cab.
    const std::string down = Localization::GetText(text::kPartDownOnOwnBody);
    EXPECT_GE(std::count(hud->toasts.begin(), hud->toasts.end(), down), 1);
    EXPECT_EQ(std::count(hud->toasts.begin(), hud->toasts.end(), Localization::GetText(text::kPartAgainstOwnBody)), 0);

    ASSERT_TRUE(crane->ToggleWorkMode());
    float lowest = 1;
    for (int i = 0; i < 8; ++i) {
        RunSeconds(0.5);
        lowest = std::min(lowest, Vector3::Dot(crane->GetBodyTransform().Up(), Vector3::Up()));
    }
    ASSERT_EQ(crane->GetState(), Machine::kDriving);
    const Vector3 stood = crane->GetPosition();
    mapper.SetVirtualAxis("Pedal", 1);
    for (int i = 0; i < 8; ++i) {
        RunSeconds(0.5);
        lowest = std::min(lowest, Vector3::Dot(crane->GetBodyTransform().Up(), Vector3::Up()));
    }
    mapper.SetVirtualAxis("Pedal", 0);
    EXPECT_GT(lowest, 0.98f) << "the truck tips as its legs let go or as it drives off";
    EXPECT_GT(Vector3::Distance(crane->GetPosition(), stood), 3.0f) << "it drove off";
    EXPECT_EQ(Bed().GetLoadedPieces().size(), 5u);
    GameFlags::SetInGame(false);
}

TEST(CraneHookMarkerTest, TheEmptyHooksMarkerSnapsToEighthsOfATurnTiesToEven) {
    const std::pair<float, float> cases[] = {{22.5f, 0}, {67.5f, 90}, {112.5f, 90}, {10, 0}, {30, 45}, {350, 360}};
    for (const auto& [yaw, snapped] : cases) {
        EXPECT_EQ(CraneHook::SnapMarkerYaw(yaw), snapped) << yaw;
    }
}

TEST_F(CraneTest, AMissionPieceThatHasLainLongEnoughToSleepRisesWhenTheWinchWinds) {
    const Vector3 under = SwingHookOut();
    // Spawned as a job spawns its pieces: bound to the mission, shown near the machine, and left lying until it
    // sleeps, as a bundle does while the crane is driven up and set on its outriggers.
    cargo->referenceTransform = crane->GetTransform();
    GameFlags::SetInGame(true);
    const std::string id = cargo->SpawnMarkedPiece("PipeBundle", "pipes_1", "Pipes", "crane_lift",
                                                   {under.x, 0, under.z}, Quaternion::Identity(), 0.0f);
    const Ref<CargoInstance> instance = cargo->FindPiece(id);
    ASSERT_TRUE(instance && instance->component);
    CargoComponent& pipes = *instance->component;
    RunSeconds(4);
    ASSERT_TRUE(pipes.GetRigidbody());
    ASSERT_TRUE(pipes.GetRigidbody()->IsSleeping());

    LowerUntilOffered(pipes);
    HookPiece(pipes);
    RunSeconds(3); // the slings on, and a look round before the winch
    const float lying = pipes.GetTransform().Position().y;
    Axis("Extend", 1, 3);
    EXPECT_GT(pipes.GetTransform().Position().y, lying + 1.0f) << "the bundle leaves the ground with the hook";

    // Left hanging still, it may sleep again; the hook slewing round takes it along.
    RunSeconds(4);
    const Vector3 hanging = pipes.GetTransform().Position();
    Axis("Swing", -1, 2);
    RunSeconds(1);
    const Vector3 swung = pipes.GetTransform().Position();
    EXPECT_GT(Vector3::Distance({hanging.x, 0, hanging.z}, {swung.x, 0, swung.z}), 1.0f);
    EXPECT_GT(swung.y, lying + 1.0f);
    GameFlags::SetInGame(false);
}

TEST_F(CraneTest, ABundleTakenFromBesideHangsOnShortSlingsAndTheWinchLiftsItClear) {
    const Vector3 under = SwingHookOut();
    // The bundle lies a metre off the hook's line, as a hand that lets the hook down beside it leaves it.
    const Vector3 side = crane->GetTransform().TransformDirection(Vector3::Forward());
    const std::string id = cargo->CreateInstance("PipeBundle", {}, {}, {}, Vector3(under.x, 0, under.z) + side * 1.0f,
                                                 Quaternion::Identity(), 0.0f);
    CargoComponent& pipes = *cargo->SpawnObject(*cargo->FindPiece(id), true);
    RunSeconds(1);
    for (int i = 0; i < 300 && Hook().GetCandidate() != Ref<CargoComponent>(pipes); ++i) {
        mapper.SetVirtualAxis("Extend", -1);
        RunFrames(1);
    }
    mapper.SetVirtualAxis("Extend", 0);
    Axis("Extend", -1, 1); // on down to the ground beside it
    HookPiece(pipes);
    const float half = pipes.markerOffset.y;
    EXPECT_LE(Hook().GetJoint()->linearLimit.limit, 2 * half + CraneHook::kSlingSlack + 1e-4f);
    const float lying = pipes.GetTransform().Position().y;
    Axis("Extend", 1, 4);
    RunSeconds(1);
    EXPECT_GT(pipes.GetTransform().Position().y, lying + 0.5f) << "wound up, the bundle leaves the ground";
}

TEST_F(CraneTest, TheHookLetDownAnywhereOverABundleOrJustBesideItIsOfferedIt) {
    // The hook's reach is a ball under its bow: a bundle is offered wherever the hook comes down over it, its ends and
    // edges too, and a little way past them, but not from a bundle that lies a metre and more away.
    struct Case {
        float along;  // from the bundle's middle along its 2.4 m length
        float across; // and across its 1.1 m width
        bool offered;
    };
    SwingHookOut();
    for (const Case c :
         {Case{0, 0, true}, Case{1.0f, 0, true}, Case{-1.1f, 0, true}, Case{0, 0.5f, true}, Case{1.0f, -0.5f, true},
          Case{1.5f, 0, true}, Case{0, 0.9f, true}, Case{0, 2.0f, false}, Case{3.0f, 0, false}}) {
        Axis("Extend", 1, 3); // wound up clear between cases
        RunSeconds(0.5);
        const Vector3 hookAt = Hook().GetTransform().Position();
        const std::string id =
            cargo->CreateInstance("PipeBundle", {}, {}, {}, Vector3(hookAt.x - c.across, 0, hookAt.z - c.along),
                                  Quaternion::Identity(), 0.0f);
        CargoComponent& pipes = *cargo->SpawnObject(*cargo->FindPiece(id), true);
        RunSeconds(1);
        LowerUntilOffered(pipes);
        EXPECT_EQ(Hook().GetCandidate() == Ref<CargoComponent>(pipes), c.offered) << c.along << ", " << c.across;
        cargo->DestroyPiece(pipes.GetId());
        RunFrames(2);
    }
}

TEST_F(CraneTest, ALoadOnTheEdgeOfAnotherRestsThoughNothingLiesUnderItsMiddle) {
    struct Case {
        float offset; // of the block under it, from the load's middle
        bool rests;
    };
    // The pallet is 1.2 m wide: a block 1 m wide under one side, or under nothing.
    for (const Case c : {Case{1.0f, true}, Case{-1.0f, true}, Case{2.0f, false}}) {
        CargoComponent& pallet = Pallet({0, 3, 40});
        pallet.GetRigidbody()->SetKinematic(true);
        GameObject& block = Spawn("BoxCollider: {size: [1, 1, 1]}");
        block.GetTransform().SetPosition({c.offset, 2.5f, 40});
        RunFrames(1);
        EXPECT_EQ(CraneHook::RestsOnSomething(pallet), c.rests) << c.offset;
        Destroy(&block);
        cargo->DestroyPiece(pallet.GetId());
        RunFrames(1);
    }
}

TEST_F(CraneTest, ABoomSwungLowOverTheCabStopsAgainstItAndSaysSoAndLiftedItSwingsOverTheRoof) {
    const Transform& boom = PartOf<JointedMachinePart>(*crane, "Body/Crane/Boom").GetTransform();
    const Transform& body = crane->GetTransform();
    // How far round to the front the boom points, seen from above: -1 over the bed, where it rests, 1 over the cab.
    const auto frontness = [&] {
        const Vector3 along = boom.Forward();
        return Vector3::Dot(Vector3(along.x, 0, along.z).Normalized(), body.Forward());
    };
    ASSERT_LT(frontness(), -0.9f);
    // Lifted only just clear of its rest, so that the column may slew.
    const auto& rest = PartOf<PartUnlockSequence>(*crane, "Body/Boom Rest");
    for (int i = 0; i < 60 && rest.GetCurrentStep() != PartUnlockSequence::kFinished; ++i) {
        mapper.SetVirtualAxis("Boom", 1);
        RunFrames(1);
    }
    mapper.SetVirtualAxis("Boom", 0);
    ASSERT_EQ(rest.GetCurrentStep(), PartUnlockSequence::kFinished);
    const std::string notice = Localization::GetText(text::kPartAgainstOwnBody);
    Axis("Swing", 1, 12);
    const float stopped = frontness();
    EXPECT_LT(stopped, 0.5f) << "the low boom stops at the cab";
    EXPECT_GT(stopped, -0.5f) << "it turned round beside the truck first";
    EXPECT_GE(std::count(hud->toasts.begin(), hud->toasts.end(), notice), 2) << "told, and told again while held";

    // Lifted from where it stalled, it slides up the cab's side and swings on over the roof.
    Axis("Boom", 1, 2);
    hud->toasts.clear();
    float furthest = -1;
    mapper.SetVirtualAxis("Swing", 1);
    for (int i = 0; i < 150; ++i) {
        RunFrames(1);
        furthest = std::max(furthest, frontness());
    }
    mapper.SetVirtualAxis("Swing", 0);
    EXPECT_GT(furthest, 0.99f);
    EXPECT_TRUE(hud->toasts.empty());
}

} // namespace
} // namespace sitework::test
