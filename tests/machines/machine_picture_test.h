/// The dealer's machines shown one by one on the site's ground under the late-morning sun, each kept as a picture to
/// look at.
#pragma once

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

namespace sitework::test {

class MachinePictureTest : public EngineTest {
protected:
    struct Shot {
        std::string_view prefab;
        /// The main camera's "position:" and "rotation:" lines.
        std::string_view camera;
        std::string_view picture;
    };

    /// Each shot's machine and site on their own, pictured two frames after they are made and taken away again.
    void Show(std::initializer_list<Shot> shots) {
        for (const Shot& shot : shots) {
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
};

} // namespace sitework::test
