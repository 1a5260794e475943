/*
 * Plays camera flights, option changes, presentations, convoys and clock stops as start steps of a
 * mission's first task, and checks what each leaves behind in shared state. Most tests pass YAML
 * to StartMission, which writes the mission, starts it and plays two frames; they then advance it
 * with PlaySeconds at 30 frames a second and read the steps back by name. The control option test
 * runs its step on a bare object instead. Camera, options and flags are shared, so the fixture
 * sets them up and puts options and flags back.
 */
#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_options.h"
#include "engine_api/objects/transform.h"
#include "missions/objectives/mission_objective.h"
#include "missions/steps/camera_flight_step.h"
#include "missions/steps/control_option_step.h"
#include "missions/steps/convoy_step.h"
#include "missions/steps/location_presentation_step.h"
#include "missions/steps/step_test_support.h"
#include "missions/steps/time_of_day_step.h"
#include "missions/steps/wait_step.h"
#include "world/environment/environment_controller.h"

namespace sitework::test {
namespace {

/// The step tests with the game camera, in game.
class CameraAndWorldStepsTest : public StepTest {
protected:
    CameraAndWorldStepsTest() {
        camera = Instantiate(Resources::LoadPrefab("camera/game_camera"))->GetComponent<GameCameraController>();
        RunFrames();
        GameFlags::SetInGame(true);
        RunFrames();
    }
    // Options and flags are static and outlive the fixture, so a control mode set by one test
    // would otherwise be the starting point of the next.
    ~CameraAndWorldStepsTest() override {
        GameOptions::ResetToDefaults();
        GameFlags::Set(0);
    }

    // Start steps for the flight tests; the second argument of StartMission picks which of them
    // run. The text reaches fmt::format as an argument, so its braces stay single. First takes 0.5
    // + 1 + 0.5 = 2 s; Second flies its path from x = 100 down to 0; Off is inactive and must be
    // passed over without holding up Wait.
    static constexpr std::string_view kFlights = R"([
  {name: First, CameraFlightStep: {positionPath: Camera, lookPath: Look, duration: 1, preDelay: 0.5, postDelay: 0.5},
   children: [{name: Camera, CatmullRomSpline: {points: [[0, 50, 0], [100, 50, 0]]}},
              {name: Look, CatmullRomSpline: {points: [[0, 32, 40], [100, 32, 40]]}}]},
  {name: Second, CameraFlightStep: {positionPath: Camera, lookPath: Look, duration: 1, reversePosition: true},
   children: [{name: Camera, CatmullRomSpline: {points: [[0, 60, 0], [100, 60, 0]]}},
              {name: Look, CatmullRomSpline: {points: [[0, 32, 40], [100, 32, 40]]}}]},
  {name: Off, CameraFlightStep: {positionPath: Camera, lookPath: Look, active: false},
   children: [{name: Camera, CatmullRomSpline: {points: [[0, 60, 0], [100, 60, 0]]}},
              {name: Look, CatmullRomSpline: {points: [[0, 32, 40], [100, 32, 40]]}}]},
  {name: Wait, WaitStep: {delayAfter: 3}}])";

    Ref<GameCameraController> camera;
};

TEST_F(CameraAndWorldStepsTest, FlightsInARowHoldTheCameraAsOneShotAndTheLastGivesItBack) {
    const Ref<Mission> mission =
        StartMission(kFlights, "[../Steps/First, ../Steps/Second, ../Steps/Off, ../Steps/Wait]");
    const Ref<CameraFlightStep> first = StepNamed<CameraFlightStep>(mission, "First");
    const Ref<CameraFlightStep> second = StepNamed<CameraFlightStep>(mission, "Second");
    EXPECT_FLOAT_EQ(first->GetTotalTime(), 2);
    EXPECT_TRUE(camera->IsModePushed());
    PlaySeconds(mission, 1.4);
    // 0.9 s of the 1 s flight are gone after the 0.5 s delay, so an even pace gives x = 90; the
    // wide tolerance leaves room for easing and frame steps.
    EXPECT_NEAR(camera->GetPivot()->Position().x, 90, 12) << "most of the way at 1.4 s of 0.5 + 1";
    // Now at 2.2 s, just past the 2 s of the first flight, so the second has barely left x = 100.
    // A path flown forwards would still be near 0 here.
    PlaySeconds(mission, 0.8);
    EXPECT_FALSE(first->HoldsCamera());
    EXPECT_TRUE(camera->IsModePushed()) << "held on for the next flight";
    EXPECT_TRUE(second->HoldsCamera());
    EXPECT_GT(camera->GetPivot()->Position().x, 60) << "the reversed path starts at its end";
    // At 3.4 s both flights are over, but the 3 s delay of Wait has only begun; the later 3.2 s
    // carry it past its end.
    PlaySeconds(mission, 1.2);
    EXPECT_FALSE(camera->IsModePushed()) << "given back after the last flight";
    EXPECT_EQ(StepNamed<CameraFlightStep>(mission, "Off")->GetState(), StepState::Finished);
    EXPECT_EQ(StepNamed<WaitStep>(mission, "Wait")->GetState(), StepState::Running) << "waiting its delay";
    PlaySeconds(mission, 3.2);
    EXPECT_EQ(StepNamed<WaitStep>(mission, "Wait")->GetState(), StepState::Finished);
}

TEST_F(CameraAndWorldStepsTest, AMissionAbortedMidFlightGivesTheCameraBack) {
    const Ref<Mission> mission = StartMission(kFlights, "[../Steps/First]");
    // The flight lasts 2 s, so the abort comes while it still holds the camera and the step cannot
    // give it back by finishing.
    PlaySeconds(mission, 0.5);
    ASSERT_TRUE(camera->IsModePushed());
    mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
    PlayFrames(mission, 5);
    EXPECT_FALSE(camera->IsModePushed());
}

TEST_F(CameraAndWorldStepsTest, ControlOptionsFollowTheChoiceAndOtherValuesChangeNothing) {
    struct Case {
        std::int32_t choice;
        std::int32_t mode;
        std::int32_t variant;
    };
    ControlOptionStep& step = GameObject::Create("Option").AddComponent<ControlOptionStep>();
    // The order matters, as each case starts from the settings the last one left. Choice 3 sets
    // variant 1, so choice 2 has to clear it again, and the unknown choice 5 must leave the 1, 0
    // of choice 2 in place. No frame is played in between: the step has to apply its choice as the
    // coroutine starts.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{3, 1, 1}, Case{2, 1, 0}, Case{5, 1, 0}}) {
        step.optionChoice = c.choice;
        step.StartCoroutine(step.Execute());
        EXPECT_EQ(GameOptions::GetControlMode(), c.mode) << c.choice;
        EXPECT_EQ(GameOptions::GetControlVariant(), c.variant) << c.choice;
    }
}

TEST_F(CameraAndWorldStepsTest, AMissingPlaceEndsItsPresentationAtOnceAndResetStepsRunAfresh) {
    const Ref<Mission> mission = StartMission(R"([
  {name: Show, LocationPresentationStep: {locationName: NoSuchPlace}},
  {name: Convoy, ConvoyStep: {duration: 0.5}}])",
                                              "[../Steps/Show, ../Steps/Convoy]");
    PlaySeconds(mission, 1.5);
    const Ref<ConvoyStep> convoy = StepNamed<ConvoyStep>(mission, "Convoy");
    EXPECT_EQ(StepNamed<LocationPresentationStep>(mission, "Show")->GetState(), StepState::Finished);
    EXPECT_EQ(convoy->GetState(), StepState::Finished) << "no convoy in this scene: the step does not wait";
    convoy->Reset();
    EXPECT_EQ(convoy->GetElapsed(), 0);
}

TEST_F(CameraAndWorldStepsTest, AClockStoppedForTheStageRunsAgainWhenTheStageEndsOnlyIfTheStepStoppedIt) {
    const Ref<EnvironmentController> environment =
        Instantiate(Resources::LoadPrefab("world/environment"))->GetComponent<EnvironmentController>();
    RunFrames(3);
    environment->SetReady(true);
    // Both steps ask to stop the clock, but only Evening finds it running and so owns the stop.
    // Again would restore at the mission's end, so a clock that runs in stage 1, with the mission
    // still going, shows that Evening's stop was undone and that Again held nothing.
    const Ref<Mission> mission = StartMission(R"([
  {name: Evening, TimeOfDayStep: {preset: 3, stopClock: true}},
  {name: Again, TimeOfDayStep: {preset: 3, stopClock: true, restoreMode: MissionEnd}}])",
                                              "[../Steps/Evening, ../Steps/Again]");
    PlayFrames(mission, 5);
    EXPECT_FALSE(environment->IsClockRunning());
    EXPECT_TRUE(StepNamed<TimeOfDayStep>(mission, "Evening")->HasStoppedClock());
    EXPECT_FALSE(StepNamed<TimeOfDayStep>(mission, "Again")->HasStoppedClock()) << "the clock stood already";
    const float evening = environment->GetTimeOfDay();
    PlaySeconds(mission, 1);
    // Exact equality is meant: a stopped clock may not creep at all over the 30 frames played.
    EXPECT_EQ(environment->GetTimeOfDay(), evening);
    FirstTask(mission)->CompleteNow();
    PlaySeconds(mission, 1);
    EXPECT_EQ(mission->GetCurrentStageIndex(), 1);
    EXPECT_TRUE(environment->IsClockRunning());
}

} // namespace
} // namespace sitework::test
