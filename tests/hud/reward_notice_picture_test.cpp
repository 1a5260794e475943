/*
 * Shows three kinds of reward notice (a place, an achievement, a stage message) and saves a
 * screenshot of each at two screen sizes. The fixture restarts on the parameter's size and spawns
 * a backdrop and the popups, each test raises one notice, and Save lets it play before capturing.
 */
#include "career/achievements/achievement.h"
#include "career/notifications/reward_notices.h"
#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "locations/core/location.h"
#include "missions/runtime/end_kind.h"
#include "reward_popups.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

/// Each reward notification drawn at the phone and the tablet size over a plain page, for a person to look at; each
/// must draw without an error.
class RewardNoticePictureTest : public test::UITest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    RewardNoticePictureTest() {
        RestartOnScreen(GetParam().first, GetParam().second);
        Spawn(R"(
name: Page
RectTransform: {}
Canvas: {referenceSize: $theme.referenceSize}
Image: {color: $theme.color.backdrop}
)");
        Spawn(test::kPopupsWithRewardView);
        RunFrames(2);
    }

    // Waits 0.7 seconds before the capture, then names the file after the notice and the screen,
    // such as reward_place_1136x640.png, so the sizes do not overwrite each other.
    void Save(std::string_view name) {
        RunSeconds(0.7);
        engine::SaveScreenshot(engine::build_info::BakedContentDirectory().parent_path() /
                               fmt::format("pictures/hud/{}_{}x{}.png", name, GetParam().first, GetParam().second));
    }
};

TEST_P(RewardNoticePictureTest, PlaceOpened) {
    Location place;
    place.kind = LocationKind::Supplier;
    place.requiredStage = 2;
    RewardNotices::ShowRewardPopup(place);
    Save("reward_place");
}

TEST_P(RewardNoticePictureTest, AchievementTier) {
    Achievement achievement(AchievementId::TrackDistance, 3, {AchievementTier{}, AchievementTier{1.0f, 7500, 300}});
    achievement.SetNameText(3962);
    RewardNotices::ShowRewardPopup(achievement, 2);
    // Adds to the wait in Save, so this notice is captured 1.7 seconds after it is shown.
    RunSeconds(1.0);
    Save("reward_achievement");
}

TEST_P(RewardNoticePictureTest, StageMessageWithItsMoney) {
    RewardNotices::ShowRewardPopup(static_cast<std::int32_t>(EndKind::AllRequiredOver), 1850);
    Save("reward_message");
}

// Three tests at two sizes give six pictures. The suffix names the size in the test's own name.
INSTANTIATE_TEST_SUITE_P(Screens, RewardNoticePictureTest, testing::Values(std::pair{1136, 640}, std::pair{2048, 1536}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

} // namespace
} // namespace sitework
