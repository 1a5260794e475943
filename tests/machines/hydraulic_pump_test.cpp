#include "audio/machine/engine_load_input.h"
#include "audio/machine/machine_loop_sound.h"
#include "machines/content_machine_fixture.h"
#include "machines/tools/ground_smoother.h"

#include <gtest/gtest.h>

#include <string_view>

namespace sitework::test {
namespace {

struct PumpCase {
    std::string_view prefab;
    std::string_view axis;
};

/// The machines whose tools move on hydraulics: the part that the player runs works the pump and draws on the diesel,
/// and the pump falls quiet when the part stands.
class HydraulicPumpTest : public ContentMachineTest, public testing::WithParamInterface<PumpCase> {};

TEST_P(HydraulicPumpTest, ThePartThatThePlayerRunsWorksThePumpAndTheDiesel) {
    Machine& machine = SpawnOnGround("Machine", GetParam().prefab, 60);
    ASSERT_TRUE(machine.SetState(Machine::kWorking));
    const MachineLoopSound& pump = PartOf<MachineLoopSound>(machine, "Body/Hydraulic Pump");
    const EngineLoadInput& load = PartOf<EngineLoadInput>(machine, "Body/Hydraulic Load");
    RunSeconds(1);
    EXPECT_FALSE(pump.IsActive()) << "still";
    mapper.SetVirtualAxis(GetParam().axis, 1);
    RunSeconds(0.6);
    EXPECT_EQ(pump.GetState(), LoopSoundState::Looping);
    EXPECT_GT(load.RpmShare(), 0.1f);
    mapper.SetVirtualAxis(GetParam().axis, 0);
    RunSeconds(2);
    EXPECT_FALSE(pump.IsActive()) << "stood again";
}

INSTANTIATE_TEST_SUITE_P(
    Machines, HydraulicPumpTest,
    testing::Values(PumpCase{"machines/wheel_loader", "Boom"}, PumpCase{"machines/wheel_loader", "Bucket"},
                    PumpCase{"machines/crawler_dozer", "Blade"}, PumpCase{"machines/motor_grader", "Blade"},
                    PumpCase{"machines/forklift", "Boom"}, PumpCase{"machines/forklift", "Bucket"},
                    PumpCase{"machines/mobile_crane", "Swing"}, PumpCase{"machines/mobile_crane", "Boom"}));

/// A roller on soil: its drum throbs while it is switched on, and falls quiet when it is switched off.
struct DrumCase {
    std::string_view prefab;
    std::string_view drum;
    std::string_view vibration;
};

class DrumVibrationTest : public ContentMachineTest, public testing::WithParamInterface<DrumCase> {};

TEST_P(DrumVibrationTest, TheDrumThrobsWhileItIsSwitchedOn) {
    LaySoil();
    Machine& roller = SpawnOnGround("Roller", GetParam().prefab, 60);
    GroundSmoother& drum = PartOf<GroundSmoother>(roller, GetParam().drum);
    const MachineLoopSound& vibration = PartOf<MachineLoopSound>(roller, GetParam().vibration);
    RunSeconds(1);
    EXPECT_FALSE(vibration.IsActive()) << "switched off";
    drum.Toggle();
    RunSeconds(1);
    ASSERT_TRUE(drum.IsActive());
    EXPECT_EQ(vibration.GetState(), LoopSoundState::Looping);
    RunSeconds(3);
    EXPECT_EQ(vibration.GetState(), LoopSoundState::Looping);
    drum.Toggle();
    RunSeconds(6); // it dies away as the drum settles
    EXPECT_FALSE(vibration.IsActive()) << "switched off again";
}

INSTANTIATE_TEST_SUITE_P(Rollers, DrumVibrationTest,
                         testing::Values(DrumCase{"machines/road_roller", "Body/Drum", "Body/Drum/Vibration"},
                                         DrumCase{"machines/tandem_roller", "Body/Front Drum",
                                                  "Body/Front Drum/Vibration"}));

} // namespace
} // namespace sitework::test
