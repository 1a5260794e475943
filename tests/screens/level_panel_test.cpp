/*
 * Checks what a row of the levels list shows for reached, next and later levels and for the bonus
 * level, and that a level's title is the same in three places. The helper Row writes a level and
 * an experience into the profile of slot 1, has the row show a level, and reads the widgets back.
 * The profile is therefore the input of each check, and it must be set before the row is.
 */
#include "career/profile/game_state.h"
#include "career/profile/game_state_data.h"
#include "career/profile/player_level_config.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "foundation/io/file_store.h"
#include "screens/career/level_panel.h"
#include "screens/career/profile_summary_panel.h"
#include "support/temporary_directory.h"
#include "ui/popups/rank_up_view.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

/// A row of the levels list, as the profile window's template holds it, over a profile of slot 1.
class LevelPanelTest : public test::UITest {
protected:
    LevelPanelTest() {
        // The file store is pointed at the temporary folder before the slot is selected, so the
        // profile of slot 1 belongs to this test and not to a player.
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        GameObject& canvas = SpawnCanvas(R"(
  - name: Row
    RectTransform: {size: [600, 120]}
    LevelPanel: {rectTransform: ., titleText: Title, descriptionText: Text, levelNumberText: Number, progressBar: Bar,
                 percentText: Percent}
    children:
      - {name: Title, RectTransform: {}, UIText: {text: ''}}
      - {name: Text, RectTransform: {}, UIText: {text: ''}}
      - {name: Number, RectTransform: {}, UIText: {text: '-'}}
      - {name: Bar, RectTransform: {}, Image: {type: Filled}}
      - {name: Percent, RectTransform: {}, UIText: {text: ''}}
)");
        row = Find(canvas, "Row").GetComponent<LevelPanel>();
    }

    GameStateData& Data() { return SaveSlotManager::GetCurrentGameState().GetData(); }
    /// Fill and percentage text of the row for `level`, for a profile at `profileLevel`.
    std::pair<float, std::string> Row(std::int32_t profileLevel, std::int32_t experience, std::int32_t level) {
        Data().level = profileLevel;
        Data().experience = experience;
        // SetLevel works out the bar and the percentage from the profile, so it follows the two
        // assignments. The widgets are read at once, with no frame run in between.
        row->SetLevel(level);
        return {row->progressBar->FillAmount(), row->percentText->GetText()};
    }

    test::TemporaryDirectory folder;
    Ref<LevelPanel> row;
};

TEST_F(LevelPanelTest, ReachedRowsAreFullTheNextShowsItsShareAndLaterOnesHaveNotBegun) {
    // Level 3 starts at 2,500 and level 4 at 4,500: 3,000 is a quarter of the way.
    EXPECT_EQ(Row(3, 3000, 2), std::make_pair(1.0f, std::string("Level reached")));
    EXPECT_EQ(Row(3, 3000, 3), std::make_pair(1.0f, std::string("Level reached")));
    // The share is (3000 - 2500) / (4500 - 2500) = 500 / 2000 = 0.25, which a float holds exactly,
    // so the pairs can be compared with plain equality.
    EXPECT_EQ(Row(3, 3000, 4), std::make_pair(0.25f, std::string("25%")));
    EXPECT_EQ(Row(3, 3000, 5), std::make_pair(0.0f, std::string("Not begun")));
    EXPECT_EQ(Row(0, 0, 1), std::make_pair(0.0f, std::string("0%"))) << "a new company has not begun its first";
    // The row still shows level 1 from the call just above, which is why the number and the title
    // are those of the first level.
    EXPECT_EQ(row->levelNumberText->GetText(), "1");
    EXPECT_EQ(row->titleText->GetText(), "Newcomer");

    const std::int32_t last = PlayerLevelConfig::Settings().GetMaxLevel();
    for (std::int32_t level = 1; level <= last; ++level) {
        // With the highest level and the most experience, each row is full, the last one included,
        // although no level follows it.
        EXPECT_EQ(Row(last, PlayerLevelConfig::Settings().GetMaxExperience(), level).first, 1.0f) << level;
        EXPECT_EQ(row->titleText->GetText().find("[missing"), std::string::npos) << "level " << level << " has a title";
        EXPECT_EQ(row->descriptionText->GetText().find("[missing"), std::string::npos) << level;
    }
}

TEST_F(LevelPanelTest, ALevelHasOneNameInTheListInTheLevelUpPopupAndUnderTheCompanysName) {
    const std::int32_t last = PlayerLevelConfig::Settings().GetMaxLevel();
    for (std::int32_t level = 1; level <= last; ++level) {
        row->SetLevel(level);
        // The row's title is the reference. The popup gives a text id and the summary a text name,
        // each looked up through its own class, so the two can drift apart from the row when one
        // of them is changed alone.
        const std::string title = row->titleText->GetText();
        EXPECT_EQ(Localization::GetText(RankUpView::GetRankTextId(level)), title) << "the level-up popup, " << level;
        EXPECT_EQ(LocalizationManager::GetTextByName(ProfileSummaryPanel::RankTextName(level)), title)
            << "the company's summary, " << level;
    }
}

TEST_F(LevelPanelTest, TheBonusRowShowsItsProgressInTheBonusColourAndKeepsTheNumber) {
    Data().SetBonusLevelProgress(0.4f);
    row->SetBonusLevel(3);
    EXPECT_EQ(row->titleText->GetText(), "Bonus level 3");
    EXPECT_EQ(row->percentText->GetText(), "40%");
    // The dash is what the template put there: SetBonusLevel leaves the number alone and puts the
    // 3 into the title.
    EXPECT_EQ(row->levelNumberText->GetText(), "-");
    EXPECT_EQ(row->progressBar->GetColor(), ValueTextFormatter::PaletteColor(LevelPanel::kBonusBarColour).ToColor());
    EXPECT_EQ(LevelPanel::FormatPercent(1.0f), "100%");
    row->SetVisible(false);
    EXPECT_FALSE(row->GetGameObject().IsActiveSelf());
}

} // namespace
} // namespace sitework
