// Shows how a mission ended: a two-line title, the result, one row per stage with its time, money and experience, the
// totals and the bonus that the player's perks add.
#include "ui/popups/mission_result_view.h"

#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/destroy_game_objects.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "foundation/text/ascii.h"
#include "texts/career.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_button.h"
#include "ui/widgets/list_row.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace sitework {

namespace {

constexpr std::int32_t kSecondsPerMinute = 60;
constexpr std::int32_t kSecondsPerHour = 3600;
constexpr float kPercent = 100.0f;
/// Even rows are lightly shaded, odd ones clear.
const Color kEvenRowColor{1.0f, 1.0f, 1.0f, 0.1f};
const Color kOddRowColor{1.0f, 1.0f, 1.0f, 0.0f};

/// With its digits grouped, as the money beside it and the experience that achievements pay.
std::string Experience(std::int32_t amount) {
    return fmt::format("{}{}", ValueTextFormatter::FormatNumber(amount, MoneyColor::None, false, false),
                       MissionResultView::kExperienceSuffix);
}

} // namespace

// The hours appear only when there are any, and the minutes are padded only behind them: 125 gives
// 2:05, 3725 gives 1:02:05.
std::string MissionResultView::FormatTime(std::int32_t seconds) {
    const std::int32_t hours = seconds / kSecondsPerHour;
    const std::int32_t minutes = seconds % kSecondsPerHour / kSecondsPerMinute;
    const std::int32_t rest = seconds % kSecondsPerMinute;
    if (hours == 0) {
        return fmt::format("{}:{:02}", minutes, rest);
    }
    return fmt::format("{}:{:02}:{:02}", hours, minutes, rest);
}

// Only the part of the factor above 1 counts, so a factor of 1 gives 0. Halves go to the even
// neighbour: at 1.25, an amount of 10 gives 2.5 and so 2, while 14 gives 3.5 and so 4.
std::int32_t MissionResultView::Bonus(std::int32_t amount, float factor) {
    return static_cast<std::int32_t>(std::nearbyint(static_cast<float>(amount) * (factor - 1.0f)));
}

void MissionResultView::Initialize() {
    okButton->GetClickEvent().Add({this, &MissionResultView::Hide});
    viewAnimator->InitializeHidden();
    // The row is a template: it stays inactive itself, and AddRow switches on each copy.
    rowPrefab->GetGameObject().SetActive(false);
    root->SetActive(false);
    // The prefab's own colour is kept before OnShow can overwrite it with the called-off one.
    completedColor = subtitleText->GetColor();
}

void MissionResultView::OnShow(const MissionResultData& record) {
    data = record;
    onClosed = record.onClosed;

    // The split index is -1 for a title without a space; "Mission over" would give 7, and the
    // space itself goes to neither line.
    const std::size_t space = record.title.find(' ');
    titleSplit = space == std::string::npos ? -1 : static_cast<std::int32_t>(space);
    const auto [first, second] = SplitAtFirstSpace(record.title, SplitSpace::Dropped);
    titleFirstLine->SetText(first);
    titleSecondLine->SetText(second);
    subtitleText->SetText(record.subtitle);
    // Set for every record, because the colour of an aborted mission would otherwise stay on for
    // the next one.
    subtitleText->SetColor(record.state == MissionResultState::Aborted ? calledOffColor : completedColor);
    messageText->SetText(record.message);

    // Rows left from an earlier record go first, or the new ones would be added below them.
    ClearRows();
    for (std::size_t i = 0; i < record.rows.size(); ++i) {
        AddRow(record.rows[i], i);
    }

    // The totals come ready from the record, which sums every stage. The time of a failed stage
    // therefore counts here, although its own row shows only placeholders.
    timeTotal->SetText(FormatTime(record.seconds));
    moneyTotal->SetText(ValueTextFormatter::FormatMoney(record.money));
    experienceTotal->SetText(Experience(record.experience));

    // Worked out from the totals and not row by row, so rounding happens once for each bonus.
    const std::int32_t bonusMoney = Bonus(record.money, record.moneyFactor);
    const std::int32_t bonusExperience = Bonus(record.experience, record.experienceFactor);
    bonusMoneyText->SetText(
        fmt::format("{}{}", kBonusPrefix, ValueTextFormatter::FormatMoney(bonusMoney, MoneyColor::Green)));
    bonusExperienceText->SetText(fmt::format("{}{}", kBonusPrefix, Experience(bonusExperience)));
    // The percentage is that of the money factor: 1.25 * 100 - 100 shows as 25.
    bonusPercentText->SetText(fmt::format("{:.0f}{}", record.moneyFactor * kPercent - kPercent, kPercentSuffix));
    // The label goes by the rounded money bonus: 10 at a factor of 1.04 adds 0.4, which rounds to
    // 0 and reads as no bonus.
    bonusLabel->SetText(
        Localization::GetText(bonusMoney < 1 ? text::kMissionResultNoBonus : text::kMissionResultBonus));

    SetShown(true);
}

void MissionResultView::AddRow(const StageResultRow& stage, std::size_t index) {
    // The copy goes under the template's own parent, so it lands in the same list.
    const Ref<GameObject> copy =
        Instantiate(Ref<GameObject>(&rowPrefab->GetGameObject()), rowPrefab->GetTransform().Parent());
    const Ref<ListRow> row = copy->GetComponent<ListRow>();
    // Stages that failed, never started or were still running get the placeholder in all three
    // cells.
    const bool paid = stage.state == StageResultState::Completed || stage.state == StageResultState::PartlyCompleted;
    std::array<std::string, 3> cells;
    if (paid) {
        // Rounded as MissionResultData::Make rounds each stage, so the times shown add up to the
        // total when every stage is paid: 2.5 and 3.5 seconds show as 0:02 and 0:04, and the total
        // as 0:06.
        cells = {FormatTime(static_cast<std::int32_t>(std::nearbyint(stage.elapsed))),
                 ValueTextFormatter::FormatMoney(stage.money), Experience(stage.experience)};
    } else {
        cells.fill(std::string(kPlaceholder));
    }
    row->SetTexts(stage.title, cells);
    // The index counts from 0, so the first row is a shaded one.
    row->SetColor(index % 2 == 0 ? kEvenRowColor : kOddRowColor);
    // Switched on only after its texts and colour are set, so it never shows the template's.
    copy->SetActive(true);
    rows.push_back(row);
}

// The list holds only copies made by AddRow. The template is never in it and so remains for the
// next record.
void MissionResultView::ClearRows() {
    DestroyGameObjects(rows);
}

void MissionResultView::SetShown(bool shown) {
    if (shown) {
        viewAnimator->SetStateTimed(UIState::Normal, fadeDuration);
    } else if (IsOpen()) {
        // The close waits for the fade to end, so the rows, which DoClose removes, stay visible
        // while the panel fades.
        viewAnimator->SetStateWithCallback(UIState::Hidden, {this, [this] { Close(false); }}, fadeDuration);
    }
}

void MissionResultView::Hide() {
    SetShown(false);
}

// Leaves the view ready for another record even when no fade came first: the rows are destroyed,
// running coroutines stopped and the hidden state set before the base class finishes the close.
void MissionResultView::DoClose(bool keep) {
    ClearRows();
    StopAllCoroutines();
    viewAnimator->SetState(UIState::Hidden, true);
    PopupView::DoClose(keep);
}

void MissionResultView::DescribeFields(FieldTable<MissionResultView>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Require("titleFirstLine", &MissionResultView::titleFirstLine);
    fields.Require("titleSecondLine", &MissionResultView::titleSecondLine);
    fields.Require("subtitleText", &MissionResultView::subtitleText);
    fields.Require("messageText", &MissionResultView::messageText);
    fields.Require("okButton", &MissionResultView::okButton);
    fields.Require("bonusLabel", &MissionResultView::bonusLabel);
    fields.Require("rowPrefab", &MissionResultView::rowPrefab);
    fields.Require("timeTotal", &MissionResultView::timeTotal);
    fields.Require("moneyTotal", &MissionResultView::moneyTotal);
    fields.Require("experienceTotal", &MissionResultView::experienceTotal);
    fields.Require("bonusMoneyText", &MissionResultView::bonusMoneyText);
    fields.Require("bonusExperienceText", &MissionResultView::bonusExperienceText);
    fields.Require("bonusPercentText", &MissionResultView::bonusPercentText);
    fields.Require("viewAnimator", &MissionResultView::viewAnimator);
    fields.Add("fadeDuration", &MissionResultView::fadeDuration);
    fields.Add("calledOffColor", &MissionResultView::calledOffColor);
}

SITEWORK_COMPONENT(MissionResultView);

} // namespace sitework
