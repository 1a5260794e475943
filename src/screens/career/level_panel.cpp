// One row of the career levels list: the level's number, title and description, and how far the player has come toward
// it, as a bar and a percentage or a status; or the row of the endless bonus levels past the last level.
#include "screens/career/level_panel.h"

#include "career/profile/game_state.h"
#include "career/profile/game_state_data.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "texts/interface.h"
#include "texts/levels.h"

#include <fmt/format.h>

#include <cmath>

namespace sitework {

// Fills one row in one of two modes. A level's row depends on how the level compares with the
// current profile's: reached levels get a full bar and a status, the next one its measured
// progress, and later ones an empty bar and another status. The bonus row sends its own progress
// through the same ShowProgress and then tints the bar. The panel stores neither level nor
// progress, so it has to be filled again when the profile changes.
void LevelPanel::DescribeFields(FieldTable<LevelPanel>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("rectTransform", &LevelPanel::rectTransform);
    fields.Require("titleText", &LevelPanel::titleText);
    fields.Require("descriptionText", &LevelPanel::descriptionText);
    fields.Require("levelNumberText", &LevelPanel::levelNumberText);
    fields.Require("progressBar", &LevelPanel::progressBar);
    fields.Require("percentText", &LevelPanel::percentText);
}

// Two digits are the least width, not a limit: level 7 ends in "07" and level 112 in "112".
std::string LevelPanel::TextName(std::string_view prefix, std::int32_t level) {
    return fmt::format("{}{:02}", prefix, level);
}

std::string LevelPanel::FormatPercent(float fill) {
    // Rounds to the nearest whole number, so 0.454 gives "45%" and 0.996 gives "100%".
    return fmt::format("{}%", static_cast<int>(std::lround(fill * 100.0f)));
}

void LevelPanel::ShowProgress(float fill) {
    progressBar->SetFillAmount(fill);
    // Has to follow SetFillAmount, because the text comes from the bar's own value: a raw progress
    // of 1.2 reads "100%", in step with what the bar shows.
    percentText->SetText(FormatPercent(progressBar->FillAmount()));
}

void LevelPanel::SetLevel(std::int32_t level) {
    levelNumberText->SetText(std::to_string(level));
    titleText->SetText(LocalizationManager::GetTextByName(TextName(kTitlePrefix, level)));
    descriptionText->SetText(LocalizationManager::GetTextByName(TextName(kDescriptionPrefix, level)));
    const GameState& profile = SaveSlotManager::GetCurrentGameState();
    const std::int32_t reached = profile.GetLevel();
    // With the profile at level 5, rows 1 to 5 are full, row 6 shows measured progress and rows
    // from 7 on are empty.
    if (reached >= level) {
        progressBar->SetFillAmount(1.0f);
        percentText->SetText(Localization::GetText(text::kLevelReached));
    } else if (level == reached + 1) {
        ShowProgress(profile.GetData().GetLevelProgress());
    } else {
        progressBar->SetFillAmount(0.0f);
        percentText->SetText(Localization::GetText(text::kLevelNotBegun));
    }
}

void LevelPanel::SetBonusLevel(std::int32_t bonusLevel) {
    // The bonus number goes into the title; levelNumberText keeps whatever it had.
    titleText->SetText(Localization::Format(text::kBonusLevelTitle, bonusLevel));
    descriptionText->SetText(Localization::GetText(text::kBonusLevelText));
    ShowProgress(SaveSlotManager::GetCurrentGameState().GetData().GetBonusLevelProgress());
    progressBar->SetColor(ValueTextFormatter::PaletteTint(kBonusBarColour));
}

void LevelPanel::SetVisible(bool visible) {
    GetGameObject().SetActive(visible);
}

SITEWORK_COMPONENT(LevelPanel);

} // namespace sitework
