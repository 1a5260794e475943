// The game's Leave button: once the player confirms, it saves the game and returns to the menu.
#include "startup/leave_game_button.h"

#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "hud/core/hud_screenshot.h"
#include "startup/game_controller.h"
#include "texts/career_menu.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

void LeaveGameButton::Awake() {
    button->GetClickEvent().Add({this, &LeaveGameButton::OnClicked});
    EventChannelRegistry::InGameChanged.Add({this, &LeaveGameButton::OnInGameChanged});
    GameCameraController::HudHoldChanged().Add({this, &LeaveGameButton::OnHudHoldChanged});
    HudScreenshot::Taking().Add({this, &LeaveGameButton::OnPictureTaking});
    if (panel) {
        panel->SetActive(GameFlags::IsInGame());
    }
    if (const Ref<GameCameraController> camera = GameCameraController::Instance(); camera && camera->HoldsHudHidden()) {
        OnHudHoldChanged(true);
    }
}

void LeaveGameButton::OnDestroy() {
    EventChannelRegistry::InGameChanged.Remove({this, &LeaveGameButton::OnInGameChanged});
    GameCameraController::HudHoldChanged().Remove({this, &LeaveGameButton::OnHudHoldChanged});
    HudScreenshot::Taking().Remove({this, &LeaveGameButton::OnPictureTaking});
}

void LeaveGameButton::OnHudHoldChanged(bool held) {
    // The shot has the screen to itself, as it has without the HUD: the way out comes back with the HUD.
    hudHeld = held;
    ApplyShown();
}

void LeaveGameButton::OnPictureTaking(bool taking) {
    // The picture shows the game without the HUD, and so without the way out of it.
    pictureTaken = taking;
    ApplyShown();
}

void LeaveGameButton::ApplyShown() {
    if (group) {
        const bool hidden = hudHeld || pictureTaken;
        group->SetAlpha(hidden ? 0.0f : 1.0f);
        group->SetInteractable(!hidden);
        group->SetBlocksRaycasts(!hidden);
    }
}

void LeaveGameButton::OnInGameChanged(const InGameChangedArgs& args) {
    if (panel) {
        panel->SetActive(args.inGame);
    }
}

void LeaveGameButton::OnClicked() {
    // Asked first, as the career menu's Leave asks: a stray tap in the corner must not end the play.
    if (GameFlags::IsInGame()) {
        PopupManager::ShowConfirmById(text::kCareerLeaveTitle, text::kCareerLeaveText, {this, &LeaveGameButton::Leave});
    }
}

void LeaveGameButton::Leave() {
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
    fields.Add("group", &LeaveGameButton::group);
}

SITEWORK_COMPONENT(LeaveGameButton);

} // namespace sitework
