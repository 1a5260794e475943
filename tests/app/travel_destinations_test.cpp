#include "app/baked_game_scene_test.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "engine_api/objects/game_object.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/job_sites/job_site.h"
#include "locations/job_sites/job_site_state.h"

#include <gtest/gtest.h>

#include <string>

namespace sitework {
namespace {

/// A flatbed truck's footprint, as its bounds are measured for a spot search.
constexpr Vector3 kTruckSize{2.6f, 3.2f, 8.5f};
constexpr Vector3 kTruckCentre{0, 1.6f, 0};
/// How far beside a place's middle a machine may land and still be there: the largest plot's half diagonal.
constexpr float kBesideThePlace = 55.0f;

/// The game scene with its places filed, as a game's start files them.
using TravelDestinationsTest = test::BakedGameSceneTest;

/// Every row of the Travel list of a company in the fourth stage puts a truck on a free spot at the place it names.
TEST_F(TravelDestinationsTest, EveryPlaceOfAFourthStageCompanyIsReachedAtAFreeSpotThere) {
    const Ref<GameObject> object = GameObject::Find("Locations");
    ASSERT_TRUE(object);
    const Ref<LocationManager> manager = object->GetComponent<LocationManager>();
    ASSERT_TRUE(manager);
    SaveSlotManager::GetCurrentGameState().SetEvoStage(4);
    manager->SetEvoStage(4);
    const Ref<Location> yard = manager->FindLocation(LocationManager::kCompanyYardName);
    ASSERT_TRUE(yard);

    // A job site is a place, and listed, while a job runs on it: every site of the scene runs one.
    const Ref<GameObject> sites = GameObject::Find("Job Sites");
    ASSERT_TRUE(sites);
    for (const Ref<JobSite>& site : sites->GetComponentsInChildren<JobSite>(true)) {
        site->SetState(JobSiteState::Active, false);
        if (const Ref<Location> place = LocationManager::Lookup(site->name)) {
            place->Unlock(false); // open to the job that runs there
        }
    }
    TakeErrors(); // the ground of the sites' tiles is streamed with the world, which a test has not
    // Every place of the town open, as the developer menu's stages open them.
    for (const auto& place : manager->GetMainLocations().Values()) {
        place->Unlock(false);
    }
    const std::vector<Ref<Location>> listed = manager->GetTravelDestinations();
    bool farNorth = false;
    for (const Ref<Location>& location : listed) {
        farNorth = farNorth || location->name == "FarNorthJobSite";
        const Ref<Location> destination = manager->FindTravelDestination(location);
        ASSERT_TRUE(destination) << location->name;
        const PoseValue pose = destination->FindFreePose(destination->ArrivesNearby(), kTruckSize, kTruckCentre);
        ASSERT_FALSE(Location::IsNoPose(pose)) << location->name << ": no free spot";
        const Vector3 offset = pose.position - destination->position;
        EXPECT_TRUE(destination->ContainsPoint(pose.position) ||
                    Vector3(offset.x, 0, offset.z).Magnitude() < kBesideThePlace)
            << location->name << " is reached at " << pose.position.x << ", " << pose.position.z;
        if (destination != yard) {
            EXPECT_FALSE(yard->ContainsPoint(pose.position)) << location->name << " is reached in the yard";
        }
    }
    EXPECT_TRUE(farNorth) << "the far north job site is not listed";
}

} // namespace
} // namespace sitework
