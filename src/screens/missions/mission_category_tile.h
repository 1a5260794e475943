/// A category of missions in the career menu. While no mission runs it shows its picture, title and line, a badge
/// when it offers a mission the player has not met, and a button that opens its offers when it has any. While a
/// mission of its category runs, it shows that mission instead: its picture, title and pay, how far it has come, its
/// current stage and what each started stage has earned; its button then opens the running mission.
#pragma once

#include "screens/career/window_tile_data.h"
#include "ui/carousel/icon_cell.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace sitework {

class AnimatedButton;
class CanvasGroup;
class Image;
class ListRow;
class Mission;
class MissionData;
class Slider;
class Text;

/// Its target 44 is the jobs, 45 the machine training, 46 the site projects; 0 leads nowhere; any other is a window's
/// id.
class MissionCategoryTile : public IconCell<WindowTileData> {
public:
    /// The windows of the three categories, and the list and running mission they lead to.
    static constexpr std::int32_t kJobsWindow = 44;
    static constexpr std::int32_t kTrainingWindow = 45;
    static constexpr std::int32_t kProjectsWindow = 46;
    static constexpr std::int32_t kMissionListWindow = 41;
    static constexpr std::int32_t kRunningMissionWindow = 43;
    static constexpr std::string_view kStageSeparator = " ";
    static constexpr std::string_view kPercentSuffix = "%";
    /// The background of every other stage row.
    static constexpr float kStripeAlpha = 0.1f;

    Ref<Text> titleText;
    Ref<AnimatedButton> button;
    Ref<Text> descriptionText;
    Ref<Image> categoryPicture;
    Ref<CanvasGroup> availabilityGroup;
    Ref<Image> missionPicture;
    Ref<Text> missionTitleText;
    Ref<Text> rewardText;
    Ref<Text> stageCountText;
    Ref<Slider> ratingSlider;
    Ref<Image> progressFill;
    Ref<Text> percentText;
    Ref<Text> stageTitleText;
    Ref<Text> stageDescriptionText;
    Ref<ListRow> stageRowPrefab;
    Ref<Text> earnedText;
    Ref<CanvasGroup> progressGroup;
    Ref<GameObject> unseenBadge;

    bool Init(Ref<Trackable> owner) override;
    using IconCellBase::Init;
    void SetData(const WindowTileData& data, Ref<Trackable> owner) override;
    void ShowAvailability();
    void ShowMissionProgress(Mission& mission);
    void OnClick();

    /// The mission kind of a category window; -1 for any other target.
    static std::int32_t KindOfTarget(std::int32_t targetWindow);
    /// The mission list's filter for a category window.
    static std::int32_t FilterOfTarget(std::int32_t targetWindow);
    struct Availability {
        bool anyOffer = false;
        bool newOffer = false;
    };
    /// Whether the offers hold one of the kind, and one the player has not met; offers kept out of lists don't count.
    static Availability CountOffers(const std::vector<std::shared_ptr<MissionData>>& offers, std::int32_t kind);

    static void DescribeFields(FieldTable<MissionCategoryTile>& fields);

private:
    void ClearStageRows();

    std::vector<Ref<ListRow>> stageRows;
    std::int32_t earnedTotal = 0;
};

} // namespace sitework
