/*
 * Checks that an icon toggle holds its picture only while it is shown and keeps the path it was
 * given either way. The fixture spawns one toggle with an icon child, and the tests drive it
 * through SetIconPath and SetVisible. A load takes frames to finish, so tests run a few before
 * they look at the sprite.
 */
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/objects/game_object.h"
#include "ui/controls/toggle_row.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/icon_toggle.h"

namespace sitework {
namespace {

class IconToggleTest : public test::UITest {
protected:
    IconToggleTest() {
        GameObject& canvas = SpawnCanvas(R"(
  - name: Toggle
    RectTransform: {size: 80}
    IconToggle: {icon: Icon}
    children:
      - {name: Icon, RectTransform: {}, Image: {}}
)");
        toggle = Find(canvas, "Toggle").GetComponent<IconToggle>();
    }

    Ref<IconToggle> toggle;
};

TEST_F(IconToggleTest, HoldsItsPictureOnlyWhileShown) {
    // The result tells whether this path's picture is already in place: false here, true below
    // once the same path has loaded.
    EXPECT_FALSE(toggle->SetIconPath("ui/icons/store")) << "a new path";
    toggle->SetVisible(true);
    RunFrames(3);
    ASSERT_TRUE(toggle->IsIconLoaded());
    EXPECT_TRUE(toggle->icon->GetSprite());
    EXPECT_TRUE(toggle->SetIconPath("ui/icons/store")) << "the same path, loaded: nothing to do";

    toggle->SetVisible(false);
    EXPECT_FALSE(toggle->IsIconLoaded());
    EXPECT_FALSE(toggle->icon->GetSprite());
    toggle->SetVisible(true);
    RunFrames(3);
    EXPECT_TRUE(toggle->icon->GetSprite()) << "shown again, it loads again";
}

TEST_F(IconToggleTest, AListRowHandsItItsIconByName) {
    ToggleRow& row = GameObject::Create("Row").AddComponent<ToggleRow>();
    row.toggle = toggle;
    row.icon = toggle->icon;
    ToggleRowData data;
    data.iconName = "ui/icons/store";
    data.useIconName = true;
    // No frame runs after this, so the test looks at the path handed over, not at a sprite.
    row.Setup(data);
    EXPECT_EQ(toggle->GetIconPath(), "ui/icons/store");
}

TEST_F(IconToggleTest, HiddenWhileLoadingItsIconStaysEmpty) {
    toggle->SetIconPath("ui/icons/truck");
    toggle->SetVisible(true);
    // Hiding has to cancel the load begun one line above; otherwise the three frames below could
    // finish it and put a sprite on a hidden toggle.
    toggle->SetVisible(false);
    EXPECT_FALSE(toggle->IsLoading());
    RunFrames(3);
    EXPECT_FALSE(toggle->IsIconLoaded());
    EXPECT_FALSE(toggle->icon->GetSprite());
}

TEST_F(IconToggleTest, APathThatNamesNoPictureLeavesAnEmptyLoadedIcon) {
    toggle->SetIconPath("ui/icons/no_such_icon");
    toggle->SetVisible(true);
    RunFrames(3);
    // Loaded means that the load has ended, not that a picture was found, so code that needs the
    // picture must check the sprite too.
    EXPECT_TRUE(toggle->IsIconLoaded());
    EXPECT_FALSE(toggle->icon->GetSprite());
    EXPECT_EQ(toggle->GetIconPath(), "ui/icons/no_such_icon");
}

} // namespace
} // namespace sitework
