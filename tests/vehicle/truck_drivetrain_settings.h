/// The settings of the test truck's drivetrain: its diesel, six-speed gearbox, open axle differentials and
/// air brakes, shared by the drivetrain-only rig and the truck on the vehicle controller.
#pragma once

#include "vehicle/drivetrain/brake_settings.h"
#include "vehicle/drivetrain/brake_system.h"
#include "vehicle/drivetrain/clutch_settings.h"
#include "vehicle/drivetrain/diff_settings.h"
#include "vehicle/drivetrain/drivetrain_builder.h"
#include "vehicle/drivetrain/engine_settings.h"
#include "vehicle/drivetrain/engine_sim_node.h"
#include "vehicle/drivetrain/transmission_node.h"
#include "vehicle/drivetrain/transmission_settings.h"

namespace sitework::test {

// Writes through the settings objects the nodes already hold, so those pointers must be valid
// before the call, and fields not assigned here keep their earlier values. The rig calls it before
// building the differentials and adding wheels to the brakes.
inline void ConfigureTruckDrivetrain(EngineSimNode& engine, TransmissionNode& gearbox, DrivetrainBuilder& builder,
                                     BrakeSystem& brakes) {
    EngineSettings& e = *engine.settings;
    e.idleRpm = 700.0f;
    e.peakTorqueRpm = 1300.0f;
    e.maxRpm = 2600.0f;
    e.idleTorque = 900.0f;
    e.peakTorque = 1200.0f;
    e.inertia = 2.5f;
    e.frictionConstant = 60.0f;
    e.frictionLinear = 0.3f;
    e.frictionQuadratic = 0.02f;
    e.smoothMomentum = false;
    e.revLimiter = true;
    e.revLimitRpm = 2400.0f;
    engine.clutchSettings->engageRpm = 1000.0f;
    engine.governorBlend = 0.0f;

    TransmissionSettings& t = *gearbox.settings;
    // Ratios and shift speeds belong together: an upshift at 2000 rpm must land above the 1100 rpm
    // downshift speed, or the box could hunt between gears. The widest step gives 2000 x 5.6 / 9.0
    // = 1244 rpm.
    t.forwardRatios = {9.0f, 5.6f, 3.6f, 2.4f, 1.6f, 1.0f};
    t.reverseRatios = {-8.5f};
    t.upshiftRpm = 2000.0f;
    t.downshiftRpm = 1100.0f;
    t.launchRpm = 900.0f;
    // Idle at 700 rpm sits between this and the launch speed of 900.
    t.stallRpm = 600.0f;
    t.lowSpeedLimit = 1.5f;

    builder.axleDiffSettings->ratio = 3.7f;
    builder.axleDiffSettings->diffType = DiffType::Open;
    brakes.settings->maxBrakeTorque = 14000.0f;
    brakes.settings->maxHandbrakeTorque = 12000.0f;
    brakes.settings->absEnabled = true;
}

} // namespace sitework::test
