#include "engine_api/objects/game_object.h"
#include "engine_api/resources/scene_manager.h"
#include "locations/job_sites/job_site.h"
#include "locations/job_sites/job_site_state.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <string_view>

namespace sitework {
namespace {

/// The game scene with its job sites registered, as a game's start registers them.
class YardDigCabinTest : public test::EngineTest {
protected:
    YardDigCabinTest() {
        SceneManager::LoadScene("scenes/game");
        RunFixedSteps();
        TakeWarnings();
        cabin = GameObject::Find("Job Sites/Yard Dig Cabin");
        west = Site("Job Sites/Yard Dig West");
        east = Site("Job Sites/Yard Dig East");
        // As the start of a game shows each site's objects as its state asks.
        for (const Ref<JobSite>& site : {west, east}) {
            if (site) {
                site->RefreshObjects();
            }
        }
    }

    static Ref<JobSite> Site(std::string_view path) {
        const Ref<GameObject> object = GameObject::Find(path);
        return object ? object->GetComponent<JobSite>() : Ref<JobSite>();
    }

    Ref<GameObject> cabin;
    Ref<JobSite> west;
    Ref<JobSite> east;
};

/// The crew's cabin stands while a job runs on either of the yard's two plots, also when one of them ends while the
/// other still runs, and is taken away once neither has one.
TEST_F(YardDigCabinTest, ItStandsWhileAJobRunsOnEitherOfTheYardsPlots) {
    ASSERT_TRUE(cabin);
    ASSERT_TRUE(west);
    ASSERT_TRUE(east);
    EXPECT_FALSE(cabin->IsActiveSelf()) << "no job in the yard";

    west->SetState(JobSiteState::Active, false);
    EXPECT_TRUE(cabin->IsActiveSelf()) << "a job on the west plot";
    east->SetState(JobSiteState::Active, false);
    west->SetState(JobSiteState::Free, false);
    EXPECT_TRUE(cabin->IsActiveSelf()) << "the east plot's job still runs";
    east->SetState(JobSiteState::Free, false);
    EXPECT_FALSE(cabin->IsActiveSelf()) << "neither has a job";
}

} // namespace
} // namespace sitework
