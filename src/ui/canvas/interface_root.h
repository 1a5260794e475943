/// The toolkit's one meeting point with the interface manager: who hosts the interface, which modal popup is open and
/// which menu panel is active. The manager registers itself as host when it wakes; until then widgets animate on no
/// channel (they snap at once), the game is never paused by a popup and icons are missing.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/core/update_channel.h"
#include "ui/canvas/interface_host.h"
#include "ui/icons/icon_id.h"

namespace sitework {

class BasePopupView;
class MenuPanel;

class InterfaceRoot {
public:
    static void SetHost(Ref<IInterfaceHost> host);
    static Ref<IInterfaceHost> Host();

    /// The host's per-frame channel; none without a host.
    static Ref<IUpdateChannel> UpdateChannel();
    static Ref<ILateUpdateChannel> LateUpdateChannel();
    static std::shared_ptr<Sprite> GetSprite(IconId id);
    /// True only when this call paused the game.
    static bool SetGamePaused(bool paused);
    static void CoverForModal(bool covered);
    static void SetHudVisible(bool visible);
    /// True only when this call changed the control.
    static bool SetCameraControlEnabled(bool enabled);
    /// Day without a host.
    static bool IsDaytime();
    static std::string GetCompanyLogoPath();

    /// The open modal popup; setting one takes window slot B of the game flags, clearing it frees the slot.
    static void SetActiveModal(Ref<BasePopupView> view);
    static Ref<BasePopupView> ActiveModal();

    /// The open full-screen menu panel; setting one takes window slot A of the game flags, which holds back rewards
    /// and brings in the menu music over the game; clearing it frees the slot.
    static void SetActiveMenuPanel(Ref<MenuPanel> panel);
    static Ref<MenuPanel> ActiveMenuPanel();
};

} // namespace sitework
