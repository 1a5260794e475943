// One mission of the developer's mission page: an offer with its start and briefing buttons, or the running mission
// with its stage and the objectives that the stage watches.
#include "devtools/menu/mission_debug_row.h"

#include "devtools/menu/mission_debug_page.h"
#include "devtools/menu/objective_debug_row.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/layout_element.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/enum_names.h"
#include "engine_api/resources/field_table.h"
#include "hud/interface/ui_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "ui/controls/animated_button.h"

namespace sitework {

// Fills one row in one of two shapes. SetupOffer hides the progress and stage groups and wires the
// buttons to start the mission or open its briefing. SetupRunning shows both groups, enlarges the
// row, and passes the current stage to SetupStage, which in turn has ListObjectives add a line for
// each listed objective. Both setups add click handlers and remove none, so a row is filled once,
// right after the page has made it.
void MissionDebugRow::DescribeFields(FieldTable<MissionDebugRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("nameText", &MissionDebugRow::nameText);
    fields.Require("stateText", &MissionDebugRow::stateText);
    fields.Require("progressGroup", &MissionDebugRow::progressGroup);
    fields.Require("progressFill", &MissionDebugRow::progressFill);
    fields.Require("endButton", &MissionDebugRow::endButton);
    fields.Require("mainButton", &MissionDebugRow::mainButton);
    fields.Require("openButton", &MissionDebugRow::openButton);
    fields.Require("runningGroup", &MissionDebugRow::runningGroup);
    fields.Require("stageTitleText", &MissionDebugRow::stageTitleText);
    fields.Require("stageStateText", &MissionDebugRow::stageStateText);
    fields.Require("completeStageButton", &MissionDebugRow::completeStageButton);
    fields.Require("endStageButton", &MissionDebugRow::endStageButton);
    fields.Require("stageProgressFill", &MissionDebugRow::stageProgressFill);
    fields.Require("objectiveContainer", &MissionDebugRow::objectiveContainer);
    fields.Require("objectiveTemplate", &MissionDebugRow::objectiveTemplate);
    // The height is the one optional field; without a stored value the default from the class
    // applies. The widgets above are required, and the setups use them unchecked.
    fields.Add("runningHeight", &MissionDebugRow::runningHeight);
}

// A mission named "dig_01" with the title "Foundation" reads "dig_01  -  Foundation". These are
// the same two strings that the page's text filter searches, so a row shows why it matched.
std::string MissionDebugRow::Caption(const MissionData& mission) {
    return mission.name + "  -  " + mission.GetTitle();
}

void MissionDebugRow::SetupOffer(const MissionData& mission, MissionDebugPage& page) {
    const Ref<MissionDebugPage> owner(&page);
    nameText->SetText(Caption(mission));
    stateText->SetText("Not running");
    progressGroup->SetActive(false);
    runningGroup->SetActive(false);
    // Ending makes sense for a running mission only, so an offer hides this button, while
    // mainButton is shared by both shapes under another label.
    endButton->SetVisible(false);
    mainButton->SetLabel("Start");
    // The handlers keep a copy of the name instead of the mission reference, because a click comes
    // long after this call has returned.
    const std::string name = mission.name;
    // The page is asked to close before the mission starts. The check of owner covers a page that
    // is gone by then; the mission is started either way.
    mainButton->GetClickEvent().Add({this, [owner, name] {
                                         if (owner) {
                                             owner->SendToOwner(UIWindow::kCloseToHud);
                                         }
                                         MissionManager::TryStartMission(name, std::nullopt, {});
                                     }});
    openButton->GetClickEvent().Add({this, [owner, name] {
                                         if (owner) {
                                             owner->SendToOwner(UIWindow::kCloseHidingHud);
                                         }
                                         // The data is looked up by name at the click, and a
                                         // mission that is no longer found opens nothing. The page
                                         // closes with kCloseHidingHud here, not with kCloseToHud
                                         // as for a start, since another page follows.
                                         const std::shared_ptr<MissionData> data = MissionManager::GetMissionInfo(name);
                                         if (const Ref<UIManager> ui = UIManager::Instance(); ui && data) {
                                             ui->OpenPageFor(*data);
                                         }
                                     }});
}

void MissionDebugRow::SetupRunning(Mission& mission, MissionDebugPage& page) {
    // The page and the mission are held as Refs that each handler tests, since either may be gone
    // when the button is clicked.
    const Ref<MissionDebugPage> owner(&page);
    const Ref<Mission> running(&mission);
    openButton->SetEnabled(true);
    // A mission without data leaves the name text as the template has it; the rest of the row is
    // still filled.
    if (mission.GetData()) {
        nameText->SetText(Caption(*mission.GetData()));
    }
    stateText->SetText(std::string(EnumName(mission.GetState())));
    // This ends the mission through the manager, whichever one is current at the click, whereas
    // the abort button below acts on the very mission that the row was built for.
    endButton->GetClickEvent().Add({this, [owner] {
                                        if (owner) {
                                            owner->SendToOwner(UIWindow::kCloseToHud);
                                        }
                                        if (const Ref<MissionManager> missions = MissionManager::Instance()) {
                                            missions->EndBehindLoadingScreen(0);
                                        }
                                    }});
    mainButton->SetLabel("Abort");
    mainButton->GetClickEvent().Add({this, [owner, running] {
                                         if (owner) {
                                             owner->SendToOwner(UIWindow::kCloseToHud);
                                         }
                                         if (running) {
                                             running->AbortBehindLoadingScreen(false, {});
                                         }
                                     }});
    progressGroup->SetActive(true);
    progressFill->SetFillAmount(mission.GetProgress());
    runningGroup->SetActive(true);
    // Minimum and preferred height are set together, so that the layout neither shrinks the row
    // below the stage's lines nor asks for less. A row without a layout element keeps its size.
    if (const Ref<LayoutElement> layout = GetGameObject().GetComponent<LayoutElement>()) {
        layout->SetMinHeight(runningHeight);
        layout->SetPreferredHeight(runningHeight);
    }
    if (const Ref<MissionStage> stage = mission.GetCurrentStage()) {
        SetupStage(stage);
    } else {
        // Between stages there is nothing to list, so the container is hidden just as for an empty
        // watch list.
        objectiveContainer->SetActive(false);
    }
}

// The caller passes a stage that exists; the first lines use it unchecked. The handlers test it
// again because it may be gone by the time of a click.
void MissionDebugRow::SetupStage(const Ref<MissionStage>& stage) {
    stageTitleText->SetText(stage->GetName());
    stageStateText->SetText(std::string(EnumName(stage->GetState())));
    // Completing the stage forces every objective it watches; ending it gives it up.
    completeStageButton->GetClickEvent().Add(
        {this, [stage] {
             if (!stage) {
                 return;
             }
             // The list is copied before the loop: completing an objective can change what the
             // stage watches, and a change to the vector being walked would break the iteration.
             const std::vector<Ref<MissionObjective>> watched = stage->GetWatchList();
             for (const Ref<MissionObjective>& objective : watched) {
                 // Objectives in any other state are passed over, the same rule by which an
                 // objective's own force button is enabled.
                 if (objective && objective->GetState() == ObjectiveRunState::Active) {
                     objective->CompleteNow();
                 }
             }
         }});
    endStageButton->GetClickEvent().Add({this, [stage] {
                                             if (stage) {
                                                 stage->EndNow({}, false);
                                             }
                                         }});
    stageProgressFill->SetFillAmount(stage->GetStageRatio());
    // The lines show the watch list as it is now, while the button above reads it afresh at the
    // click, so the two can differ.
    ListObjectives(stage->GetWatchList());
}

void MissionDebugRow::ListObjectives(const std::vector<Ref<MissionObjective>>& watched) {
    if (watched.empty()) {
        objectiveContainer->SetActive(false);
        return;
    }
    objectiveContainer->SetActive(true);
    for (const Ref<MissionObjective>& objective : watched) {
        // Unlisted objectives get no line here, yet the complete button still forces them when
        // they are active.
        if (!objective || !objective->IsListed()) {
            continue;
        }
        const Ref<GameObject> line = Instantiate(Ref<GameObject>(&objectiveTemplate->GetGameObject()),
                                                 Ref<Transform>(&objectiveContainer->GetTransform()));
        // The line is filled before it is switched on, so it does not appear with the template's
        // texts.
        line->GetComponent<ObjectiveDebugRow>()->Setup(*objective);
        line->SetActive(true);
    }
}

SITEWORK_COMPONENT(MissionDebugRow);

} // namespace sitework
