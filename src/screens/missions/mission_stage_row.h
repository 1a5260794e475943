/// One stage of a mission in the briefing and in the window of the running mission: its number and title, what it
/// pays, its description, and below the chevron one row for each of its tasks. For the running mission it also shows
/// the stage's state, what it has earned, and two buttons that start the stage again or end it now.
#pragma once

#include "engine_api/math/color.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class AnimatedButton;
class AnimatedToggle;
class CanvasGroup;
class GameObject;
class Image;
class MissionObjective;
class MissionStage;
class MissionStageData;
class ObjectiveRowView;
class Text;
class UIWindow;

class MissionStageRow : public ManagedBehaviour {
public:
    /// Put before the numbers 1 to 9, so that they line up with 10 and above; between the number and the title.
    static constexpr std::string_view kNumberPadding = "\u2007";
    static constexpr std::string_view kNumberSeparator = ". ";
    /// How opaque a stage that is not running is.
    static constexpr float kIdleAlpha = 0.5f;

    Ref<Text> title;
    /// The stage's number, in a column of its own before the title, so that a title that wraps keeps its lines
    /// together; when unset the title shows it.
    Ref<Text> number;
    Ref<Text> payment;
    Ref<GameObject> descriptionRow;
    Ref<Text> description;
    Ref<AnimatedToggle> expandToggle;
    Ref<GameObject> details;
    /// The window that holds the row; found above the row when unset.
    Ref<UIWindow> owner;
    /// Whether this use of the row has the two stage buttons.
    bool showActions = false;
    /// Starts the stage again.
    Ref<AnimatedButton> actionA;
    /// Ends the stage now; never while the introductory mission runs.
    Ref<AnimatedButton> actionB;
    /// Its parent object is shown and hidden with it.
    Ref<Image> statusIcon;
    Ref<ObjectiveRowView> objectiveRowPrefab;
    Ref<CanvasGroup> canvasGroup;

    void Init() override;
    /// Hiding also switches the details off and destroys the task rows.
    void SetVisible(bool visible);
    void SetDetailsVisible(bool visible);
    /// Unfolds the task rows, as the toggle's press would.
    void Expand();
    /// A stage of an offered mission, without state.
    void ShowStageData(const MissionStageData& data, std::int32_t index);
    /// A stage of the running mission, with its state, its earnings and its tasks' progress.
    void ShowStage(MissionStage& stage, std::int32_t index);
    void ClearObjectiveRows();

    void OnStageActionA();
    void OnStageActionB();
    void OnObjectiveAction(Ref<MissionObjective> objective);

    const std::vector<Ref<ObjectiveRowView>>& GetObjectiveRows() const { return objectiveRows; }
    /// "1. Title" with the padding before numbers below 10.
    static std::string BuildTitle(std::int32_t index, std::string_view stageTitle);
    /// "1." for the column of the number.
    static std::string BuildNumber(std::int32_t index);

    static void DescribeFields(FieldTable<MissionStageRow>& fields);

private:
    void ShowHeader(const MissionStageData& data, std::int32_t index);
    void SetTitleColor(Color color);
    ObjectiveRowView& AddObjectiveRow();
    void SendToOwner();

    std::vector<Ref<ObjectiveRowView>> objectiveRows;
    bool initialized = false;
};

} // namespace sitework
