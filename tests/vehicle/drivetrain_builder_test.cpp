/*
 * Builds drivetrain trees over bare wheels and checks their shape, their evaluation order, their
 * ratios and their behaviour when stepped. The builder turns a layout into differentials and
 * couplings between the wheels and an upstream node, and the solver then finds the tree by
 * starting from the wheels. Layout fields have to be set before Build(), whereas the lock
 * selectors and the ratio queries also work on a builder that has built nothing. Wheels are
 * numbered two to an axle, left before right, so axle 1 owns wheels 2 and 3.
 */
#include "engine_api/system/log.h"
#include "vehicle/drivetrain/coupling_node.h"
#include "vehicle/drivetrain/coupling_settings.h"
#include "vehicle/drivetrain/diff_settings.h"
#include "vehicle/drivetrain/drivetrain_builder.h"
#include "vehicle/drivetrain/engine_settings.h"
#include "vehicle/drivetrain/engine_sim_node.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/speed_drive_node.h"
#include "vehicle/drivetrain/wheel_sim_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sitework {
namespace {

/// Wheels of 1.5 kg m² on a road moving past at 5 m/s, driven by a speed drive through the builder's tree.
struct Axles {
    // Sized once in the constructor and not resized afterwards, because the builder and the solver
    // are handed pointers to these elements.
    std::vector<WheelSimNode> wheels;
    SpeedDriveNode drive;
    DrivetrainBuilder builder;
    SimSolver solver;

    explicit Axles(int wheelCount) : wheels(static_cast<std::size_t>(wheelCount)) {
        for (WheelSimNode& wheel : wheels) {
            wheel.radius = 0.5f;
            wheel.mass = 12.0f;
            // Has to follow radius and mass, from which it gets 0.5 x 12 x 0.5² = 1.5.
            wheel.ComputeInertia();
            wheel.normalLoad = 20000.0f;
            wheel.grip = 1.0f;
            // At a radius of 0.5 m, a wheel rolling along with this road turns at 10 rad/s.
            wheel.contactVelocity = {0.0f, 5.0f};
        }
        drive.command = 1.0f;
        drive.maxTorque = 2000.0f;
    }

    std::vector<WheelSimNode*> WheelPointers() {
        std::vector<WheelSimNode*> result;
        for (WheelSimNode& wheel : wheels) {
            result.push_back(&wheel);
        }
        return result;
    }

    bool Build() { return Build(drive); }

    // The result is the solver's alone. A layout the builder rejects shows up in the log and in an
    // empty GetNodes(), while this still returns true with just the wheels as elements. The
    // upstream node must outlive the steps that follow.
    bool Build(SimNode& upstream) {
        const std::vector<WheelSimNode*> wheelNodes = WheelPointers();
        builder.Build(wheelNodes, upstream);
        const std::vector<SimNode*> ends(wheelNodes.begin(), wheelNodes.end());
        return solver.BuildElements(ends, true);
    }

    // The clock starts again at zero on each call, so a test that needs continuous time has to
    // take its steps in one call.
    void Step(int steps) {
        for (int i = 0; i < steps; ++i) {
            // As the vehicle controller does: last step's reaction, within what brake and tyre can give.
            for (WheelSimNode& wheel : wheels) {
                // With the default load the tyre term is 20000 x 0.5 = 10000 N m. A wheel in the
                // air has none, which leaves its brake torque as the limit.
                const float limit = std::fmax(wheel.GetBrakeTorque(), wheel.normalLoad * wheel.radius);
                wheel.loadTorqueEstimate = Mathf::Clamp(wheel.reactionTorque, -limit, limit);
            }
            solver.Solve(1, true, static_cast<float>(i) * 0.02f, 0.02f);
        }
    }

    /// Index in the solver's order.
    std::size_t Position(const SimNode* node) const {
        const auto elements = solver.GetElements();
        return static_cast<std::size_t>(std::find(elements.begin(), elements.end(), node) - elements.begin());
    }
};

TEST(DrivetrainBuilderTest, ThreeAxleTreeIsOrderedWheelsFirstAndFeedsNoNaN) {
    // The single axle first: breadth-first discovery meets the root before the tandem that feeds it.
    Axles truck(6);
    truck.builder.layout->drivenAxleCount = 3;
    truck.builder.layout->firstAxle = 0;
    truck.builder.layout->secondAxle = 1;
    truck.builder.layout->thirdAxle = 2;
    truck.builder.layout->threeAxleMode = ThreeAxleMode::CenterDiff;
    // An engine's clutch reads the loads of the whole tree: one read before they are written makes it NaN for good.
    EngineSimNode engine;
    engine.settings->smoothMomentum = false;
    engine.governorBlend = 0.0f;
    engine.throttle = 1.0f;
    ASSERT_TRUE(truck.Build(engine));
    const auto elements = truck.solver.GetElements();
    ASSERT_EQ(elements.size(), 6u + 6u); // wheels, two side pairs, tandem, single axle, centre, engine
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(elements[i], &truck.wheels[i]);
    }
    // Loads are gathered in this order, so each node may come only after everything its outputs
    // lead to.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (const auto& output : elements[i]->GetOutputs()) {
            ASSERT_NE(output, nullptr);
            EXPECT_LT(truck.Position(output->inputNode), i) << elements[i]->Name() << " at " << i;
        }
    }

    truck.Step(50);
    EXPECT_TRUE(std::isfinite(engine.GetRpm()));
    for (const WheelSimNode& wheel : truck.wheels) {
        EXPECT_TRUE(std::isfinite(wheel.GetAngularVelocity()));
        EXPECT_TRUE(std::isfinite(wheel.tireForce.y));
        EXPECT_GT(wheel.GetDriveTorque(), 0.0f);
    }
    // The tandem's side pairs are locked: each side's two wheels turn as one.
    EXPECT_NEAR(truck.wheels[2].GetAngularVelocity(), truck.wheels[4].GetAngularVelocity(), 1e-3f);
    EXPECT_NEAR(truck.wheels[3].GetAngularVelocity(), truck.wheels[5].GetAngularVelocity(), 1e-3f);
}

TEST(DrivetrainBuilderTest, DefaultLayoutCouplesAxleOneAsPrimary) {
    Axles truck(4);
    ASSERT_TRUE(truck.Build());
    // Two axle differentials and the coupling that joins them.
    ASSERT_EQ(truck.builder.GetNodes().size(), 3u);
    const SimConnection& root = *truck.drive.GetOutputs()[0];
    EXPECT_EQ(root.inputNode->Name(), "coupling");
    // Output 0 of the coupling is its primary side, the one driven directly. It has to lead to
    // axle 1, hence to wheels 2 and 3.
    const SimNode& primary = *root.inputNode->GetOutputs()[0]->inputNode;
    EXPECT_EQ(primary.GetOutputs()[0]->inputNode, &truck.wheels[2]);
    EXPECT_EQ(primary.GetOutputs()[1]->inputNode, &truck.wheels[3]);

    EXPECT_FLOAT_EQ(truck.builder.GetAxleRatio(0), 3.7f);
    EXPECT_FLOAT_EQ(truck.builder.GetAxleRatio(1), 3.7f);
    // NaN marks an axle that is not driven, so callers must test for it before calculating with
    // the ratio.
    EXPECT_TRUE(std::isnan(truck.builder.GetAxleRatio(2)));
    EXPECT_TRUE(truck.builder.layout->UsesCoupling());
    EXPECT_FALSE(truck.builder.layout->UsesCenterDiff());
}

TEST(DrivetrainBuilderTest, SideLockedAxlesTurnTheirSidesTogether) {
    Axles truck(4);
    truck.builder.layout->twoAxleMode = TwoAxleMode::SideLocked;
    // Without load this wheel has no road to hold it back, so only the lock to wheel 2 can keep
    // the two at one speed.
    truck.wheels[0].normalLoad = 0.0f; // front left in the air
    ASSERT_TRUE(truck.Build());
    truck.Step(30);
    EXPECT_NEAR(truck.wheels[0].GetAngularVelocity(), truck.wheels[2].GetAngularVelocity(), 1e-3f);
    EXPECT_NEAR(truck.wheels[1].GetAngularVelocity(), truck.wheels[3].GetAngularVelocity(), 1e-3f);
}

TEST(DrivetrainBuilderTest, LockSelectorsOverrideAndRestoreTheSharedSettings) {
    DrivetrainBuilder builder;
    builder.centerDiffSettings->diffType = DiffType::Ramp;
    builder.couplingSettings->lockFactor = 0.4f;
    // An override writes into the settings themselves, so the configured values have to be kept
    // elsewhere until AsConfigured puts them back. The comparisons are exact because the values
    // are copied back, not recalculated.
    builder.SetCenterLockMode(LockMode::Locked);
    EXPECT_EQ(builder.centerDiffSettings->diffType, DiffType::Locked);
    EXPECT_EQ(builder.couplingSettings->lockFactor, 1.0f);
    builder.SetCenterLockMode(LockMode::Open);
    EXPECT_EQ(builder.centerDiffSettings->diffType, DiffType::Open);
    EXPECT_EQ(builder.couplingSettings->lockFactor, 0.0f);
    builder.SetCenterLockMode(LockMode::AsConfigured);
    EXPECT_EQ(builder.centerDiffSettings->diffType, DiffType::Ramp);
    EXPECT_EQ(builder.couplingSettings->lockFactor, 0.4f);

    // Going from one override straight to another must not take the first for the configuration:
    // after Locked and Open, AsConfigured still has to give the default LockFraction.
    builder.SetAxleLockMode(LockMode::Locked);
    builder.SetAxleLockMode(LockMode::Open);
    EXPECT_EQ(builder.axleDiffSettings->diffType, DiffType::Open);
    builder.SetAxleLockMode(LockMode::AsConfigured);
    EXPECT_EQ(builder.axleDiffSettings->diffType, DiffType::LockFraction);
}

TEST(DrivetrainBuilderTest, AxleRatiosMultiplyThroughTheCentreAndGroupDiffs) {
    DrivetrainBuilder builder;
    builder.centerDiffSettings->ratio = 2.0f;
    builder.groupDiffSettings->ratio = 1.5f;
    DrivetrainLayout& layout = *builder.layout;
    layout.drivenAxleCount = 4;
    const struct {
        FourAxleMode mode;
        float ratio;
    } cases[] = {
        {FourAxleMode::CenterDiff, 3.7f * 1.5f * 2.0f},
        {FourAxleMode::CenterCoupling, 3.7f * 1.5f},
        {FourAxleMode::SideLockedCenterDiff, 3.7f * 2.0f},
        {FourAxleMode::SideLockedCoupling, 3.7f},
        {FourAxleMode::FullySideLocked, 3.7f},
    };
    // The group ratio counts only where no sides are locked, and the centre ratio only where the
    // centre is a differential; a coupling adds none. For axle 3 that gives 11.1, 5.55, 7.4, 3.7
    // and 3.7. No Build() is needed, as the ratios come from layout and settings.
    for (const auto& c : cases) {
        layout.fourAxleMode = c.mode;
        EXPECT_FLOAT_EQ(builder.GetAxleRatio(3), c.ratio) << static_cast<int>(c.mode);
    }
}

TEST(DrivetrainBuilderTest, AnAxleWithoutWheelsIsAnErrorAndBuildsNothing) {
    // Declared before the sink, whose callback holds a reference to it, so that it is destroyed
    // after the sink.
    std::vector<std::string> errors;
    const LogSink sink([&](LogType type, std::string_view message) {
        if (type == LogType::Error) {
            errors.emplace_back(message);
        }
    });
    Axles truck(6);
    truck.builder.layout->drivenAxleCount = 2;
    // Axle 3 would need wheels 6 and 7, but six wheels end at index 5.
    truck.builder.layout->firstAxle = 3;
    EXPECT_TRUE(truck.Build());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(truck.builder.GetNodes().empty());
    // Only the wheels: with no tree between them, the search does not reach the speed drive, and
    // the wheels step on undriven.
    EXPECT_EQ(truck.solver.GetElements().size(), 6u);
    truck.Step(2);
    EXPECT_EQ(truck.wheels[0].GetDriveTorque(), 0.0f);
}

} // namespace
} // namespace sitework
