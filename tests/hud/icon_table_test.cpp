#include "engine_api/canvas/sprite.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "hud/interface/icon_table.h"
#include "machines/tools/road_work_tool.h"
#include "screens/fleet/machine_filter_window.h"
#include "support/engine_test.h"
#include "ui/icons/icon_id.h"
#include "ui/widgets/value_list_item.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace sitework {
namespace {

using IconTableTest = test::EngineTest;

// Content names an icon; older content wrote its number, and both come to the same icon.
TEST_F(IconTableTest, ReadsNamesAndNumbersAndNothingBetween) {
    const auto table =
        ContentNode::Parse("{ChecklistDone: ui/icons/play, 198: ui/icons/back}", "table.yaml").As<IconTable>();
    EXPECT_EQ(table.Find(IconId::ChecklistDone), Resources::Load<Sprite>("ui/icons/play"));
    EXPECT_EQ(table.Find(IconId::Drive), Resources::Load<Sprite>("ui/icons/back"));
    EXPECT_EQ(table.Size(), 2u);
    for (const IconId gap : {IconId::None, IconId::ChecklistOpen, IconId::Scrap, IconId::JointHint}) {
        EXPECT_FALSE(table.Find(gap)) << EnumName(gap);
    }
}

TEST_F(IconTableTest, AKeyThatIsNeitherNameNorNumberFailsWithItsLine) {
    for (const char* key : {"drive", "Nothing", "-3", "12a"}) {
        const std::string text = fmt::format("Drive: ui/icons/play\n{}: ui/icons/play\n", key);
        try {
            ContentNode::Parse(text, "table.yaml").As<IconTable>();
            ADD_FAILURE() << key << " was read";
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("table.yaml:2:")) << key;
        }
    }
    EXPECT_THROW(ContentNode::Parse("{Drive: ui/icons/nothing}", "table.yaml").As<IconTable>(), ContentError);
}

/// The interface's table of icons, as the main scene gives it; none when the scene names none.
const ContentNode* MainSceneTable(const ContentNode& root) {
    const ContentNode* found = nullptr;
    const auto search = [&](const auto& self, const ContentNode& node) -> void {
        if (found || node.IsScalar() || node.IsEmpty()) {
            return;
        }
        if (node.IsMap()) {
            if (const ContentNode* manager = node.Find("UIManager")) {
                found = manager->Find("iconSprites");
                return;
            }
        }
        for (const ContentNode& child : node.IsMap() ? node.Entries() : node.Items()) {
            self(self, child);
        }
    };
    search(search, root);
    return found;
}

ContentNode ParseMainScene() {
    const auto scene = Resources::FindFile("scenes/main.scene.yaml");
    return scene ? ContentNode::ParseFile(*scene) : ContentNode();
}

// Every icon the main scene names is there and draws.
TEST_F(IconTableTest, TheMainSceneTableLoadsWhole) {
    const ContentNode root = ParseMainScene();
    const ContentNode* found = MainSceneTable(root);
    ASSERT_TRUE(found);
    const auto table = found->As<IconTable>();
    EXPECT_GE(table.Size(), 20u);
    for (const ContentNode& entry : found->Entries()) {
        const std::optional<IconId> id = ParseEnum<IconId>(entry.Key());
        ASSERT_TRUE(id) << entry.Key() << " is written as a name";
        const auto sprite = table.Find(*id);
        ASSERT_TRUE(sprite && sprite->Picture()) << entry.Key();
    }
}

// Each entry that the ring of a machine, a piece of cargo or a place offers shows a picture of its own: one that the
// table lacks falls back to the general action's triangle.
TEST_F(IconTableTest, EveryEntryOfTheMenusOfMachinesCargoAndPlacesHasAPictureOfItsOwn) {
    const ContentNode root = ParseMainScene();
    const ContentNode* found = MainSceneTable(root);
    ASSERT_TRUE(found);
    const auto table = found->As<IconTable>();
    const auto fallback = Resources::Load<Sprite>("ui/icons/play");
    const IconId entries[] = {
        IconId::Beacons,    IconId::Blade,          IconId::CargoAttach,  IconId::CargoInfo, IconId::Coupling,
        IconId::Dismiss,    IconId::Dispense,       IconId::Drive,        IconId::DriveMode, IconId::Hook,
        IconId::Joystick,   IconId::Lights,         IconId::LinkedAction, IconId::Load,      IconId::LocationMachine,
        IconId::Mill,       IconId::MissionMachine, IconId::Open,         IconId::Outlet,    IconId::PartToggle,
        IconId::Pave,       IconId::Recover,        IconId::Scrap,        IconId::SellLoad,  IconId::SendBack,
        IconId::SetUpright, IconId::SiteView,       IconId::SpotCheck,    IconId::Spread,    IconId::Store,
        IconId::ToDepot,    IconId::ToolToggle,     IconId::Unload,       IconId::Unlock,    IconId::View,
        IconId::Zone,       IconId::Straps,
    };
    for (const IconId entry : entries) {
        const auto picture = table.Find(entry);
        EXPECT_TRUE(picture) << EnumName(entry);
        EXPECT_NE(picture, fallback) << EnumName(entry);
    }
    EXPECT_NE(table.Find(IconId::Straps), table.Find(IconId::Zone)) << "a load's straps are no parking zone";
}

// The dealer's filter and a job's machine list show what a machine does by the picture of its feature bit: a road
// tool's feature, the bit of its kind, shows the picture of the tool's switch in the machine's menu, and no other bit
// shows it (the spreading bit showed the crane once).
TEST_F(IconTableTest, ARoadToolsFeatureShowsThePictureOfItsSwitchAndNoOtherBitDoes) {
    const ContentNode root = ParseMainScene();
    const ContentNode* found = MainSceneTable(root);
    ASSERT_TRUE(found);
    const auto table = found->As<IconTable>();
    const std::pair<std::int32_t, IconId> tools[] = {{RoadWorkTool::kPaving, IconId::Pave},
                                                     {RoadWorkTool::kMilling, IconId::Mill},
                                                     {RoadWorkTool::kSpreading, IconId::Spread}};
    for (const auto& [kind, entry] : tools) {
        const auto picture = table.Find(ValueListItem::CategoryIconId(kind));
        ASSERT_TRUE(picture) << kind;
        EXPECT_EQ(picture, table.Find(entry)) << kind;
        for (std::int32_t bit = 2; bit <= MachineFilterWindow::kLastFeature; bit *= 2) {
            if (bit != kind) {
                EXPECT_NE(table.Find(ValueListItem::CategoryIconId(bit)), picture) << kind << " and " << bit;
            }
        }
    }
}

// A machine's state wears one picture wherever it shows: the fleet list's row marks a rented machine and one on a job
// as the dealer's cards do, and neither with the key that marks an owned machine there.
TEST_F(IconTableTest, TheFleetListMarksAMachinesStateAsTheDealersCardsDo) {
    const ContentNode root = ParseMainScene();
    const ContentNode* found = MainSceneTable(root);
    ASSERT_TRUE(found);
    const auto table = found->As<IconTable>();
    const std::pair<IconId, IconId> marks[] = {{IconId::Rented, IconId::BadgeRented},
                                               {IconId::OnMission, IconId::BadgeOnMission}};
    for (const auto& [row, badge] : marks) {
        ASSERT_TRUE(table.Find(row)) << EnumName(row);
        EXPECT_EQ(table.Find(row).get(), table.Find(badge).get()) << EnumName(row);
        EXPECT_NE(table.Find(row).get(), table.Find(IconId::BadgeOwned).get()) << EnumName(row);
    }
}

} // namespace
} // namespace sitework
