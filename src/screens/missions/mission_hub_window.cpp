// The way into the jobs from the career menu: one large tile leads to the offers by category, the other to the loans
// that pay for the machines a job needs.
#include "screens/missions/mission_hub_window.h"

#include "engine_api/resources/field_table.h"
#include "missions/data/mission_manager.h"
#include "ui/controls/animated_button.h"
#include "ui/widgets/image_tile_button.h"
#include "ui/windows/menu_panel.h"

namespace sitework {

void MissionHubWindow::Initialize() {
    offersTile->button->GetClickEvent().Add({this, [this] { Show(kOffersWindow); }});
    loansTile->button->GetClickEvent().Add({this, [this] { Show(kLoansWindow); }});
}

void MissionHubWindow::Show(std::int32_t windowId) {
    Owner()->ShowPage(windowId);
}

void MissionHubWindow::Populate() {
    const bool unlocked = !MissionManager::IsIntroMissionActive();
    for (const Ref<ImageTileButton>& tile : {offersTile, loansTile}) {
        tile->Show();
        tile->button->SetEnabled(unlocked, false);
    }
}

void MissionHubWindow::OnClosed() {
    UIWindow::OnClosed();
    offersTile->Hide();
    loansTile->Hide();
}

void MissionHubWindow::DescribeFields(FieldTable<MissionHubWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Require("offersTile", &MissionHubWindow::offersTile);
    fields.Require("loansTile", &MissionHubWindow::loansTile);
}

SITEWORK_COMPONENT(MissionHubWindow);

} // namespace sitework
