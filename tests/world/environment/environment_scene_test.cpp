/*
 * Renders the game's environment over a small building site and compares colours and brightness
 * between pictures taken at different hours, on the map and under a street lamp. Picture sets the
 * clock, runs frames and captures the screen; PixelAt then finds a world point in that picture
 * through the scene's camera, so the same patch of ground can be compared from one picture to the
 * next. The last test follows a rocket celebration through the scene's root objects, the day phase
 * and the clock.
 */
#include "data/config/game_flags.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"
#include "world/environment/environment_controller.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework {
namespace {

class EnvironmentSceneTest : public test::EngineTest {
protected:
    EnvironmentSceneTest() {
        // The truck on a building site, seen as the driving camera sees it, under the game's own environment.
        Spawn(fmt::format("name: Site\nchildren:\n{}{}", test::kGroundYaml, test::kTruckOnSiteYaml));
        environment = Instantiate(Resources::LoadPrefab("world/environment"))->GetComponent<EnvironmentController>();
        // The scene starts the screen covered until the game's load uncovers it.
        environment->StartCoroutine(environment->Grading().FadeIn(0));
        RunFrames(3);
        // The path relies on the root being named Site above and on the scene's YAML giving it a
        // child named Camera.
        camera = GameObject::Find("Site/Camera")->GetComponent<Camera>();
    }

    /// The picture at a time of day, also kept as a file under `name`.
    std::shared_ptr<Texture2D> Picture(float timeOfDay, std::string_view name) {
        environment->SetTimeOfDay(timeOfDay);
        // Frames have to pass between the new hour and the capture, or the picture could still
        // show the light of the hour before.
        RunFrames(2);
        return test::CapturePicture(name);
    }

    // The point is projected with the camera as it stands now, so the camera must not move between
    // the capture and this call.
    Color PixelAt(const Texture2D& picture, const Vector3& world) const {
        return test::PixelAt(*camera, picture, world);
    }

    Ref<EnvironmentController> environment;
    Ref<Camera> camera;
};

using test::Brightness;

TEST_F(EnvironmentSceneTest, NoonDuskAndNightEachLookTheirPart) {
    const auto noon = Picture(0.5f, "day");
    EXPECT_EQ(environment->GetDayPhase(), DayPhase::Day);
    // 0.79 of a day is about 19:00 and still counts as Day, however low the light; 0.93 is about
    // 22:20 and counts as Night.
    const auto dusk = Picture(0.79f, "dusk");
    EXPECT_EQ(environment->GetDayPhase(), DayPhase::Day);
    const auto night = Picture(0.93f, "night");
    EXPECT_EQ(environment->GetDayPhase(), DayPhase::Night);

    const Vector3 ground{5.5f, 0, 3.5f};
    const Color sky[] = {noon->GetPixel(640, 700), dusk->GetPixel(640, 700), night->GetPixel(640, 700)};
    EXPECT_GT(sky[0].b, sky[0].r) << "a blue sky at noon";
    EXPECT_GT(Brightness(PixelAt(*noon, ground)), Brightness(PixelAt(*dusk, ground)));
    EXPECT_GT(Brightness(PixelAt(*dusk, ground)), Brightness(PixelAt(*night, ground)) * 1.5f);
    EXPECT_GT(PixelAt(*dusk, ground).r, PixelAt(*dusk, ground).b) << "warm light at dusk";
    EXPECT_GT(sky[2].b, sky[2].r) << "a blue night";
    EXPECT_LT(Brightness(sky[2]), Brightness(sky[0]) * 0.4f);
    EXPECT_GT(Brightness(PixelAt(*night, ground)), 0.02f) << "the moon still shows the site";
}

TEST_F(EnvironmentSceneTest, AStreetLampLightsTheGroundUnderItsHeadAtNight) {
    // The light that the town's cells put at the foot of a street lamp once night falls, its head hanging over the
    // point looked at: the ground there shows the lamp's warm light.
    const Vector3 ground{5.5f, 0, 3.5f};
    // The dark picture has to be taken before the lamp is spawned, and at the same hour, so that
    // the lamp is the only difference between the two.
    const float dark = Brightness(PixelAt(*Picture(0.93f, "street_lamp_off"), ground));
    const Ref<GameObject> lamp = Instantiate(Resources::LoadPrefab("world/street_lamp_light"));
    lamp->GetTransform().SetPosition(ground - Vector3(0, 0, 1.3f));
    const Color lit = PixelAt(*Picture(0.93f, "street_lamp_on"), ground);
    // The fixed 0.03 keeps the test meaningful on nearly black ground: a dark value of 0.02 asks
    // for more than 0.06, not just 0.03.
    EXPECT_GT(Brightness(lit), dark * 1.5f + 0.03f);
    EXPECT_GT(lit.r, lit.b) << "a warm light";
}

TEST_F(EnvironmentSceneTest, TheMapShowsTheTownAtMidnightAsAtNoonAndTheNightComesBackAfter) {
    const Vector3 ground{5.5f, 0, 3.5f};
    const float noon = Brightness(PixelAt(*Picture(0.5f, "map_noon"), ground));
    const float night = Brightness(PixelAt(*Picture(0.0f, "map_night_world"), ground));
    // If midnight were not much darker than noon to begin with, a map as bright as noon would
    // prove nothing.
    ASSERT_LT(night, noon * 0.5f);

    GameFlags::SetMapViewActive(true);
    const float onTheMap = Brightness(PixelAt(*Picture(0.0f, "map_midnight"), ground));
    EXPECT_NEAR(onTheMap, noon, noon * 0.05f);
    EXPECT_EQ(environment->GetDayPhase(), DayPhase::Night) << "the hour itself stays";

    GameFlags::SetMapViewActive(false);
    EXPECT_NEAR(Brightness(PixelAt(*Picture(0.0f, "map_closed"), ground)), night, night * 0.05f + 0.01f);
}

TEST_F(EnvironmentSceneTest, AStageCelebrationFiresTwelveRocketsAtMidnightAndClearsUpAfter) {
    environment->SetReady(true);
    // The clock starts well away from midnight, so the 0.0 read later can only come from the
    // celebration.
    environment->SetTimeOfDay(0.6f);
    const auto rockets = [] {
        int count = 0;
        // Only root objects are searched, so the count relies on the rockets being spawned without
        // a parent.
        for (const Ref<GameObject>& root : RootObjects()) {
            count += root->Name().find("Rocket") != std::string::npos ? 1 : 0;
        }
        return count;
    };
    environment->PlayStageCelebration({5, 0, 40}, 18.5f);
    environment->PlayStageCelebration({5, 0, 40}, 18.5f);
    RunFrames(1);
    EXPECT_EQ(rockets(), 12) << "a second call while one runs starts nothing";
    EXPECT_TRUE(environment->IsCelebrating());
    RunSeconds(6);
    EXPECT_EQ(environment->GetTimeOfDay(), 0.0f) << "the clock holds at midnight";
    EXPECT_EQ(environment->GetDayPhase(), DayPhase::Night);
    test::CapturePicture("fireworks");
    // With the 6 s before, this makes 23.5 s since the call, one second past the 22.5 s by which
    // the rockets must be gone.
    RunSeconds(17.5);
    EXPECT_FALSE(environment->IsCelebrating());
    EXPECT_EQ(rockets(), 0) << "the rockets are gone 22.5 s after the call";
    RunSeconds(5);
    EXPECT_GT(environment->GetTimeOfDay(), 0.0f) << "the clock runs again";
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework
