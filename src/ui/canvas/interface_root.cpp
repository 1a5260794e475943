// The toolkit's one meeting point with the interface manager: who hosts the interface, which modal popup is open and
// which menu panel is active.
#include "ui/canvas/interface_root.h"

#include "data/config/game_flags.h"
#include "engine_api/system/engine_static.h"
#include "ui/icons/icon_id.h"

namespace sitework {
namespace {
// Holds the one record that the static methods share, and passes the toolkit's requests on to the
// host. The host is looked up on each call, so a newly set one serves from the next call on.
// Without a host, queries give a fallback and commands do nothing. The modal and the menu panel
// are kept here, and setting either also updates its window flag.
struct RootState {
    Ref<IInterfaceHost> host;
    Ref<BasePopupView> activeModal;
    Ref<MenuPanel> activeMenuPanel;
};
EngineStatic<RootState> state;
} // namespace

// Replaces only the host; the open modal and the active panel stay as they are.
void InterfaceRoot::SetHost(Ref<IInterfaceHost> host) {
    state->host = host;
}

Ref<IInterfaceHost> InterfaceRoot::Host() {
    return state->host;
}

Ref<IUpdateChannel> InterfaceRoot::UpdateChannel() {
    return state->host ? state->host->GetUpdateChannel() : Ref<IUpdateChannel>();
}

Ref<ILateUpdateChannel> InterfaceRoot::LateUpdateChannel() {
    return state->host ? state->host->GetLateUpdateChannel() : Ref<ILateUpdateChannel>();
}

std::shared_ptr<Sprite> InterfaceRoot::GetSprite(IconId id) {
    return state->host ? state->host->GetSprite(id) : nullptr;
}

bool InterfaceRoot::IsDaytime() {
    return !state->host || state->host->IsDaytime();
}

std::string InterfaceRoot::GetCompanyLogoPath() {
    return state->host ? state->host->GetCompanyLogoPath() : std::string();
}

bool InterfaceRoot::SetGamePaused(bool paused) {
    // False both without a host and when the host changed nothing, so a caller can tell whether
    // the pause is its own to undo.
    return state->host && state->host->SetGamePaused(paused);
}

void InterfaceRoot::CoverForModal(bool covered) {
    if (state->host) {
        state->host->CoverForModal(covered);
    }
}

void InterfaceRoot::SetHudVisible(bool visible) {
    if (state->host) {
        state->host->SetHudVisible(visible);
    }
}

bool InterfaceRoot::SetCameraControlEnabled(bool enabled) {
    return state->host && state->host->SetCameraControlEnabled(enabled);
}

void InterfaceRoot::SetActiveModal(Ref<BasePopupView> view) {
    state->activeModal = view;
    // The flag follows the reference: swapping one modal for another keeps the slot taken, and an
    // empty one frees it.
    GameFlags::SetWindowSlotBOpen(static_cast<bool>(view));
}

Ref<BasePopupView> InterfaceRoot::ActiveModal() {
    return state->activeModal;
}

void InterfaceRoot::SetActiveMenuPanel(Ref<MenuPanel> panel) {
    state->activeMenuPanel = panel;
    GameFlags::SetWindowSlotAOpen(static_cast<bool>(panel));
}

Ref<MenuPanel> InterfaceRoot::ActiveMenuPanel() {
    return state->activeMenuPanel;
}

} // namespace sitework
