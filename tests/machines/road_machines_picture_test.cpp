#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework::test {
namespace {

using RoadMachinesPictureTest = EngineTest;

/// The paver and the milling machine of the dealer on the site, each from its front quarter and from behind, kept
/// as pictures to look at.
TEST_F(RoadMachinesPictureTest, ShowsThePaverAndTheMillingMachine) {
    struct Shot {
        std::string_view prefab;
        std::string_view camera;
        std::string_view picture;
    };
    for (const Shot shot :
         {Shot{"machines/asphalt_paver", "position: [7.5, 3.6, 8.0]\n    rotation: [14, -138, 0]",
               "asphalt_paver_front"},
          Shot{"machines/asphalt_paver", "position: [-6.5, 3.8, -8.5]\n    rotation: [16, 38, 0]",
               "asphalt_paver_rear"},
          Shot{"machines/cold_milling_machine", "position: [9.5, 4.2, 11.0]\n    rotation: [14, -140, 0]",
               "cold_milling_machine_front"},
          Shot{"machines/cold_milling_machine", "position: [-8.0, 4.4, -8.0]\n    rotation: [18, 45, 0]",
               "cold_milling_machine_rear"}}) {
        GameObject& site =
            Spawn(fmt::format("name: Site\nchildren:\n{}{}  - name: Camera\n    tag: MainCamera\n    {}\n"
                              "    Camera: {{fieldOfView: 40, farClipPlane: 600}}\n",
                              SunYaml("[40, -60, 0]"), kGroundYaml, shot.camera));
        const Ref<GameObject> machine = Instantiate(Resources::LoadPrefab(shot.prefab));
        ASSERT_TRUE(machine);
        RunFrames(2);
        CapturePicture(shot.picture);
        TakeErrors();
        Destroy(machine);
        Destroy(&site);
        RunFrames(1);
    }
}

} // namespace
} // namespace sitework::test
