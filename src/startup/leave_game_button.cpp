#include "startup/leave_game_button.h"

#include "data/config/game_flags.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "startup/game_controller.h"
#include "ui/controls/animated_button.h"

namespace sitework {

void LeaveGameButton::Awake() {
    button->GetClickEvent().Add({this, &LeaveGameButton::OnClicked});
    EventChannelRegistry::InGameChanged.Add({this, &LeaveGameButton::OnInGameChanged});
    if (panel) {
        panel->SetActive(GameFlags::IsInGame());
    }
}

void LeaveGameButton::OnDestroy() {
    EventChannelRegistry::InGameChanged.Remove({this, &LeaveGameButton::OnInGameChanged});
}

void LeaveGameButton::OnInGameChanged(const InGameChangedArgs& args) {
    if (panel) {
        panel->SetActive(args.inGame);
    }
}

void LeaveGameButton::OnClicked() {
    // Only from a game that is fully loaded, and once.
    const Ref<GameController> controller = GameController::Instance();
    if (controller && GameFlags::IsInGame()) {
        GameController::LeaveGame(*controller);
    }
}

void LeaveGameButton::DescribeFields(FieldTable<LeaveGameButton>& fields) {
    fields.Inherit<Behaviour>();
    fields.Require("button", &LeaveGameButton::button);
    fields.Add("panel", &LeaveGameButton::panel);
}

SITEWORK_COMPONENT(LeaveGameButton);

} // namespace sitework
