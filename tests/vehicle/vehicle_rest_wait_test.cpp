#include "engine_api/math/vector3.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/collision.h"
#include "engine_api/physics/rigidbody.h"
#include "support/engine_test.h"
#include "vehicle/controllers/drivetrain_vehicle.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/drivetrain/engine_settings.h"
#include "vehicle/drivetrain/transmission_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace sitework {
namespace {

constexpr int kRestFrames = 60 * 30;

/// Parked trucks of the game's prefab, side by side on flat ground.
class VehicleRestWaitTest : public test::EngineTest {
protected:
    void SetUp() override { VehicleController::WaitsAtRest = true; }
    void TearDown() override {
        VehicleController::WaitsAtRest = true;
        VehicleController::RepeatsStillSteps = true;
    }

    void SpawnTrucks(int count) {
        Spawn("name: Ground\nposition: [0, -0.5, 0]\nBoxCollider: {size: [2000, 1, 2000]}");
        trucks.clear();
        for (int i = 0; i < count; ++i) {
            GameObject& truck = Spawn("name: Truck\nprefab: machines/flatbed_truck\nposition: [" +
                                      std::to_string(i * 20) + ", 0.3, 0]");
            trucks.push_back(truck.GetComponentInChildren<DrivetrainVehicle>());
        }
        RunFrames(1);
        for (const Ref<DrivetrainVehicle>& truck : trucks) {
            truck->ParkDataBus();
        }
    }

    /// Until every truck waits out of the ticks; false when one never does.
    bool RunUntilAllWait() {
        for (int frame = 0; frame < kRestFrames; ++frame) {
            RunFrames(1);
            if (std::ranges::all_of(trucks, [](const auto& truck) { return truck->IsWaiting(); })) {
                return true;
            }
        }
        return false;
    }

    static void Drive(DrivetrainVehicle& truck, float throttle, float brake) {
        truck.dataBus.Set(InputSlot::TransmissionMode, static_cast<int>(TransmissionMode::Drive));
        truck.dataBus.Set(InputSlot::Throttle, VehicleDataBus::FromAnalogue(throttle));
        truck.dataBus.Set(InputSlot::Brake, VehicleDataBus::FromAnalogue(brake));
    }

    std::vector<Ref<DrivetrainVehicle>> trucks;
};

TEST_F(VehicleRestWaitTest, AParkedTruckWaitsOutOfTheTicksAndEveryCauseOfAStepWakesIt) {
    struct Cause {
        std::string name;
        std::function<void(DrivetrainVehicle&)> apply;
    };
    const std::vector<Cause> causes{
        {"its body is woken", [](DrivetrainVehicle& truck) { truck.GetBody()->WakeUp(); }},
        {"its body is pushed", [](DrivetrainVehicle& truck) { truck.GetBody()->AddForce({0.0f, 0.0f, 50.0f}); }},
        {"its bus is written", [](DrivetrainVehicle& truck) { Drive(truck, 0.0f, 1.0f); }},
        {"a stop is requested", [](DrivetrainVehicle& truck) { truck.SetStopRequest(true); }},
        {"a digging tool resists", [](DrivetrainVehicle& truck) { truck.SetResistanceActive(true); }},
        {"it is struck",
         [](DrivetrainVehicle& truck) {
             const Ref<Collider> own = truck.GetGameObject().GetComponent<BoxCollider>();
             const std::array<ContactPoint, 1> points{{{truck.GetBodyPosition(), Vector3::Up(), 0.0f}}};
             // As the engine tells the body's object: its relay hands the hit on.
             ICollisionListener& relay = *truck.GetKindHandler();
             relay.OnCollisionEnter({own, own, {0.0f, -6.0f, 0.0f}, points});
         }},
    };
    for (const Cause& cause : causes) {
        SCOPED_TRACE(cause.name);
        RestartEngine();
        SpawnTrucks(1);
        DrivetrainVehicle& truck = *trucks[0];
        ASSERT_TRUE(RunUntilAllWait()) << "a parked truck comes to rest and waits";
        ASSERT_TRUE(truck.IsAtRest());
        RunFrames(30);
        EXPECT_TRUE(truck.IsWaiting()) << "it goes on waiting while nothing changes";

        cause.apply(truck);
        RunFrames(1);
        EXPECT_FALSE(truck.IsAtRest()) << "the next step was taken in full";
    }
}

/// What a working part adds to the engine's sound is written into the bus in every physics step, and what the sound
/// writes there moves nothing: the truck goes on waiting, as it would in silence.
TEST_F(VehicleRestWaitTest, TheEnginesSoundValuesWrittenOnItsBusLeaveAParkedTruckWaiting) {
    SpawnTrucks(1);
    DrivetrainVehicle& truck = *trucks[0];
    ASSERT_TRUE(RunUntilAllWait());
    const std::uint64_t changes = truck.dataBus.Changes();
    for (int frame = 1; frame <= 30; ++frame) {
        truck.SetExtraEngineValues(frame * 40, frame * 10);
        truck.dataBus.Set(static_cast<int>(BusChannel::State), static_cast<int>(StateSlot::SoundValueB), frame);
        RunFrames(1);
        ASSERT_TRUE(truck.IsWaiting()) << "frame " << frame;
    }
    EXPECT_EQ(truck.dataBus.Get(StateSlot::SoundValueA), 30 * 40) << "the sound reads what it wrote";
    EXPECT_EQ(truck.dataBus.Get(StateSlot::SoundValueB), 30);
    EXPECT_EQ(truck.dataBus.Changes(), changes);
}

/// Each frame: every truck's place, gear, selector and shift. (The drivetrains' clock between steps is not among
/// them: with every truck waiting nothing moves it, and each step sets it before it reads it.)
std::vector<float> Snapshot(const std::vector<Ref<DrivetrainVehicle>>& trucks) {
    std::vector<float> values;
    for (const Ref<DrivetrainVehicle>& truck : trucks) {
        const Vector3 at = truck->GetBodyPosition();
        values.insert(values.end(), {at.x, at.y, at.z, static_cast<float>(truck->dataBus.Get(StateSlot::Gear)),
                                     static_cast<float>(truck->dataBus.Get(StateSlot::TransmissionMode)),
                                     static_cast<float>(truck->dataBus.Get(StateSlot::Shifting))});
    }
    return values;
}

TEST_F(VehicleRestWaitTest, TrucksThatWaitOutTheirRestStepsDriveOffStepForStepAsThoseThatTakeThem) {
    // The first and the second truck are put in drive one after the other, the third is nudged: the shared clock
    // and each box's shift clock must read as they would have with every rest step taken.
    const auto play = [&](bool waits) {
        VehicleController::WaitsAtRest = waits;
        RestartEngine();
        SpawnTrucks(3);
        std::vector<std::vector<float>> frames;
        std::vector<std::uint64_t> hashes;
        int waited = 0;
        for (int frame = 0; frame < 40 * 30; ++frame) {
            switch (frame) {
            case 30 * 30: Drive(*trucks[1], 0.0f, 1.0f); break;
            case 30 * 30 + 7: Drive(*trucks[1], 0.5f, 0.0f); break;
            case 32 * 30: Drive(*trucks[0], 0.0f, 1.0f); break;
            case 32 * 30 + 3: Drive(*trucks[0], 0.6f, 0.0f); break;
            case 33 * 30: trucks[2]->GetBody()->WakeUp(); break;
            default: break;
            }
            RunFrames(1);
            waited += static_cast<int>(std::ranges::count_if(trucks, [](const auto& t) { return t->IsWaiting(); }));
            frames.push_back(Snapshot(trucks));
            // Everything else too (the poses of every part, the lamps and needles among them): what waits with
            // the vehicles changes nothing either.
            hashes.push_back(GetEngine().StateHash());
        }
        return std::tuple{frames, hashes, waited};
    };
    const auto [taken, takenHashes, none] = play(false);
    const auto [waitedOut, waitedHashes, waited] = play(true);
    EXPECT_EQ(none, 0);
    EXPECT_GT(waited, 3 * 10 * 30) << "all three waited for a while";
    ASSERT_EQ(taken.size(), waitedOut.size());
    for (std::size_t frame = 0; frame < taken.size(); ++frame) {
        ASSERT_EQ(taken[frame], waitedOut[frame]) << "frame " << frame;
        ASSERT_EQ(takenHashes[frame], waitedHashes[frame]) << "frame " << frame;
    }
    EXPECT_GT(trucks[1]->GetForwardSpeed(), 3.0f) << "the second drove off";
    EXPECT_GT(trucks[0]->GetForwardSpeed(), 3.0f) << "the first too";
}

/// Each frame: every truck's bus, and every wheel's spin, force and hold, bit for bit.
std::vector<std::int32_t> Figures(const std::vector<Ref<DrivetrainVehicle>>& trucks) {
    std::vector<std::int32_t> values;
    for (const Ref<DrivetrainVehicle>& truck : trucks) {
        for (int channel = 0; channel < 3; ++channel) {
            const std::span<const std::int32_t> bus = std::as_const(truck->dataBus).GetChannel(channel);
            values.insert(values.end(), bus.begin(), bus.end());
        }
        for (const WheelState& wheel : truck->GetWheelStates()) {
            for (const float value : {wheel.angularVelocity, wheel.tireForce.x, wheel.tireForce.y, wheel.driveTorque,
                                      wheel.brakeTorque, wheel.reactionTorque}) {
                values.push_back(std::bit_cast<std::int32_t>(value));
            }
            values.push_back(wheel.wheelCollider->GetHold() ? 1 : 0);
        }
    }
    return values;
}

TEST_F(VehicleRestWaitTest, KinematicTrucksThatLeaveOutTheirStillStepsComeStepForStepToWhatTheFullStepsComeTo) {
    // Held in the air or on the ground by kinematic bodies, as the yard holds its machines: each change of what a
    // step reads (the key, the pedals, the selector, the settings lent to the nodes, the ground under the wheels)
    // must be taken at once, as a full step takes it.
    const auto play = [&](bool repeats) {
        VehicleController::RepeatsStillSteps = repeats;
        RestartEngine();
        SpawnTrucks(3);
        for (const Ref<DrivetrainVehicle>& truck : trucks) {
            truck->GetBody()->SetKinematic(true);
        }
        trucks[2]->GetTransform().SetPosition({40.0f, 3.0f, 0.0f});
        std::vector<std::vector<std::int32_t>> frames;
        std::vector<std::uint64_t> hashes;
        int repeated = 0;
        for (int frame = 0; frame < 30 * 30; ++frame) {
            switch (frame) {
            case 5 * 30: trucks[0]->dataBus.Set(InputSlot::Key, -1); break;
            case 6 * 30: trucks[0]->dataBus.Set(InputSlot::Key, 0); break;
            case 8 * 30: Drive(*trucks[1], 0.0f, 1.0f); break;
            case 9 * 30: Drive(*trucks[1], 0.2f, 0.0f); break;
            case 10 * 30: trucks[0]->engineSettings.idleRpm += 150.0f; break;
            case 14 * 30: trucks[2]->GetTransform().SetPosition({40.0f, 0.3f, 0.0f}); break;
            case 17 * 30: trucks[2]->GetTransform().SetPosition({40.0f, 3.0f, 0.0f}); break;
            case 19 * 30: trucks[0]->brakeSettings.maxHandbrakeTorque *= 0.5f; break;
            case 20 * 30: trucks[1]->dataBus.Set(InputSlot::Handbrake, VehicleDataBus::FromAnalogue(1.0f)); break;
            case 22 * 30: Drive(*trucks[2], 0.3f, 0.0f); break;
            case 24 * 30: Drive(*trucks[2], 0.0f, 0.0f); break;
            default: break;
            }
            RunFrames(1);
            repeated += static_cast<int>(
                std::ranges::count_if(trucks, [](const auto& truck) { return truck->RepeatedLastStep(); }));
            frames.push_back(Figures(trucks));
            hashes.push_back(GetEngine().StateHash());
        }
        return std::tuple{frames, hashes, repeated};
    };
    const auto [full, fullHashes, none] = play(false);
    const auto [leftOut, leftOutHashes, repeated] = play(true);
    EXPECT_EQ(none, 0);
    EXPECT_GT(repeated, 3 * 10 * 30) << "all three left steps out for a while";
    ASSERT_EQ(full.size(), leftOut.size());
    for (std::size_t frame = 0; frame < full.size(); ++frame) {
        ASSERT_EQ(full[frame], leftOut[frame]) << "frame " << frame;
        ASSERT_EQ(fullHashes[frame], leftOutHashes[frame]) << "frame " << frame;
    }
}

} // namespace
} // namespace sitework
