#include "data/config/app_config.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/rigidbody.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "startup/game_controller.h"
#include "startup/site_game_test.h"
#include "ui/loading/loading_screen.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/grid_streaming_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sitework {
namespace {

/// What the frames of one showing saw, from the request until the overlay is gone.
struct Showing {
    /// Frames from the end of the work to the done callback.
    int finishingFrames = 0;
    /// Frames after the overlay's pause in which the streamer had not settled.
    int busyFrames = 0;
    /// Held in every one of those frames but the last, in which the overlay has let go before it calls back.
    bool frozenThroughout = true;
    bool idleWhenDone = false;
    bool frozenAfter = false;
    std::vector<std::string> notes;
};

/// The site, its town following the camera, with a parking zone under the truck.
class GameLoadingWorldTest : public test::SiteGameTest {
protected:
    /// The frames of the overlay's pause before it waits for the world.
    static constexpr int kPauseFrames = 30;

    GameLoadingWorldTest() : SiteGameTest("  - {name: Parking Zone, position: [75, 0, 75]}\n") {}

    void Play() {
        ASSERT_NO_FATAL_FAILURE(PlayUntilInGame());
        camera = GameObject::Find("Camera");
        GridStreamingManager::Instance()->gridFocus = &camera->GetTransform();
        RunUntilIdle();
        truck = FleetManager::GetCurrentMachine();
        ASSERT_TRUE(truck);
    }

    void RunUntilIdle() {
        for (int frame = 0; frame < 2000 && LoadingScreen::State() != LoadingState::Idle; ++frame) {
            RunFrames();
        }
        ASSERT_EQ(LoadingScreen::State(), LoadingState::Idle);
    }

    static Routine Work() { co_await NextFrame(); }

    /// A showing whose world moves as its pause ends: the camera, which the town streams around, goes to the point,
    /// as when the player travels across town.
    Showing Show(Vector3 cameraTo, bool waitForStreaming) {
        Showing seen;
        bool done = false;
        LoadingScreen::Show(Work(), {[&] {
                                seen.notes.push_back("done");
                                seen.idleWhenDone = AssetStreamer::Instance()->IsIdle();
                                done = true;
                            }},
                            {[&] { seen.notes.push_back("timeout"); }}, waitForStreaming, kLoadingPlainBackground);
        bool frozen = true;
        for (int frame = 0; frame < 2000 && LoadingScreen::State() != LoadingState::Idle; ++frame) {
            RunFrames();
            if (LoadingScreen::State() != LoadingState::Finishing || done) {
                continue;
            }
            if (++seen.finishingFrames == kPauseFrames - 2) {
                camera->GetTransform().SetPosition(cameraTo);
            }
            if (seen.finishingFrames > kPauseFrames && !AssetStreamer::Instance()->IsIdle()) {
                ++seen.busyFrames;
            }
            seen.frozenThroughout = seen.frozenThroughout && frozen;
            frozen = truck->GetBody()->IsKinematic();
        }
        seen.frozenAfter = truck->GetBody()->IsKinematic();
        return seen;
    }

    Ref<GameObject> camera;
    Ref<Machine> truck;
};

TEST_F(GameLoadingWorldTest, TheGamesLoadPutsTheWorldBehindTheOverlayAndLeavingTakesItOut) {
    EXPECT_FALSE(LoadingScreen::World());
    Play();
    EXPECT_TRUE(LoadingScreen::World());
    GameController::LeaveGame(*GameController::Instance());
    RunUntilIdle();
    EXPECT_FALSE(LoadingScreen::World());
    TakeWarnings();
}

TEST_F(GameLoadingWorldTest, AMoveAcrossTownWaitsWithTheMachineHeldStillUntilTheStreamerHasSettled) {
    Play();
    const Showing seen = Show({375, 60, -375}, true);
    EXPECT_EQ(seen.notes, std::vector<std::string>{"done"});
    EXPECT_TRUE(seen.idleWhenDone);
    EXPECT_GT(seen.busyFrames, 0) << "the town was still coming in as the pause ended";
    EXPECT_TRUE(seen.frozenThroughout);
    EXPECT_FALSE(seen.frozenAfter) << "released once the world has settled";
    TakeWarnings();
}

TEST_F(GameLoadingWorldTest, WhereNoContentLiesTheWaitEndsAfterItsSettleFramesAndTheSkipSettingSkipsIt) {
    // Far outside the town no cell loads, so the streamer never reports settled; with nothing pending the overlay
    // stops waiting after its settle frames, long before its deadline.
    Play();
    const Showing waited = Show({5000, 60, 5000}, true);
    EXPECT_EQ(waited.notes, std::vector<std::string>{"done"});
    EXPECT_FALSE(waited.idleWhenDone);
    EXPECT_GT(waited.busyFrames, LoadingScreen::kSettleFrames);
    EXPECT_LT(waited.busyFrames, LoadingScreen::kSettleFrames + 5);

    camera->GetTransform().SetPosition({75, 60, 75});
    ASSERT_FALSE(Show({75, 60, 75}, true).notes.empty());
    AppConfig::SetStreamingWaitSkipped(true);
    const Showing skipped = Show({5000, 60, 5000}, true);
    EXPECT_EQ(skipped.notes, std::vector<std::string>{"done"});
    EXPECT_LE(skipped.busyFrames, 2) << "gone after the pause, as a showing that does not wait";
    TakeWarnings();
}

TEST_F(GameLoadingWorldTest, AReleasedTruckStartsFromRestWhereItWasHeldWithoutAJolt) {
    // Standing on its wheels, or rolling as the overlay comes up: held where it was, it is let go at rest, and
    // nothing kept from before the hold (its suspension, its wheels, the push of its drive) moves it then.
    Play();
    RunFrames(150); // settled on its wheels
    const Ref<Rigidbody> body = truck->GetBody();
    struct Case {
        const char* name;
        float rolling;
    };
    for (const Case one : {Case{"standing", 0.0f}, Case{"rolling", 4.0f}}) {
        body->SetVelocity(body->Rotation() * Vector3(0, 0, one.rolling));
        RunFrames(5);
        LoadingScreen::Show(Work(), {}, {}, false, kLoadingPlainBackground);
        Vector3 held;
        Quaternion facing;
        for (int frame = 0; frame < 2000 && LoadingScreen::State() != LoadingState::Idle; ++frame) {
            held = body->Position();
            facing = body->Rotation();
            RunFrames();
        }
        ASSERT_FALSE(body->IsKinematic()) << one.name;
        float farthest = 0;
        float turned = 0;
        float fastest = 0;
        for (int frame = 0; frame < 90; ++frame) {
            RunFrames();
            farthest = std::max(farthest, Vector3::Distance(body->Position(), held));
            turned = std::max(turned, Quaternion::Angle(body->Rotation(), facing));
            fastest = std::max({fastest, body->Velocity().Magnitude(), body->AngularVelocity().Magnitude()});
        }
        EXPECT_LT(farthest, 0.005f) << one.name;
        EXPECT_LT(turned, 0.1f) << one.name;
        EXPECT_LT(fastest, 0.02f) << one.name;
    }
    TakeWarnings();
}

TEST_F(GameLoadingWorldTest, TheMachineIsReleasedUnlessItsSupportsHoldItOrItStandsParked) {
    Play();
    struct Case {
        const char* name;
        void (*set)(Machine& machine);
        bool heldAfter;
    };
    const Case cases[] = {
        {"free", [](Machine&) {}, false},
        {"on its supports", [](Machine& machine) { machine.Couplings().SetSupportDeployed(true, false); }, true},
        {"parked",
         [](Machine& machine) {
             machine.Couplings().SetSupportDeployed(false, false);
             machine.Park(GameObject::Find("Parking Zone")->GetTransform());
         },
         true},
    };
    for (const Case& one : cases) {
        one.set(*truck);
        const Showing seen = Show({75, 60, 75}, false);
        EXPECT_TRUE(seen.frozenThroughout) << one.name;
        EXPECT_EQ(seen.frozenAfter, one.heldAfter) << one.name;
    }
    TakeWarnings();
}

} // namespace
} // namespace sitework
