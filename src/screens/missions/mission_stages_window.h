/// What the briefing of an offered mission and the window of the running mission share: the mission's title, its
/// overview and, one at a time, the cargo it needs, switched with two buttons, and the list of its stages.
#pragma once

#include "ui/windows/row_pool.h"
#include "ui/windows/ui_window.h"

#include <cstdint>

namespace sitework {

class AnimatedButton;
class AnimatedToggle;
class Image;
class MissionCargoPanel;
class MissionData;
class MissionInfoPanel;
class MissionStageRow;
class Text;

class MissionStagesWindow : public UIWindow {
public:
    Ref<MissionInfoPanel> headerPanel;
    Ref<MissionCargoPanel> requirementsPanel;
    Ref<Text> titleLabel;
    /// Starts the mission in the briefing, gives it up in the window of the running mission.
    Ref<AnimatedButton> actionButton;
    Ref<AnimatedButton> collapseButton;
    Ref<AnimatedButton> expandButton;
    Ref<AnimatedToggle> detailsToggle;
    Ref<MissionStageRow> rowPrefab;
    Ref<ScrollListView> list;
    Ref<Image> headerIcon;
    Ref<Text> headerLabel;

    /// The cargo in place of the overview.
    void ShowDetails();
    void HideDetails();
    bool AreDetailsShown() const { return detailsShown; }
    const std::vector<Ref<MissionStageRow>>& GetRows() const { return rows.Active(); }
    std::size_t MadeRows() const { return rows.Made(); }

    template <class Window>
    static void DescribeStagesFields(FieldTable<Window>& fields);

protected:
    void Initialize() override;
    void ClearContent() override;
    /// The overview, the cargo and the title of a mission.
    void ShowMission(MissionData& mission);
    MissionStageRow& TakeRow();
    /// Every row back into the pool.
    void ReturnRows();
    virtual void OnAction() = 0;

private:
    void OnDetailsToggled(bool on);
    /// Which of the two buttons can be pressed, and which one shows what the panel holds now.
    void MarkTabs();

    RowPool<MissionStageRow> rows;
    bool detailsShown = false;
    /// Until a mission is shown, the cargo button is offered.
    bool hasCargo = true;
    /// The top edge of the overview below the tabs, kept for a mission with cargo.
    float overviewTop = 0;
};

} // namespace sitework
