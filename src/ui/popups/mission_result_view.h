/// Shows how a mission ended: a two-line title, the result, one row per stage with its time, money and experience,
/// the totals and the bonus that the player's perks add. OK fades it out; the close pays the bonus.
#pragma once

#include "data/localization/text_id.h"
#include "engine_api/math/color.h"
#include "ui/popups/mission_result_data.h"
#include "ui/popups/popup_view.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sitework {

class AnimatedButton;
class ListRow;
class Text;
class UIStateAnimator;

class MissionResultView : public PopupView<MissionResultData> {
public:
    /// Shown in the value cells of a stage that did not finish.
    static constexpr std::string_view kPlaceholder = "-";
    static constexpr std::string_view kExperienceSuffix = " XP";
    static constexpr std::string_view kBonusPrefix = "+ ";
    static constexpr std::string_view kPercentSuffix = "%";

    void Initialize() override;
    void DoClose(bool keep) override;
    /// The OK button: fades out, then closes.
    void Hide() override;
    /// The Return key, as the OK button.
    void Confirm() override { Hide(); }
    /// Shown fades in; hidden fades out, then closes.
    void SetShown(bool shown);

    /// "m:ss" below an hour, "h:mm:ss" from one.
    static std::string FormatTime(std::int32_t seconds);
    /// What a factor adds to an amount, to the nearest whole, halves to even.
    static std::int32_t Bonus(std::int32_t amount, float factor);

    Ref<Text> titleFirstLine;
    Ref<Text> titleSecondLine;
    Ref<Text> subtitleText;
    Ref<Text> messageText;
    Ref<AnimatedButton> okButton;
    Ref<Text> bonusLabel;
    /// Inactive; each stage's row is a copy beside it.
    Ref<ListRow> rowPrefab;
    Ref<Text> timeTotal;
    Ref<Text> moneyTotal;
    Ref<Text> experienceTotal;
    Ref<Text> bonusMoneyText;
    Ref<Text> bonusExperienceText;
    Ref<Text> bonusPercentText;
    Ref<UIStateAnimator> viewAnimator;
    /// Seconds.
    float fadeDuration = 0.25f;
    /// The result's subtitle of a job called off; a completed job's keeps the colour that the view was made with.
    Color calledOffColor;

    const std::vector<Ref<ListRow>>& GetRows() const { return rows; }
    std::int32_t GetTitleSplit() const { return titleSplit; }

    static void DescribeFields(FieldTable<MissionResultView>& fields);

protected:
    void OnShow(const MissionResultData& record) override;

private:
    void AddRow(const StageResultRow& stage, std::size_t index);
    void ClearRows();

    MissionResultData data;
    Color completedColor;
    std::int32_t titleSplit = -1;
    std::vector<Ref<ListRow>> rows;
};

} // namespace sitework
