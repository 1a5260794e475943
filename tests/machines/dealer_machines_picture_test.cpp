#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework::test {
namespace {

using DealerMachinesPictureTest = EngineTest;

/// The dealer's later machines on the site, each from its front quarter and from behind, kept as pictures to look
/// at. The drum is given a few seconds to show that it turns.
TEST_F(DealerMachinesPictureTest, ShowsTheConcreteMixer) {
    struct Shot {
        std::string_view prefab;
        std::string_view camera;
        std::string_view picture;
    };
    for (const Shot shot : {Shot{"machines/concrete_mixer", "position: [9.0, 4.0, 10.0]\n    rotation: [14, -138, 0]",
                                 "concrete_mixer_front"},
                            Shot{"machines/concrete_mixer", "position: [-7.5, 4.2, -10.0]\n    rotation: [14, 37, 0]",
                                 "concrete_mixer_rear"}}) {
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
