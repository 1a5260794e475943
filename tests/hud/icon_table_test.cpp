#include "engine_api/canvas/sprite.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "hud/interface/icon_table.h"
#include "support/engine_test.h"

namespace sitework {
namespace {

using IconTableTest = test::EngineTest;

TEST_F(IconTableTest, GivesEachNumberItsIconAndNoneBetween) {
    const auto table = ContentNode::Parse("{7: ui/icons/play, 198: ui/icons/back}", "table.yaml").As<IconTable>();
    EXPECT_EQ(table.Find(7), Resources::Load<Sprite>("ui/icons/play"));
    EXPECT_EQ(table.Find(198), Resources::Load<Sprite>("ui/icons/back"));
    for (const int gap : {-1, 0, 8, 197, 199, 100000}) {
        EXPECT_FALSE(table.Find(gap)) << gap;
    }
}

TEST_F(IconTableTest, AKeyThatIsNoNumberFailsWithItsLine) {
    for (const char* text : {"{drive: ui/icons/play}", "{-3: ui/icons/play}", "{12a: ui/icons/play}"}) {
        EXPECT_THROW(ContentNode::Parse(text, "table.yaml").As<IconTable>(), ContentError) << text;
    }
    EXPECT_THROW(ContentNode::Parse("{4: ui/icons/nothing}", "table.yaml").As<IconTable>(), ContentError);
}

// Every icon the main scene names is there and draws.
TEST_F(IconTableTest, TheMainSceneTableLoadsWhole) {
    const auto scene = Resources::FindFile("scenes/main.scene.yaml");
    ASSERT_TRUE(scene);
    const ContentNode root = ContentNode::ParseFile(*scene);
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
    ASSERT_TRUE(found);
    const auto table = found->As<IconTable>();
    EXPECT_GE(table.Size(), 20u);
    for (const ContentNode& entry : found->Entries()) {
        const auto sprite = table.Find(std::stoi(entry.Key()));
        ASSERT_TRUE(sprite && sprite->Picture()) << entry.Key();
    }
}

} // namespace
} // namespace sitework
