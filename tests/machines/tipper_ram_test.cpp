#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "machines/content_machine_fixture.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/linkage/jointed_part_follower.h"
#include "support/outdoor_scene.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The dealer's tipper on flat ground, at work.
class TipperRamTest : public ContentMachineTest {
protected:
    TipperRamTest() {
        tipper = &SpawnOnGround("Tipper", "machines/tipper_truck", 60);
        EXPECT_TRUE(tipper->SetState(Machine::kWorking));
    }

    Vector3 At(std::string_view path) { return tipper->GetTransform().Find(path)->Position(); }

    Machine* tipper = nullptr;
};

/// The hoist ram's middle stage slides out of the barrel with the body's tip: down it lies within the barrel, and
/// at every height barrel, stage and rod overlap, so the ram never shows a gap.
TEST_F(TipperRamTest, TheRamsMiddleStageSlidesOutWithTheTipAndTheRamStaysWhole) {
    // Lengths along the ram from its lower pin, as the models are scaled: barrel 0.9 m, stage 0.9 m, rod 1.9 m.
    constexpr float kBarrel = 0.9f;
    constexpr float kStage = 0.9f;
    constexpr float kRod = 1.9f;
    auto& stage = PartOf<JointedPartFollower>(*tipper, "Body/Ram Pin/Barrel/Stage");
    const auto& body = PartOf<JointedMachinePart>(*tipper, "Body/Tipping Body");
    for (const float axis : {0.0f, 0.4f, 0.7f}) {
        SCOPED_TRACE(axis);
        Axis("Boom", 1, axis * 10);
        const float length = Vector3::Distance(At("Body/Ram Pin"), At("Body/Tipping Body/Ram Eye"));
        const float stageStart = stage.GetTransform().LocalPosition().z;
        EXPECT_NEAR(stageStart, 0.85f * body.GetPosition(), 0.02f);
        EXPECT_LE(stageStart, kBarrel - 0.05f) << "the stage keeps inside the barrel's mouth";
        EXPECT_GE(stageStart + kStage, length - kRod + 0.05f) << "the rod keeps inside the stage's mouth";
    }
    EXPECT_GT(body.GetPosition(), 0.97f) << "fully raised";
    // Held on past the top, the body stands at its limit of 48 degrees above the chassis.
    Axis("Boom", 1, 4);
    const float tip = Vector3::Angle(body.GetTransform().Forward(), tipper->GetTransform().Forward());
    EXPECT_NEAR(tip, 48.0f, 1.0f);
    Spawn(fmt::format("name: View\nchildren:\n{}  - name: Camera\n    tag: MainCamera\n"
                      "    position: [5.5, 2.6, -5.5]\n    rotation: [8, -40, 0]\n"
                      "    Camera: {{fieldOfView: 40, farClipPlane: 600}}\n",
                      SunYaml("[40, -60, 0]")));
    RunFrames(2);
    CapturePicture("tipper_ram_raised");
}

} // namespace
} // namespace sitework::test
