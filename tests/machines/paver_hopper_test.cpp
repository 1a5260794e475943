#include "data/localization/localization.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "machines/actions/machine_context_actions.h"
#include "machines/content_machine_fixture.h"
#include "machines/core/machine.h"
#include "machines/parts/two_position_hinge.h"
#include "support/outdoor_scene.h"
#include "ui/context_menu/context_menu_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace sitework::test {
namespace {

constexpr TextId kWingsEntry{4012};

/// The dealer's asphalt paver on flat ground, taken out.
class PaverHopperTest : public ContentMachineTest {
protected:
    PaverHopperTest() { paver = &SpawnOnGround("Paver", "machines/asphalt_paver", 60); }

    /// The menu's entry that folds and lowers the wings, or none.
    const ContextMenuEntry* WingsEntry() {
        const std::string label = Localization::GetText(kWingsEntry);
        for (const ContextMenuEntry& entry :
             paver->GetGameObject().GetComponentInChildren<MachineContextActions>()->GetContextEntries()) {
            if (entry.label == label) {
                return &entry;
            }
        }
        return nullptr;
    }
    TwoPositionHinge& Wing(std::string_view side) {
        return PartOf<TwoPositionHinge>(*paver, "Body/" + std::string(side) + " Wing");
    }
    /// Degrees the wing stands turned up from the hopper's floor.
    float WingAngle(std::string_view side) {
        const Transform& wing = Wing(side).GetTransform();
        return Vector3::Angle(wing.Up(), paver->GetBodyTransform().Up());
    }
    /// The top of the wing's outer wall over the paver's deck.
    float OuterWallHeight(std::string_view side) {
        const Transform& wing = Wing(side).GetTransform();
        return paver->GetBodyTransform().InverseTransformPoint(wing.TransformPoint({1.2f, 0.65f, 0})).y;
    }

    /// From the paver's front quarter, over its hopper.
    void Picture(std::string_view name) {
        if (!GameObject::FindWithTag("MainCamera")) {
            Spawn(std::string("name: Light\nchildren:\n") + SunYaml("[40, -60, 0]") + std::string(kGroundYaml) +
                  "  - name: Camera\n    tag: MainCamera\n    Camera: {fieldOfView: 40, farClipPlane: 600}\n");
        }
        Transform& camera = GameObject::FindWithTag("MainCamera")->GetTransform();
        const Transform& body = paver->GetBodyTransform();
        camera.SetPosition(body.TransformPoint({4.5f, 4.2f, 7.5f}));
        camera.LookAt(body.TransformPoint({0, 1.2f, 1.4f}));
        RunFrames(2);
        CapturePicture(name);
    }

    Machine* paver = nullptr;
};

/// The menu folds both hopper wings up together, their rams pushing them, and lowers them again; a save keeps them
/// folded.
TEST_F(PaverHopperTest, TheMenuFoldsBothHopperWingsUpTogetherAndLowersThemAgain) {
    EXPECT_LT(WingAngle("Left"), 2.0f) << "they come lowered";
    EXPECT_LT(WingAngle("Right"), 2.0f);
    Picture("paver_hopper_wings_lowered");
    const float lowered = OuterWallHeight("Right");
    const Transform& rod = *paver->GetBodyTransform().Find("Right Wing/Ram Eye/Rod");
    const Transform& barrel = *paver->GetBodyTransform().Find("Right Wing Ram Pin/Barrel");
    const float ramLowered = Vector3::Distance(rod.Position(), barrel.Position());

    const ContextMenuEntry* entry = WingsEntry();
    ASSERT_TRUE(entry);
    entry->action();
    RunSeconds(3);
    for (const std::string_view side : {"Left", "Right"}) {
        EXPECT_EQ(Wing(side).GetPositionIndex(), TwoPositionHinge::kOpen) << side;
        EXPECT_NEAR(WingAngle(side), 55.0f, 4.0f) << side << " folded up";
    }
    EXPECT_GT(OuterWallHeight("Right") - lowered, 0.5f) << "the outer wall rises";
    EXPECT_GT(OuterWallHeight("Left") - lowered, 0.5f);
    EXPECT_GT(Vector3::Distance(rod.Position(), barrel.Position()), ramLowered + 0.1f) << "the ram has pushed out";
    Picture("paver_hopper_wings_folded");

    // Kept through a save: the wing comes back folded.
    TwoPositionHinge& right = Wing("Right");
    right.WriteSaveState();
    right.Close();
    right.ReadSaveState();
    EXPECT_EQ(right.GetPositionIndex(), TwoPositionHinge::kOpen);

    WingsEntry()->action();
    RunSeconds(3);
    for (const std::string_view side : {"Left", "Right"}) {
        EXPECT_EQ(Wing(side).GetPositionIndex(), TwoPositionHinge::kClosed) << side;
        EXPECT_LT(WingAngle(side), 3.0f) << side << " lowered again";
    }
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace sitework::test
