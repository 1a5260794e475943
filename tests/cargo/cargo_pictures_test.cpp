#include "cargo_fixture.h"
#include "engine_api/rendering/texture2d.h"
#include "support/outdoor_scene.h"

#include <fmt/format.h>

namespace sitework::test {
namespace {

/// The flatbed truck with a mixed load on its bed, in the late-morning sun, seen from behind and above its side.
TEST_F(CargoTest, PictureOfALoadedTruck) {
    Spawn(fmt::format(R"(name: Site
children:
{}{}  - name: Camera
    tag: MainCamera
    position: [9.5, 6.2, -9.0]
    rotation: [24, -42, 0]
    Camera: {{fieldOfView: 40, farClipPlane: 600}}
)",
                      SunYaml("[42, -38, 0]"), kGroundYaml));
    CargoHolder& bed = SpawnTruck();
    for (const std::string_view name :
         {"SteelBeam", "BrickPallet", "PipeBundle", "BlockPallet", "SackPallet", "OilBarrel", "OilBarrel"}) {
        EXPECT_TRUE(bed.AddCargo(*manager->FindDefinition(name))) << name;
    }
    bed.ToggleActive();
    // The sacks stand on the beam (0.7 m high), not a whole layer up in the air.
    const Ref<CargoComponent> sacks = bed.GetLoadedPieces()[4];
    EXPECT_NEAR(bed.GetTransform().InverseTransformPoint(sacks->GetTransform().Position()).y, 0.7f, 0.02f);
    RunFrames(3);
    const auto picture = CapturePicture("cargo_truck_loaded");
    EXPECT_GT(picture->Width(), 0);
}

} // namespace
} // namespace sitework::test
