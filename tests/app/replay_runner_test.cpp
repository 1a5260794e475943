#include "app/replay_runner.h"
#include "engine/input/widget_locator.h"
#include "support/input_description.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace sitework::app {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A screen whose widgets and labels the test puts there.
class PretendScreen : public engine::WidgetLocator {
public:
    // Looks the whole path up, with no partial match, and returns the place as it is at that
    // moment, so a test can change `reachable` between two frames and the next lookup sees it.
    std::optional<engine::WidgetPlace> FindWidget(std::string_view path) const override {
        const auto found = widgets.find(std::string(path));
        return found == widgets.end() ? std::nullopt : std::optional(found->second);
    }

    // A part of a label is enough: "Welcome" is found in "Welcome back, Tom". The place that comes
    // back is a default one, so it says that the text shows but not where.
    std::optional<engine::WidgetPlace> FindText(std::string_view text) const override {
        for (const std::string& label : labels) {
            if (label.find(text) != std::string::npos) {
                return engine::WidgetPlace{};
            }
        }
        return std::nullopt;
    }

    std::map<std::string, engine::WidgetPlace> widgets;
    std::vector<std::string> labels;
};

// Declared ahead because the fixture takes the truck by reference. DriveWith needs its members and
// so is defined after the struct.
struct PretendTruck;

class ReplayRunnerTest : public testing::Test {
protected:
    // Sets up the input, the screen and the screenshots. The hooks for the camera, traffic, rain
    // and machine are left for the tests that need them to set before Start.
    ReplayRunnerTest() {
        services.queueInput = [this](engine::InputEvent event) { queued.push_back(test::Describe(event)); };
        services.widgetLocator = [this] { return &screen; };
        services.saveScreenshot = [this](const std::filesystem::path& file) { screenshots.push_back(file); };
    }

    // Replaces the runner of any earlier script, so one test can play several in turn. The name
    // given here is the one that failure messages begin with, as in "test.replay:2:".
    void Start(std::string_view text) { runner.emplace(ReplayScript::Parse(text, "test.replay"), services); }

    /// What each frame was given, until the replay ends.
    std::vector<std::vector<std::string>> RunToEnd() {
        std::vector<std::vector<std::string>> frames;
        while (runner->BeforeFrame() == ReplayRunner::Status::Playing) {
            // Takes the events and leaves the list empty, so a frame without input gives an empty
            // entry. Events queued by the call that ends the replay, or that throws, are not in
            // the result and stay in `queued`.
            frames.push_back(std::exchange(queued, {}));
        }
        return frames;
    }

    /// The player drives `truck`, which hears the keys that the runner holds.
    void DriveWith(PretendTruck& truck);

    // Parsing is inside the try as well, so a line that cannot be read and a step that times out
    // are both reported here. An exception of another type passes through and fails the test.
    std::string FailureOf(std::string_view text) {
        try {
            Start(text);
            RunToEnd();
        } catch (const ReplayError& error) {
            return error.what();
        }
        return "no failure";
    }

    PretendScreen screen;
    AppServices services;
    std::optional<ReplayRunner> runner;
    // Grows over the frames until somebody takes or clears it, so a test that calls BeforeFrame
    // itself sees the input of all the frames since then.
    std::vector<std::string> queued;
    std::vector<std::filesystem::path> screenshots;
};

// Times become frames of 1/30 s. The drag's 100 ms are 3 frames, so (30, -60) is covered in steps
// of (10, -20), from 100 50 to 130 -10, and the button goes up with the last one. The 50 ms of the
// axis are one and a half frames and take 2: the value, an empty frame, then 0. The Escape after
// `quit` must leave no trace.
TEST_F(ReplayRunnerTest, APlayerPressesDragsHoldsAndTypesAFrameAtATime) {
    screen.widgets["Play"] = {.center = {100, 50}, .reachable = true};

    Start(
        "press Play\ndrag Play 30 -60 100ms\nkey Escape\naxis Throttle 0.5 50ms\ntype hi\nwait 50ms\nquit\nkey Escape");
    EXPECT_THAT(RunToEnd(),
                ElementsAre(ElementsAre("mouse 100 50", "key 323 down"), ElementsAre("key 323 up"),
                            ElementsAre("mouse 100 50", "key 323 down"), ElementsAre("mouse 110 30"),
                            ElementsAre("mouse 120 10"), ElementsAre("mouse 130 -10", "key 323 up"),
                            ElementsAre("key 27 down"), ElementsAre("key 27 up"), ElementsAre("named Throttle 0.5"),
                            IsEmpty(), ElementsAre("named Throttle 0"), ElementsAre("text hi"), IsEmpty(), IsEmpty()));
    // Asking again after the end still answers Finished and does not start on the step after
    // `quit`.
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Finished);
}

TEST_F(ReplayRunnerTest, StepsWaitForWhatThePlayerWouldWaitFor) {
    screen.widgets["Play"] = {.center = {5, 5}, .reachable = false};
    Start("wait text Welcome\nscreenshot menu.png\npress Play\n");
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    // The wait ends in the next frame, and the screenshot is saved in that same call. The press is
    // still held back, because its widget is there but not reachable.
    screen.labels.push_back("Welcome back, Tom");
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    EXPECT_THAT(screenshots, ElementsAre("menu.png"));
    EXPECT_THAT(queued, IsEmpty()) << "a covered widget is not pressed";

    screen.widgets["Play"].reachable = true;
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    EXPECT_THAT(queued, ElementsAre("mouse 5 5", "key 323 down"));
}

// The hook's answer is empty while the point is off the screen, and the step waits as it does for
// a widget that is missing. Once there is an answer, 50 ms of holding put the release 2 frames
// after the press.
TEST_F(ReplayRunnerTest, APressOnTheWorldGoesWhereTheCameraShowsThePoint) {
    std::optional<Vector2> shown;
    std::vector<Vector3> asked;
    services.worldToScreen = [&](const Vector3& point) {
        asked.push_back(point);
        return shown;
    };
    Start("hold world 10 2 -30 50ms\n");
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    EXPECT_THAT(queued, IsEmpty()) << "the point is not on the screen yet";
    shown = Vector2(400, 220);
    EXPECT_THAT(RunToEnd(),
                ElementsAre(ElementsAre("mouse 400 220", "key 323 down"), IsEmpty(), ElementsAre("key 323 up")));
    EXPECT_EQ(asked.back(), Vector3(10, 2, -30));

    shown.reset();
    EXPECT_THAT(FailureOf("wait 1s\npress world 1 2 3"),
                HasSubstr("test.replay:2: waited 10 s for the point 1 2 3 of the world to be on the screen"));
}

TEST_F(ReplayRunnerTest, ADriverWaitsForGreenAndForAGapInTheTraffic) {
    std::string lamp = "red";
    bool carNear = true;
    std::vector<std::pair<Vector3, float>> looked;
    services.trafficLightShown = [&](const Vector3&) { return std::optional<std::string>(lamp); };
    services.trafficNear = [&](const Vector3& point, float radius) {
        looked.emplace_back(point, radius);
        return carNear;
    };
    // The first three numbers are the point. In `wait clear` the fourth, 25, is the radius, and
    // the last value of both steps is the time allowed. Steps run in order, and one that is met
    // passes on within the same frame.
    Start("wait light -14.5 32 22.5 green 5s\nwait clear 40 32 20 25 5s\nkey W\n");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    }
    EXPECT_TRUE(looked.empty()) << "the gap is looked for only once the light shows green";
    lamp = "green";
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    // Exactly one look: the frame that sees green also asks about the road at once, and the car
    // that is near then stops it before the key.
    EXPECT_THAT(looked, ElementsAre(std::pair(Vector3(40, 32, 20), 25.0f)));
    EXPECT_THAT(queued, IsEmpty()) << "a car is still near";
    carNear = false;
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    EXPECT_THAT(queued, ElementsAre("key 119 down"));

    lamp = "yellow";
    EXPECT_THAT(FailureOf("wait light 1 2 3 green 1s"),
                HasSubstr("test.replay:1: waited 1 s for the traffic light nearest 1 2 3 to show green"));
    carNear = true;
    EXPECT_THAT(FailureOf("wait 1s\nwait clear 1 2 3 10 2s"),
                HasSubstr("test.replay:2: waited 2 s for the road within 10 m of 1 2 3 to be clear of cars"));
    // Without the hook the step does not fail at once. It waits out its second and gives the same
    // kind of message as a light that stays on another colour.
    services.trafficLightShown = nullptr;
    EXPECT_THAT(FailureOf("wait light 1 2 3 red 1s"), HasSubstr("to show red")) << "no lights: it never shows";
}

// The reverse of `wait clear`: the same hook is asked, but here a car in the radius ends the wait
// and an empty road runs it out of time.
TEST_F(ReplayRunnerTest, AWaitForACarLastsUntilOneComesNear) {
    bool carNear = false;
    services.trafficNear = [&](const Vector3&, float) { return carNear; };
    Start("wait car 1 2 3 10 5s\nkey W\n");
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    EXPECT_THAT(queued, IsEmpty());
    carNear = true;
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    EXPECT_THAT(queued, ElementsAre("key 119 down"));
    carNear = false;
    EXPECT_THAT(FailureOf("wait car 1 2 3 10 1s"),
                HasSubstr("test.replay:1: waited 1 s for a car to come within 10 m of 1 2 3, and none came"));
}

TEST_F(ReplayRunnerTest, AWaitForRainLastsUntilItFallsThatHardAndTakesNoFrameWhenItDoes) {
    float rain = 0.2f;
    services.rainFalling = [&] { return rain; };
    Start("wait rain 0.5 5s\nkey W\n");
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    EXPECT_THAT(queued, IsEmpty()) << "a drizzle is not the storm";
    // Rain of exactly the amount asked for is enough, so the limit itself counts as reached.
    rain = 0.5f;
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    EXPECT_THAT(queued, ElementsAre("key 119 down")) << "the key goes down in the frame the rain is there";
    rain = 0.1f;
    EXPECT_THAT(FailureOf("wait rain 0.5 1s"),
                HasSubstr("test.replay:1: waited 1 s for rain of at least 0.5, and it fell at 0.1"));
    services.rainFalling = nullptr;
    EXPECT_THAT(FailureOf("wait rain 0.5 1s"), HasSubstr("it fell at 0")) << "no sky: it stays dry";
}

/// A truck that the keys drive: W speeds it up, S slows it, A and D turn it.
struct PretendTruck {
    Vector3 position;
    float heading = 0;
    float kmh = 0;
    std::map<std::string, bool> held;

    void Hear(const std::string& event) {
        for (const char* key : {"119", "115", "97", "100"}) {
            if (event == fmt::format("key {} down", key) || event == fmt::format("key {} up", key)) {
                held[key] = event.ends_with("down");
            }
        }
    }

    // Moves one frame of 1/30 s: at 36 km/h that is 10 m/s, or a third of a metre. W wins over S,
    // and with neither held the speed drops by 0.1 a frame and goes below zero. Heading 0 looks
    // along +z and grows toward +x, so D turns right.
    void Step() {
        kmh += held["119"] ? 1.0f : held["115"] ? -2.0f : -0.1f;
        heading += (held["100"] ? 0.04f : 0.0f) - (held["97"] ? 0.04f : 0.0f);
        const float metres = kmh / 3.6f / 30.0f;
        position += Vector3(std::sin(heading), 0, std::cos(heading)) * metres;
    }
};

// Lets the truck hear the same text that the tests compare, which is why the event is recorded
// first and then read back from the list. The hooks refer to `truck` itself, so it has to live as
// long as frames are played, and assigning a new truck to it resets the machine without setting
// the hooks again.
void ReplayRunnerTest::DriveWith(PretendTruck& truck) {
    services.drivenMachine = [&truck] {
        return DrivenMachine{truck.position, Vector3(std::sin(truck.heading), 0, std::cos(truck.heading)), truck.kmh};
    };
    services.queueInput = [this, &truck](engine::InputEvent event) {
        queued.push_back(test::Describe(event));
        truck.Hear(queued.back());
    };
}

TEST_F(ReplayRunnerTest, ADriveHoldsTheKeysThatTakeTheMachineToThePointAndLetsGoThere) {
    PretendTruck truck;
    DriveWith(truck);
    // The point is x 40, z 60, about 72 m away and 0.59 rad to the right of where the truck looks,
    // to be reached at 30 km/h within 30 s.
    Start("drive 40 60 30 30s\nquit\n");
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    EXPECT_THAT(queued, ElementsAre("key 100 down", "key 119 down")) << "the point lies ahead and to the right";
    float fastest = 0;
    // The keys are set before the truck moves, and the call that finishes is followed by no step.
    // The position checked below is therefore the one at which the keys were let go.
    while (runner->BeforeFrame() == ReplayRunner::Status::Playing) {
        truck.Step();
        fastest = std::max(fastest, truck.kmh);
    }
    EXPECT_LT((truck.position - Vector3(40, 0, 60)).Magnitude(), DriveTo::kRadius + 0.5f);
    EXPECT_LT(fastest, 30 + 2) << "no faster than it was asked to go";
    EXPECT_THAT(truck.held, testing::Each(testing::Pair(testing::_, false))) << "every key let go at the point";

    // FailureOf plays the frames without calling Step, so the truck stays at the origin whatever
    // keys it is given, and the distance in the message is still the full 500 m.
    truck = {};
    truck.heading = 3.0f;
    EXPECT_THAT(FailureOf("drive 0 500 30 2s"),
                HasSubstr("test.replay:1: drove 2 s toward 0 500, and it is still 500 m away"));
    services.drivenMachine = nullptr;
    EXPECT_THAT(FailureOf("drive 0 500 30 2s"), HasSubstr("and the player drives none"));
}

/// A drive until a label shows lets every key go in the frame that it is seen, far from the point, and goes on.
TEST_F(ReplayRunnerTest, ADriveUntilATextShowsLetsGoWhenItDoes) {
    // Twenty frames of W bring the truck to 20 km/h and about 2 m from its start, still under the
    // 30 asked for and far from the point. Only the label can end the drive then.
    PretendTruck truck;
    DriveWith(truck);
    Start("drive 0 500 30 60s until text \"Level reached\"\nkey Escape\n");
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
        truck.Step();
    }
    EXPECT_TRUE(truck.held["119"]) << "still on its way";
    queued.clear();
    screen.labels.push_back("Level reached");
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    EXPECT_THAT(queued, ElementsAre("key 119 up", "key 27 down")) << "let go at once, and on";
    EXPECT_GT((truck.position - Vector3(0, 0, 500)).Magnitude(), 400.0f);
}

/// A key held until a label shows goes up in the frame that the label is seen, and fails at its line if it never is.
TEST_F(ReplayRunnerTest, AKeyHeldUntilATextShowsGoesUpWhenItDoesAndFailsWhenItDoesNot) {
    Start("key D 1s until text Hook\nkey Escape\n");
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    // One event for two frames: a held key is sent down once and not repeated.
    EXPECT_THAT(std::exchange(queued, {}), ElementsAre("key 100 down"));
    screen.labels.push_back("Hook on");
    EXPECT_EQ(runner->BeforeFrame(), ReplayRunner::Status::Playing);
    EXPECT_THAT(std::exchange(queued, {}), ElementsAre("key 100 up", "key 27 down")) << "let go at once, and on";

    screen.labels.clear();
    EXPECT_THAT(FailureOf("wait 1s\nkey D 100ms until text Hook"),
                HasSubstr("test.replay:2: held the key 0.1 s for the text 'Hook', and it did not come"));
    EXPECT_THAT(FailureOf("key D 1s until Hook"), HasSubstr("test.replay:1: a key held for a time may be let go"));
}

/// A key held until the machine reaches a point goes up in the frame that it is near enough, wherever the machine
/// started from and however fast it went; it fails at its line when the time runs out first or nothing is driven.
TEST_F(ReplayRunnerTest, AKeyHeldUntilTheMachineReachesAPointGoesUpThere) {
    PretendTruck truck;
    DriveWith(truck);
    for (const float start : {0.0f, 2.0f, -3.0f}) {
        truck = {};
        truck.position = Vector3(0, 0, start);
        Start("key W 30s until at 0 10 0.5\nquit\n");
        while (runner->BeforeFrame() == ReplayRunner::Status::Playing) {
            truck.Step();
        }
        EXPECT_FALSE(truck.held["119"]) << "let go, from " << start;
        EXPECT_NEAR(truck.position.z, 10.0f, 0.5f) << "where it was let go, from " << start;
    }

    truck = {};
    EXPECT_THAT(FailureOf("wait 1s\nkey W 100ms until at 0 50 1"),
                HasSubstr("test.replay:2: held the key 0.1 s to reach 0 50, and the machine is still 50.00 m away"));
    // The time ran out, yet the key was sent up before the error was thrown. Without that the
    // machine would go on hearing it as held.
    EXPECT_FALSE(truck.held["119"]) << "let go all the same";
    services.drivenMachine = nullptr;
    EXPECT_THAT(FailureOf("key W 100ms until at 0 50 1"), HasSubstr("and the player drives no machine"));
    EXPECT_THAT(FailureOf("key W 1s until at 0 50 0"), HasSubstr("test.replay:1: 0 is no distance"));
    EXPECT_THAT(FailureOf("key W 1s until near 0 50"), HasSubstr("'until at' a point of the ground, 'until hook'"));
}

/// A brake held until the machine stands goes up in the frame that it is slow enough, before it would back away, and
/// fails at its line when the time runs out first.
TEST_F(ReplayRunnerTest, AKeyHeldUntilTheMachineIsSlowEnoughGoesUpThen) {
    PretendTruck truck;
    truck.kmh = 20;
    services.drivenMachine = [&] { return DrivenMachine{truck.position, Vector3(0, 0, 1), truck.kmh}; };
    services.queueInput = [&](engine::InputEvent event) {
        queued.push_back(test::Describe(event));
        truck.Hear(queued.back());
    };
    Start("key S 10s until speed 0.5\nquit\n");
    while (runner->BeforeFrame() == ReplayRunner::Status::Playing) {
        truck.Step();
    }
    EXPECT_FALSE(truck.held["115"]) << "let go";
    EXPECT_NEAR(truck.kmh, 0.0f, 2.5f) << "stood, not backing away";

    truck.kmh = 20;
    // The truck is not stepped here, so the 3 frames of braking leave it at 20.0.
    EXPECT_THAT(FailureOf("wait 1s\nkey S 100ms until speed 0.5"),
                HasSubstr("test.replay:2: held the key 0.1 s to go 0.5 km/h, and the machine still goes 20.0"));
    EXPECT_THAT(FailureOf("key S 1s until speed -1"), HasSubstr("test.replay:1: -1 is no speed"));
}

/// A key held until the hook hangs over a point goes up in the frame that the hook is near enough, seen from above,
/// whatever its height and wherever the slew started; the machine's own place does not count, and a machine with no
/// hook fails at the line.
TEST_F(ReplayRunnerTest, AKeyHeldUntilTheHookHangsOverAPointGoesUpThere) {
    // A crane at the origin whose hook hangs 8 m out and 5 m up, slewing right while D is held.
    PretendTruck crane;
    services.drivenMachine = [&] { return DrivenMachine{crane.position, Vector3(0, 0, 1), 0}; };
    // The hook follows the heading alone and leaves the crane's position out. Step also lets the
    // crane drift a little as it coasts, and that must not matter to the result.
    services.heldHook = [&] { return Vector3(8 * std::sin(crane.heading), 5, 8 * std::cos(crane.heading)); };
    services.queueInput = [&](engine::InputEvent event) {
        queued.push_back(test::Describe(event));
        crane.Hear(queued.back());
    };
    for (const float start : {0.0f, 0.5f, -1.0f}) {
        crane = {};
        crane.heading = start;
        Start("key D 30s until hook 8 0 0.5\nquit\n");
        while (runner->BeforeFrame() == ReplayRunner::Status::Playing) {
            crane.Step();
        }
        EXPECT_FALSE(crane.held["100"]) << "let go, from " << start;
        // The hook is over (8, 0) when the heading is a quarter turn. Half a metre at a reach of 8
        // m is 0.0625 rad to either side, and a step of 0.04 rad cannot skip that span.
        EXPECT_NEAR(crane.heading, std::numbers::pi_v<float> / 2, 0.5f / 8) << "over the point, from " << start;
    }
    // In line with a spot beyond the hook's reach, seen from the slewing ring: it stops on the way there.
    crane = {};
    // The spot is 16 m out and the hook reaches 8, so by plain distance it would never come within
    // 0.5 m. With `from 0 0` what counts is how far the hook is from the line between the two
    // points.
    Start("key D 30s until hook 16 0 0.5 from 0 0\nquit\n");
    while (runner->BeforeFrame() == ReplayRunner::Status::Playing) {
        crane.Step();
    }
    EXPECT_NEAR(crane.heading, std::numbers::pi_v<float> / 2, 0.5f / 8) << "in line with the spot";
    // The crane still stands where the last script left it, at about 1.52 rad, with the hook near
    // (7.99, 0.41). The goal lies toward -z, so the hook is on the far side of the ring. There the
    // distance is taken to the ring itself, 8.00 m, and not to the line drawn on backwards, which
    // would give 7.99.
    EXPECT_THAT(FailureOf("key D 100ms until hook 0 -16 0.5 from 0 0"),
                HasSubstr("to reach 0 -16 seen from 0 0, and the hook is still 8.00 m off the line"))
        << "behind the ring, as far as the ring";
    EXPECT_THAT(FailureOf("key D 1s until hook 8 0 1 from 8 0"), HasSubstr("test.replay:1: a point seen from itself"));
    EXPECT_THAT(FailureOf("key D 1s until hook 8 0 1 to 0 0"), HasSubstr("test.replay:1: a point to reach may be"));

    // At heading 0 the hook hangs at x 0, z 8, and the goal is x 8, z 0: the root of 64 + 64 is
    // 11.31. The machine stands right on the goal, and counting the hook's height of 5 m would
    // give 12.37, so the message rules out both.
    crane = {};
    crane.position = Vector3(8, 0, 0);
    EXPECT_THAT(FailureOf("wait 1s\nkey D 100ms until hook 8 0 1"),
                HasSubstr("test.replay:2: held the key 0.1 s to reach 8 0, and the hook is still 11.31 m away"))
        << "the hook is slewed, not the machine";
    services.heldHook = nullptr;
    EXPECT_THAT(FailureOf("key D 100ms until hook 8 0 1"),
                HasSubstr("and the machine in the player's hands has no hook"));
}

/// A boom lowered until the bucket's teeth are in the ground as deep as the cut needs goes up in the frame that they
/// are, from wherever they hung; it fails at its line when the time runs out first or the machine has no digging
/// tool over the ground.
TEST_F(ReplayRunnerTest, AKeyHeldUntilTheTeethAreInTheGroundGoesUpThere) {
    // An excavator whose teeth go 5 cm down a frame while S is held.
    PretendTruck excavator;
    // Counted downward from the ground: negative while the teeth hang above it, positive once they
    // are in. The loop below changes it directly, without Step.
    float depth = 0;
    services.heldTeethDepth = [&] { return std::optional(depth); };
    services.queueInput = [&](engine::InputEvent event) {
        queued.push_back(test::Describe(event));
        excavator.Hear(queued.back());
    };
    for (const float start : {-2.0f, -0.3f, 0.1f}) {
        excavator = {};
        depth = start;
        Start("key S 30s until teeth 0.45\nquit\n");
        while (runner->BeforeFrame() == ReplayRunner::Status::Playing) {
            depth += excavator.held["115"] ? 0.05f : 0.0f;
        }
        EXPECT_FALSE(excavator.held["115"]) << "let go, from " << start;
        // The key goes up in the first frame at or past 0.45, and a frame adds 0.05, so the teeth
        // can be no more than about one frame's travel too deep. From -2 that takes some 49
        // frames.
        EXPECT_NEAR(depth, 0.45f, 0.05f) << "as deep as the cut needs, from " << start;
    }

    depth = -2;
    EXPECT_THAT(FailureOf("wait 1s\nkey S 100ms until teeth 0.45"),
                HasSubstr("test.replay:2: held the key 0.1 s for the teeth to go 0.45 m in, and they are 2.00 m above "
                          "the ground"));
    // The hook is set but its answer is empty, which stands for a machine with no tool over the
    // ground. That gets a message of its own instead of a depth.
    services.heldTeethDepth = [] { return std::optional<float>(); };
    EXPECT_THAT(FailureOf("key S 100ms until teeth 0.45"),
                HasSubstr("and the machine in the player's hands has no digging tool over the ground"));
    EXPECT_THAT(FailureOf("key S 1s until teeth"), HasSubstr("test.replay:1:"));
}

TEST_F(ReplayRunnerTest, AWaitThatTimesOutFailsTheRunAtItsLine) {
    screen.widgets["Covered"] = {.reachable = false};
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1s\nwait widget Options 2s", "test.replay:2: waited 2 s for the widget 'Options', and it did not come"},
        {"wait text \"Game over\"", "test.replay:1: waited 10 s for the text 'Game over'"},
        {"\npress Missing", "test.replay:2: waited 10 s for the widget 'Missing' to press"},
        {"press Covered", "test.replay:1: the widget 'Covered' cannot be pressed: something covers it"},
    };
    for (const auto& [text, complaint] : cases) {
        EXPECT_THAT(FailureOf(text), HasSubstr(complaint));
    }

    // FailureOf catches ReplayError alone, so this passes only if the runner turns the hook's
    // runtime_error into one that names the line and keeps the cause.
    services.saveScreenshot = [](const std::filesystem::path&) { throw std::runtime_error("the disk is full"); };
    EXPECT_THAT(FailureOf("wait 1s\nscreenshot a.png"), HasSubstr("test.replay:2: cannot save the screenshot: the"));
    services.widgetLocator = nullptr;
    EXPECT_THAT(FailureOf("key Escape\nwait widget Play"), HasSubstr("test.replay:2: nothing on the screen can be"));
}

TEST_F(ReplayRunnerTest, ATriedStepThatDoesNotComeGoesOnToTheNext) {
    screen.widgets["Covered"] = {.reachable = false};
    screen.widgets["Play"] = {.center = {7, 7}, .reachable = true};
    // The tried presses without a time use the usual 10 s, or 300 frames, and the tried text its
    // own 100 ms, or 3 frames. Running out of time there moves on to the next step instead of
    // throwing.
    Start("try press Covered\ntry wait text Refused 100ms\ntry press Missing\ntry press Play\npress Play");
    const std::vector<std::vector<std::string>> frames = RunToEnd();
    const std::vector<std::string> press{"mouse 7 7", "key 323 down"};
    // Two waits of 10 s and one of 0.1 s pass without a press; then the tried press that can be made is made.
    ASSERT_EQ(frames.size(), 300u + 3u + 300u + 2u + 2u);
    // The last four frames are two presses of two frames each, down and then up. Everything before
    // them has to be empty, and a tried press that can be made gives the same input as a plain
    // one.
    EXPECT_TRUE(std::all_of(frames.begin(), frames.end() - 4, [](const auto& frame) { return frame.empty(); }));
    EXPECT_EQ(frames[frames.size() - 4], press);
    EXPECT_EQ(frames[frames.size() - 2], press);
}

TEST_F(ReplayRunnerTest, APressMadeIfItCanGoesOnAtOnceWhenItCannot) {
    screen.widgets["Covered"] = {.reachable = false};
    screen.widgets["Play"] = {.center = {7, 7}, .reachable = true};
    // Unlike `try`, `if` does not wait: the covered and the missing widget are passed over within
    // the first call, which goes on to press Play.
    Start("if press Covered\nif press Missing\nif press Play\nwait 100ms");
    const std::vector<std::vector<std::string>> frames = RunToEnd();
    // No frame passes for the two that cannot be made; the one that can is made in the first frame.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0], (std::vector<std::string>{"mouse 7 7", "key 323 down"}));
    EXPECT_EQ(frames[1], (std::vector<std::string>{"key 323 up"}));
}

} // namespace
} // namespace sitework::app
