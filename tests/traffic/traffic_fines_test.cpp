#include "career/finance/finance_ledger.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_options.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/physics/rigidbody.h"
#include "foundation/io/file_store.h"
#include "machines/core/machine.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"
#include "traffic/fines/speed_camera_network.h"
#include "traffic/fines/traffic_fine_trigger.h"
#include "traffic/signals/traffic_light.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

TEST(SpeedCameraTest, OnlyWhatIsOverTheLimitAndTheToleranceIsFined) {
    struct Case {
        float speed;
        bool fined;
        float fine;
    };
    const Case cases[] = {{50, false, 0}, {53, false, 0}, {53.1f, true, 13 * 3.1f}, {70, true, 13 * 20.0f}};
    for (const Case& c : cases) {
        const auto fine = SpeedCameraNetwork::FineFor(c.speed, 50, 13);
        EXPECT_EQ(fine.has_value(), c.fined) << c.speed;
        if (fine) {
            EXPECT_NEAR(*fine, c.fine, 1e-3f) << c.speed;
        }
    }
    const auto corners = SpeedCameraNetwork::MakeSquare(10, 1, 20, 5);
    EXPECT_TRUE(corners[0].Equals({5, 1, 15}));
    EXPECT_TRUE(corners[2].Equals({15, 1, 25}));
}

/// A truck's body driven through a light's trigger, the way the light holds or against it.
class RedLightTest : public EngineTest {
protected:
    RedLightTest() {
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        GameOptions::SetSpeedLimitWarnings(true);
        // The light holds traffic driving along +z; its box reaches back toward the traffic it holds.
        light = Spawn(R"(name: Light
layer: 2
BoxCollider: {size: [4, 3, 1], center: [0, 1.5, -0.5], isTrigger: true}
TrafficLight: {phases: [{duration: 1000, state: Red}]}
)")
                    .GetComponent<TrafficLight>();
    }

    /// Money after the truck has driven through at `speed` along z from `startZ`; a carried one rides through on a
    /// low-loader.
    std::int32_t DriveThrough(float startZ, float speed, bool carried = false) {
        GameObject& truck = Spawn(fmt::format(
            "name: Truck\nposition: [0, 1, {}]\nInertiaTunedMachine: {{record: {{id: 1}}}}\nchildren:\n  - name: "
            "Body\n    Rigidbody: {{mass: 10, useGravity: false}}\n    BoxCollider: {{size: [2, 1, 4]}}\n    "
            "TrafficFineTrigger: {{body: .}}\n    children:\n      - name: Cab\n        position: [0, 1, 1]\n        "
            "BoxCollider: {{size: [2, 1, 1]}}\n",
            startZ));
        RunFrames(1); // the machine starts before it is loaded
        truck.GetComponent<Machine>()->SetCarried(carried);
        const Ref<Rigidbody> body = truck.GetTransform().Find("Body")->GetComponent<Rigidbody>();
        for (int step = 0; step < 100; ++step) {
            body->SetVelocity({0, 0, speed});
            RunFixedSteps(1);
        }
        // Gone, it meets no later truck in the light.
        Destroy(&truck);
        RunFrames(1);
        // This bare scene has no texts nor popups for the notice: the fine is read from the books.
        TakeErrors();
        return SaveSlotManager::GetCurrentGameState().GetMoney();
    }

    TemporaryDirectory folder;
    Ref<TrafficLight> light;
};

TEST_F(RedLightTest, RunningTheRedLightBooksTheRoadFineAndDrivingOnGreenOrAgainstItDoesNot) {
    GameState& company = SaveSlotManager::GetCurrentGameState();
    company.AddMoney(10000);
    const std::int32_t start = company.GetMoney();
    EXPECT_EQ(DriveThrough(-12, 10), start - 800);
    EXPECT_EQ(company.GetData().GetLedger().GetExpenseTotal(), -800) << "the body and the cab: one pass, one fine";
    // Against the way the light holds: no fine.
    EXPECT_EQ(DriveThrough(12, -10), start - 800);
    // Carried on a low-loader through the red light: the low-loader's truck answers for it.
    EXPECT_EQ(DriveThrough(-12, 10, true), start - 800);
    // On green: none either.
    light->phases = {{1000, TrafficLightState::Green}};
    EXPECT_EQ(DriveThrough(-12, 10), start - 800);
    // Without the fines option: none.
    light->phases = {{1000, TrafficLightState::Red}};
    GameOptions::SetSpeedLimitWarnings(false);
    EXPECT_EQ(DriveThrough(-12, 10), start - 800);
}

TEST_F(RedLightTest, AMachineWhoseFrontEnteredBeforeTheRedIsNotFinedAsItsRearFollows) {
    GameState& company = SaveSlotManager::GetCurrentGameState();
    company.AddMoney(10000);
    const std::int32_t start = company.GetMoney();
    // A long machine at a crawl: its chassis enters the light on yellow, and the drum behind the cab, whose front
    // lies well back, enters as the light has turned red. It went in before the red: one pass, and no fine.
    light->phases = {{1000, TrafficLightState::Yellow}};
    GameObject& mixer = Spawn(R"(name: Mixer
position: [0, 1, -6]
InertiaTunedMachine: {record: {id: 1}}
children:
  - name: Body
    Rigidbody: {mass: 10, useGravity: false}
    BoxCollider: {size: [2, 1, 4]}
    TrafficFineTrigger: {body: .}
    children:
      - name: Drum
        position: [0, 1, -1]
        BoxCollider: {size: [2, 1.5, 1.5]}
)");
    RunFrames(1);
    const Ref<Rigidbody> body = mixer.GetTransform().Find("Body")->GetComponent<Rigidbody>();
    const Ref<TrafficFineTrigger> trigger = body->GetComponent<TrafficFineTrigger>();
    bool turnedRed = false;
    for (int step = 0; step < 400; ++step) {
        body->SetVelocity({0, 0, 2});
        RunFixedSteps(1);
        if (!turnedRed && trigger->LastLight()) {
            light->phases = {{1000, TrafficLightState::Red}};
            turnedRed = true;
        }
    }
    ASSERT_TRUE(turnedRed);
    Destroy(&mixer);
    RunFrames(1);
    TakeErrors();
    EXPECT_EQ(company.GetMoney(), start);
    // The next machine that comes to the red light has run it.
    EXPECT_EQ(DriveThrough(-12, 10), start - 800);
}

} // namespace
} // namespace sitework::test
