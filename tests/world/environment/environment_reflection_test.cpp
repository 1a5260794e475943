/*
 * Counts rendered cube faces over controlled frames and seconds to check when the environment
 * renders its reflections again, and checks which cubemap and colour lookup it hands out. The
 * fixture registers a fleet with one truck before it spawns the environment, since the cube is
 * rendered only while there is a current machine. Tests enter the game, which costs one full
 * refresh of six faces, then move the clock, the truck or the setting and see how many faces that
 * adds. Flags, the reflection setting and the fleet service are global, so the fixture's
 * destructor resets them.
 */
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/config/game_settings.h"
#include "data/localization/localization_manager.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/texture.h"
#include "engine_api/resources/resources.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "support/engine_test.h"
#include "world/current_machine_fleet.h"
#include "world/environment/environment_controller.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

// The name in sunLight refers to the child declared at the end. The two lookup paths and the fixed
// cubemap path must lead to existing content, because the last test loads all three.
constexpr std::string_view kEnvironment = R"(
name: Environment
EnvironmentController:
  sunLight: Sun
  skyMaterial: materials/sky
  daySpeed: 0.0006
  timeOfDay: 0.5
  daylightCurve: [[0, 0], [1, 1]]
  colorLookupPath: world/color_lookup
  colorLookupPathAlt: world/color_lookup_showroom
  fixedCubemapPath: world/showroom_reflection
  timeOfDayKeyframes:
    - {key: 0, lightColor: "#FFFFFF", ambientColor: "#808080", fogColor: "#808080", lightEuler: [50, 0, 0], sunEuler: [50, 0, 0]}
children:
  - name: Sun
    Light: {}
)";

class EnvironmentReflectionTest : public test::EngineTest {
protected:
    EnvironmentReflectionTest() {
        GameSettings::SetRealtimeReflections(true);
        LocalizationManager::LoadTexts(true);
        SaveSlotManager::SelectSlot(1);
        fleet = &GameObject::Create("Fleet").AddComponent<test::CurrentMachineFleet>();
        fleet->current = Instantiate(Resources::LoadPrefab("machines/flatbed_truck"))->GetComponent<Machine>();
        fleet->current->Setup(nullptr);
        // The services refer to the fleet object itself, so a test changes the current machine
        // through fleet->current without registering the fleet again.
        MachineServices::Get().fleet = Ref<IMachineFleet>(fleet.Get());
        environment = Spawn(kEnvironment).GetComponent<EnvironmentController>();
        RunFrames(3);
    }
    ~EnvironmentReflectionTest() override {
        MachineServices::Get().fleet = {};
        GameFlags::Set(0);
        GameSettings::SetRealtimeReflections(true);
    }

    /// Into the game: the full refresh renders the six faces, one a frame.
    void EnterGame() {
        GameFlags::SetInGame(true);
        RunFrames(8);
        // A failed ASSERT leaves only this helper and the calling test runs on, so tests still
        // check the face count themselves.
        ASSERT_FALSE(environment->Reflections().IsRefreshRunning());
    }

    Ref<test::CurrentMachineFleet> fleet;
    Ref<EnvironmentController> environment;
};

TEST_F(EnvironmentReflectionTest, TheCubeIsRenderedWholeOnEntryThenAFaceAtATimeByTimeOrDistance) {
    RunFrames(5);
    EXPECT_EQ(environment->Reflections().GetFacesRendered(), 0) << "nothing is rendered outside the game";
    EnterGame();
    EXPECT_EQ(environment->Reflections().GetFacesRendered(), 6);
    EXPECT_EQ(environment->Reflections().GetFace(), 0) << "the full refresh leaves the timed face where it was";

    // 9.5 s stops short of the ten-second interval and the next second passes it, which adds one
    // timed face: 6 + 1 = 7.
    RunSeconds(9.5);
    EXPECT_EQ(environment->Reflections().GetFacesRendered(), 6);
    RunSeconds(1);
    EXPECT_EQ(environment->Reflections().GetFacesRendered(), 7) << "a face after ten seconds";
    EXPECT_EQ(environment->Reflections().GetFace(), 1);

    // Taken 30 m away, the truck is mirrored from where it stands now, without waiting for the timer.
    Transform& body = fleet->current->GetBodyTransform();
    body.SetPosition(body.Position() + Vector3{30, 0, 0});
    fleet->current->Tick();
    RunFrames(1);
    EXPECT_EQ(environment->Reflections().GetFacesRendered(), 8);
    EXPECT_LT(environment->Reflections().GetTimer(), 1);
    EXPECT_NEAR((environment->Reflections().GetMachinePosition() - fleet->current->GetLastPosition()).Magnitude(), 0,
                1);

    // Off, the cube stands still; on again, it is rendered whole, and the timer waits while that runs.
    GameSettings::SetRealtimeReflections(false);
    // Twelve seconds is longer than the ten-second interval, so a timer still at work would have
    // added a face here.
    RunSeconds(12);
    EXPECT_EQ(environment->Reflections().GetFacesRendered(), 8);
    GameSettings::SetRealtimeReflections(true);
    RunFrames(2);
    EXPECT_TRUE(environment->Reflections().IsRefreshRunning());
    RunFrames(6);
    // A whole cube on top of the earlier count: 8 + 6 = 14, with no timed face among them.
    EXPECT_EQ(environment->Reflections().GetFacesRendered(), 14);
    EXPECT_FALSE(environment->Reflections().IsRefreshRunning());
}

// A clock that jumps to another hour, as the developer's slider or a job's start makes it, is mirrored whole at once:
// wet ground at midnight shows no noon sky for the minute that the faces a time would take. A small step of the clock
// waits for the timed faces.
TEST_F(EnvironmentReflectionTest, AJumpOfTheClockToAnotherHourRendersTheCubeWholeAtOnce) {
    EnterGame();
    ASSERT_EQ(environment->Reflections().GetFacesRendered(), 6);
    // From noon at 0.5 to 0.6 is a tenth of the day and starts no refresh. From 0.6 to 0.0 is 0.4
    // of a day even by the shorter way round midnight, and does.
    environment->SetTimeOfDay(0.6f);
    RunFrames(8);
    EXPECT_EQ(environment->Reflections().GetFacesRendered(), 6) << "an hour on, by the clock's own pace";
    environment->SetTimeOfDay(0.0f);
    RunFrames(1);
    EXPECT_TRUE(environment->Reflections().IsRefreshRunning()) << "to midnight";
    RunFrames(7);
    EXPECT_EQ(environment->Reflections().GetFacesRendered(), 12);
    // Eight more frames would be enough for a second full refresh, so an unchanged count shows
    // that one jump is answered once.
    RunFrames(8);
    EXPECT_EQ(environment->Reflections().GetFacesRendered(), 12) << "once for the jump";
}

TEST_F(EnvironmentReflectionTest, NothingIsRenderedWithoutAMachineOrWhileSuppressed) {
    const Ref<Machine> truck = fleet->current;
    fleet->current = {};
    EnterGame();
    EXPECT_EQ(environment->Reflections().GetFacesRendered(), 0);
    fleet->current = truck;
    // With the truck back, only the suppression keeps the explicit refresh from rendering, so it
    // has to be set before StartRefresh.
    environment->Reflections().SetSuppressed(true);
    environment->Reflections().StartRefresh();
    RunFrames(8);
    EXPECT_EQ(environment->Reflections().GetFacesRendered(), 0);
}

TEST_F(EnvironmentReflectionTest, CubesByIndexAndTheShowroomsColourLookup) {
    // Index 0 is the live cube, index 1 the fixed one from fixedCubemapPath, and an index beyond
    // these gives null.
    EXPECT_NE(environment->Reflections().GetCubemap(0), nullptr);
    const auto fixed = environment->Reflections().GetCubemap(1);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->Depth(), 6);
    EXPECT_EQ(environment->Reflections().GetCubemap(1), fixed) << "loaded once and kept";
    EXPECT_EQ(environment->Reflections().GetCubemap(2), nullptr);

    // The variant is switched by a static call, yet it changes the lookup of the environment
    // already spawned.
    EnvironmentController::SetColorLookupVariant(true);
    const auto showroom = environment->Grading().GetLookup();
    ASSERT_NE(showroom, nullptr);
    EnvironmentController::SetColorLookupVariant(false);
    const auto normal = environment->Grading().GetLookup();
    ASSERT_NE(normal, nullptr);
    EXPECT_NE(normal->Name(), showroom->Name()) << "the normal lookup is back";
}

} // namespace
} // namespace sitework
