#include "audio/machine/engine_load_input.h"
#include "audio/machine/machine_loop_sound.h"
#include "machines/content_machine_fixture.h"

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

INSTANTIATE_TEST_SUITE_P(Machines, HydraulicPumpTest,
                         testing::Values(PumpCase{"machines/wheel_loader", "Boom"},
                                         PumpCase{"machines/wheel_loader", "Bucket"},
                                         PumpCase{"machines/crawler_dozer", "Blade"}));

} // namespace
} // namespace sitework::test
