// The notice under a place's camera shot: every place that the game scene films has a text of its own for it.
#include "app/baked_game_scene_test.h"
#include "camera_input/camera/look_at_camera.h"
#include "data/localization/localization_manager.h"
#include "engine_api/objects/game_object.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace sitework {
namespace {

using PlaceShotNoticeTest = test::BakedGameSceneTest;

// Look around and a job's showing of a place not yet open play the shot with the place's gate text under it, named
// by the place and "Gate": without its row the player would read the text table's marker for a missing text.
TEST_F(PlaceShotNoticeTest, EveryFilmedPlaceHasItsGateText) {
    const Ref<GameObject> shots = GameObject::Find("Presentations");
    ASSERT_TRUE(shots);
    int filmed = 0;
    for (const Ref<LookAtCamera>& shot : shots->GetComponentsInChildren<LookAtCamera>(true)) {
        const Ref<Location> place = LocationManager::Lookup(shot->locationName);
        ASSERT_TRUE(place) << shot->locationName;
        const std::string key = place->name + std::string(Location::kGateTextSuffix);
        EXPECT_TRUE(LocalizationManager::IsTextName(key)) << key;
        const std::string text = LocalizationManager::GetTextByName(key);
        EXPECT_EQ(text.find(place->name), std::string::npos) << "a text for the player, not its name: " << text;
        ++filmed;
    }
    EXPECT_GE(filmed, 6);
}

} // namespace
} // namespace sitework
