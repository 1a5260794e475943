// What the briefing of an offered mission and the window of the running mission share: the mission's title, its
// overview and, one at a time, the cargo it needs, switched with two buttons, and the list of its stages.
#include "screens/missions/mission_stages_window.h"

#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "missions/data/mission_data.h"
#include "screens/missions/mission_cargo_panel.h"
#include "screens/missions/mission_info_panel.h"
#include "screens/missions/mission_stage_row.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/animated_toggle.h"
#include "ui/controls/button_event_flags.h"
#include "ui/icons/icon_id.h"
#include "ui/widgets/scroll_list_view.h"

namespace sitework {

void MissionStagesWindow::Initialize() {
    actionButton->GetClickEvent().Add({this, &MissionStagesWindow::OnAction});
    collapseButton->GetClickEvent().Add({this, &MissionStagesWindow::HideDetails});
    expandButton->GetClickEvent().Add({this, &MissionStagesWindow::ShowDetails});
    MarkTabs();
    if (detailsToggle) {
        detailsToggle->EnableEvents(kButtonClick);
        detailsToggle->GetValueChangedEvent().Add({this, &MissionStagesWindow::OnDetailsToggled});
    }
    headerPanel->Initialize();
    overviewTop = RectTransform::Of(*headerPanel).OffsetMax().y;
    requirementsPanel->Init();
    requirementsPanel->GetGameObject().SetActive(false);
    list->Initialize();
}

void MissionStagesWindow::OnDetailsToggled(bool on) {
    // The toggle only mirrors the details: switched on by the player, it shows them.
    if (on && !detailsShown && expandButton->IsEnabled()) {
        ShowDetails();
    }
}

void MissionStagesWindow::ShowMission(MissionData& mission) {
    headerPanel->SetMission(mission);
    const CargoCounts& cargo = mission.GetAllCargoUsed();
    requirementsPanel->SetCargo(cargo, mission.cargoBroughtAlong);
    hasCargo = !cargo.IsEmpty();
    MarkTabs();
    // A job without cargo has nothing to switch to: its tabs would be two buttons that do nothing, and the overview
    // rises into their place rather than leave a band empty above it.
    if (const Ref<Transform> tabs = expandButton->GetTransform().Parent()) {
        tabs->GetGameObject().SetActive(hasCargo);
        RectTransform& overview = RectTransform::Of(*headerPanel);
        const float top = hasCargo ? overviewTop : RectTransform::Of(tabs->GetGameObject()).OffsetMax().y;
        overview.SetOffsetMax({overview.OffsetMax().x, top});
    }
    titleLabel->SetText(mission.GetTitle());
    if (headerIcon) {
        headerIcon->SetSprite(InterfaceRoot::GetSprite(IconId::Completed));
    }
}

void MissionStagesWindow::MarkTabs() {
    collapseButton->SetEnabled(detailsShown, false);
    expandButton->SetEnabled(!detailsShown && hasCargo, false);
    // The tab of what is shown looks chosen, not disabled: only a tab with nothing behind it looks disabled.
    if (const Ref<UIStateAnimator> shown = detailsShown ? expandButton->animator : collapseButton->animator) {
        shown->SetState(UIState::Active, true);
    }
}

MissionStageRow& MissionStagesWindow::TakeRow() {
    return rows.Take(*rowPrefab, *list);
}

void MissionStagesWindow::ReturnRows() {
    for (const Ref<MissionStageRow>& row : rows.Active()) {
        if (row) {
            row->SetVisible(false);
        }
    }
    rows.ReturnAll(*list);
}

void MissionStagesWindow::ClearContent() {
    ReturnRows();
    headerPanel->Clear();
    requirementsPanel->RecycleRows();
    if (detailsShown) {
        HideDetails();
    }
    if (detailsToggle && detailsToggle->IsOn()) {
        detailsToggle->SetIsOn(false);
    }
    list->Clear(false);
}

void MissionStagesWindow::ShowDetails() {
    if (detailsShown) {
        return;
    }
    headerPanel->SetShown(false);
    requirementsPanel->GetGameObject().SetActive(true);
    requirementsPanel->SetActive(true);
    detailsShown = true;
    MarkTabs();
    if (detailsToggle && detailsToggle->IsOn()) {
        detailsToggle->SetIsOn(false);
    }
}

void MissionStagesWindow::HideDetails() {
    if (!detailsShown) {
        return;
    }
    requirementsPanel->SetActive(false);
    requirementsPanel->GetGameObject().SetActive(false);
    headerPanel->SetShown(true);
    detailsShown = false;
    MarkTabs();
    if (detailsToggle && detailsToggle->IsOn()) {
        detailsToggle->SetIsOn(false);
    }
}

} // namespace sitework
