/// What the interface toolkit asks of the interface manager that sits above it: the per-frame channel on which
/// animating widgets step, the sprite table, the game's pause switch, the HUD and the camera control, and hiding
/// what a modal popup covers, and what popups show of the game: whether it is day, and the company's logo.
#pragma once

#include "foundation/core/late_update_channel.h"
#include "foundation/core/update_channel.h"
#include "ui/icons/icon_id.h"

#include <memory>
#include <string>

namespace sitework {

class Sprite;

class IInterfaceHost {
public:
    /// The channel that steps the interface; it keeps running while the game is paused.
    virtual Ref<IUpdateChannel> GetUpdateChannel() = 0;
    /// The late channel, after every update; without one, widgets that need it do that work in their update.
    virtual Ref<ILateUpdateChannel> GetLateUpdateChannel() { return {}; }
    /// An icon of the interface's sprite table; none for an icon with no picture.
    virtual std::shared_ptr<Sprite> GetSprite(IconId id) = 0;
    /// Pauses or resumes the game; true only when this call changed the pause.
    virtual bool SetGamePaused(bool paused) = 0;
    /// A modal popup opened (true) or closed (false): hide the HUD or the open menu panel, then show it again.
    virtual void CoverForModal(bool covered) = 0;
    virtual void SetHudVisible(bool visible) = 0;
    /// Switches the player's control of the game camera; true only when this call changed it.
    virtual bool SetCameraControlEnabled(bool enabled) = 0;
    /// Whether the game's light is that of the day; the menus, with no game, count as day.
    virtual bool IsDaytime() { return true; }
    /// The resource path of the current company's logo; empty without a company.
    virtual std::string GetCompanyLogoPath() { return {}; }

protected:
    ~IInterfaceHost() = default;
};

} // namespace sitework
