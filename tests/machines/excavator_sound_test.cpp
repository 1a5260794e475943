#include "audio/machine/engine_load_input.h"
#include "audio/machine/machine_loop_sound.h"
#include "audio/machine/machine_one_shot_sound.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/physics/sphere_collider.h"
#include "machines/content_machine_fixture.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/tools/digging_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sitework::test {
namespace {

/// The dealer's excavator, working, on four tiles of soil that meet under it.
class ExcavatorSoundTest : public ContentMachineTest {
protected:
    ExcavatorSoundTest() {
        LaySoil();
        excavator = &SpawnOnGround("Excavator", "machines/tracked_excavator", 60);
        EXPECT_TRUE(excavator->SetState(Machine::kWorking));
    }

    MachineOneShotSound& Knock() { return PartOf<MachineOneShotSound>(*excavator, kBucket + "/Knock"); }
    MachineLoopSound& Grind() { return PartOf<MachineLoopSound>(*excavator, kBucket + "/Dig Grind"); }
    DiggingTool& Tool() { return PartOf<DiggingTool>(*excavator, kBucket); }
    /// The lowest of the bucket's teeth, in the world.
    float TeethHeight() { return Tool().GetTransform().TransformPoint(Tool().contactPoints.front()).y; }

    /// Runs the axis for the time and tells whether the sound was heard at some frame of it.
    template <class Heard>
    bool AxisHeard(std::string_view axis, float value, double seconds, Heard heard) {
        mapper.SetVirtualAxis(axis, value);
        bool any = false;
        for (double run = 0; run < seconds; run += 0.05) {
            RunSeconds(0.05);
            any = any || heard();
        }
        mapper.SetVirtualAxis(axis, 0);
        return any;
    }

    static constexpr double kFrame = 1.0 / 30;
    static inline const std::string kBucket = "Body/House/Boom/Stick/Bucket";
    Machine* excavator = nullptr;
};

/// The arm's link to its sounds: quiet while the bucket swings in the air, a knock as its teeth touch down, the
/// grind while the arm drives them through the soil, and quiet again once the bucket is lifted out.
TEST_F(ExcavatorSoundTest, TheBucketKnocksAsItsTeethTouchDownAndGrindsWhileTheArmDigs) {
    Axis("Boom", 1, 6); // up, clear of the ground
    Axis("Stick", -1, 6);
    Axis("Bucket", 1, 3); // opened, the teeth point at the ground
    RunSeconds(2);
    EXPECT_FALSE(Knock().IsPlaying());
    EXPECT_FALSE(Grind().IsActive());

    mapper.SetVirtualAxis("Boom", -1);
    for (double run = 0; run < 8 && !Tool().IsTouchingGround(); run += kFrame) {
        RunFrames(1);
    }
    ASSERT_TRUE(Tool().IsTouchingGround()) << "the teeth reach the ground";
    EXPECT_TRUE(Knock().IsPlaying()) << "the teeth meet the ground";
    Axis("Boom", -1, 1);
    EXPECT_TRUE(AxisHeard("Stick", 1, 2, [&] { return Grind().IsActive(); })) << "the arm drags them through it";

    Axis("Boom", 1, 6);
    RunSeconds(2);
    EXPECT_FALSE(Grind().IsActive()) << "lifted out";
}

/// Lowered with its mouth up, the bucket comes down on its back: its contacts hold it on the ground, where it stays
/// however the arm presses it, its teeth never reach the soil and it takes nothing. Lowered a frame at a time, as the
/// player's arm goes, it meets the ground between the solver's steps.
TEST_F(ExcavatorSoundTest, ABucketLoweredOnItsBackRestsOnTheGround) {
    Axis("Boom", 1, 6);
    Axis("Stick", -1, 6);
    const Rigidbody& bucket = *Tool().GetGameObject().GetComponent<Rigidbody>();
    float fastest = 0;
    mapper.SetVirtualAxis("Boom", -1);
    for (double run = 0; run < 8; run += kFrame) {
        RunFrames(1);
        fastest = std::max(fastest, bucket.Velocity().Magnitude());
    }
    mapper.SetVirtualAxis("Boom", 0);
    EXPECT_LT(fastest, 5.0f) << "the bucket is never thrown";
    EXPECT_TRUE(Tool().IsBlocked());
    EXPECT_GT(Tool().GetContactColliderCount(), 0);
    EXPECT_FALSE(Tool().IsTouchingGround());
    EXPECT_GT(TeethHeight(), 0.1f);
    Axis("Stick", 1, 4); // dragged along the ground, it still rests on it
    EXPECT_FALSE(Tool().IsTouchingGround());
    EXPECT_GT(TeethHeight(), 0.1f);
    EXPECT_EQ(Tool().GetFillLevel(), 0.0f);
}

/// The contact spheres are placed on the ground as the solver holds the bucket, which runs ahead of the bucket as it
/// is drawn: a sphere placed as drawn starts the next step under the ground, where the ground holds it down, and the
/// boom can no longer lift the bucket away. Lowered at full speed from a few heights, so that the solver's steps fall
/// differently between the frames, every sphere starts on the ground, and the boom lifts the bucket away at once.
TEST_F(ExcavatorSoundTest, ABucketRestingOnItsBackLiftsAwayAtOnceWhenTheBoomGoesUp) {
    Axis("Stick", -1, 6);
    const Rigidbody& body = *Tool().GetGameObject().GetComponent<Rigidbody>();
    const Transform& drawn = Tool().GetTransform();
    for (const double up : {0.5, 0.8, 1.1, 1.4}) {
        SCOPED_TRACE(up);
        Axis("Boom", 1, up);
        mapper.SetVirtualAxis("Boom", -1);
        float deepest = 0;
        std::size_t placed = 0;
        for (double run = 0; run < 6; run += kFrame) {
            RunFrames(1);
            const Ref<Transform> holder = drawn.Find("Contacts");
            const auto spheres =
                holder ? holder->GetGameObject().GetComponents<SphereCollider>() : std::vector<Ref<SphereCollider>>{};
            // Only those placed in this frame: the arm's press may sink the others a little into the ground.
            for (std::size_t i = std::min(placed, spheres.size()); i < spheres.size(); ++i) {
                const Ref<SphereCollider>& sphere = spheres[i];
                const Vector3 inBody = Quaternion::Inverse(drawn.Rotation()) *
                                       (holder->TransformPoint(sphere->Center()) - drawn.Position());
                const Vector3 simulated = body.Position() + body.Rotation() * inBody;
                deepest = std::min(deepest, simulated.y - sphere->Radius());
            }
            placed = spheres.size();
        }
        mapper.SetVirtualAxis("Boom", 0);
        RunSeconds(0.5);
        ASSERT_TRUE(Tool().IsBlocked()) << "it rests on its back";
        EXPECT_GT(deepest, -0.005f) << "the spheres start on the ground";
        const float resting = TeethHeight();
        Axis("Boom", 1, 1);
        EXPECT_GT(TeethHeight(), resting + 1.0f) << "the boom lifts it away";
        EXPECT_FALSE(Tool().IsBlocked());
    }
}

/// Each of the house, the boom, the stick and the bucket run by the player works the pump and draws on the diesel; a
/// still arm is quiet. The pump holds its loop for as long as a part moves, past the end of its two-second clip.
TEST_F(ExcavatorSoundTest, ThePumpWhinesAndTheDieselWorksWhileAPartOfTheArmMoves) {
    MachineLoopSound& pump = PartOf<MachineLoopSound>(*excavator, "Body/House/Hydraulic Pump");
    EngineLoadInput& load = PartOf<EngineLoadInput>(*excavator, "Body/House/Hydraulic Load");
    for (const auto& [axis, value] :
         {std::pair{"Boom", 1.0f}, std::pair{"Stick", -1.0f}, std::pair{"Bucket", 1.0f}, std::pair{"Swing", 1.0f}}) {
        SCOPED_TRACE(axis);
        RunSeconds(2);
        EXPECT_FALSE(pump.IsActive()) << "still";
        EXPECT_LT(load.RpmShare(), 0.05f);
        mapper.SetVirtualAxis(axis, value);
        RunSeconds(0.6);
        EXPECT_EQ(pump.GetState(), LoopSoundState::Looping);
        EXPECT_GT(pump.GetVolume(), 0.3f);
        EXPECT_GT(load.RpmShare(), 0.1f);
        mapper.SetVirtualAxis(axis, 0);
    }
    mapper.SetVirtualAxis("Swing", 1);
    for (double run = 0; run < 3.5; run += kFrame) { // the house turns on without end
        RunFrames(1);
        ASSERT_EQ(pump.GetState(), LoopSoundState::Looping) << "after " << run << " s";
    }
    mapper.SetVirtualAxis("Swing", 0);
    RunSeconds(2);
    EXPECT_FALSE(pump.IsActive());
}

} // namespace
} // namespace sitework::test
