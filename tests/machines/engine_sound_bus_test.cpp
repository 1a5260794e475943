#include "audio/machine/engine_load_input.h"
#include "audio/vehicle/vehicle_audio.h"
#include "engine_api/objects/game_object.h"
#include "machine_fixture.h"
#include "machines/core/machine.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/controllers/simple_tracked_machine.h"
#include "vehicle/core/vehicle_controller.h"

#include <string>

namespace sitework {
namespace {

using EngineSoundBusTest = test::MachineTest;

/// A working part's full effort, followed within one step.
Ref<EngineLoadInput> AddFullEffort(Machine& machine) {
    const Ref<EngineLoadInput> load = &machine.GetGameObject().AddComponent<EngineLoadInput>();
    load->stateMask = 2; // while driven
    load->Initialize(machine);
    load->rpmCurve = AnimationCurve::Linear(0, 0, 1, 1);
    load->loadCurve = AnimationCurve::Linear(0, 0, 1, 1);
    load->rpmRate = 50;
    load->loadRate = 50;
    return load;
}

VehicleController& ControllerOf(Machine& machine) {
    return dynamic_cast<VehicleController&>(machine.GetVehicle()->VehiclePart());
}

// Both controller kinds hand the working parts their engine's span and torque, and the parts' extra rpm and load
// land on the vehicle's bus in state slots 18 and 19.
TEST_F(EngineSoundBusTest, WorkingPartsRaiseTheEngineOfBothControllerKinds) {
    for (const char* prefab : {"tipper_truck", "tracked_excavator"}) {
        Machine& machine = SpawnMachine(std::string("name: ") + prefab + "\nprefab: machines/" + prefab + "\n");
        RunFrames(2); // the controller builds its drivetrain at start
        VehicleController& controller = ControllerOf(machine);
        EngineSoundFigures expected;
        if (auto* truck = dynamic_cast<DrivetrainVehicle*>(&controller)) {
            ASSERT_NE(truck->GetEngine(), nullptr) << prefab;
            expected = {truck->engineSettings.idleRpm, truck->engineSettings.maxRpm, truck->engineSettings.peakTorque};
        } else {
            auto& tracked = dynamic_cast<SimpleTrackedMachine&>(controller);
            expected = {tracked.idleRpm, tracked.maxRpm, tracked.torquePerSide};
        }
        const EngineSoundFigures figures = controller.GetEngineSoundFigures();
        EXPECT_EQ(figures.lowerRpm, expected.lowerRpm) << prefab;
        EXPECT_EQ(figures.upperRpm, expected.upperRpm) << prefab;
        EXPECT_EQ(figures.loadScale, expected.loadScale) << prefab;
        ASSERT_GT(figures.upperRpm, figures.lowerRpm) << prefab;

        const Ref<EngineLoadInput> load = AddFullEffort(machine);
        load->SetInput(0, 1);
        load->OnMachineFixedUpdate();
        EXPECT_EQ(controller.dataBus.Get(StateSlot::SoundValueA),
                  static_cast<std::int32_t>((figures.upperRpm - figures.lowerRpm) * 1000))
            << prefab;
        EXPECT_EQ(controller.dataBus.Get(StateSlot::SoundValueB), static_cast<std::int32_t>(figures.loadScale * 1000))
            << prefab;
        // With the part at rest the extra falls away.
        for (int step = 0; step < 5; ++step) {
            load->OnMachineFixedUpdate();
        }
        EXPECT_EQ(controller.dataBus.Get(StateSlot::SoundValueA), 0) << prefab;
    }
}

// The truck's engine sound hears the extra rpm of a working part on top of the drivetrain's own, once.
TEST_F(EngineSoundBusTest, ATruckRevvingUpForAWorkingPartRaisesItsEngineSound) {
    Machine& machine = SpawnMachine("name: tipper_truck\nprefab: machines/tipper_truck\n");
    const Ref<VehicleAudio> audio = machine.GetGameObject().GetComponentInChildren<VehicleAudio>();
    ASSERT_TRUE(audio);
    machine.OnStartSequenceDone();
    VehicleController& controller = ControllerOf(machine);
    const EngineSoundFigures figures = controller.GetEngineSoundFigures();
    controller.dataBus.Set(StateSlot::EngineRpm, VehicleDataBus::FromPhysical(figures.lowerRpm));

    audio->OnMachineUpdate();
    const float idle = audio->CurrentRpm();
    EXPECT_FLOAT_EQ(idle, figures.lowerRpm);

    const Ref<EngineLoadInput> load = AddFullEffort(machine);
    load->SetInput(0, 1);
    load->OnMachineFixedUpdate();
    audio->OnMachineUpdate();
    EXPECT_FLOAT_EQ(audio->CurrentRpm(), figures.upperRpm);
    // Read once: the next update hears the drivetrain alone.
    EXPECT_EQ(controller.dataBus.Get(StateSlot::SoundValueA), 0);
    audio->OnMachineUpdate();
    EXPECT_FLOAT_EQ(audio->CurrentRpm(), idle);
}

} // namespace
} // namespace sitework
