/// One page of the main menu: a window that its menu panel opens by id, fills when it opens and clears when it
/// closes, and that leads back to the window it came from.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"
#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

class MainMenuPanel;

/// The windows of the main menu. Back from any but the two roots goes to the slots.
enum class MenuWindowId : std::int32_t {
    None = 0,
    Root = 1,
    Slots = 2,
    Summary = 3,
    Setup = 4,
    Manage = 5,
    Options = 6,
};
SITEWORK_ENUM_NAMES(MenuWindowId, None, Root, Slots, Summary, Setup, Manage, Options);

class MenuWindow : public Behaviour {
public:
    MenuWindowId windowId = MenuWindowId::None;
    /// Where the back button leads.
    MenuWindowId backWindow = MenuWindowId::Slots;

    /// Once, when the panel takes the window in.
    void Register(Ref<MainMenuPanel> panel);
    void Open();
    void Close();
    bool IsOpen() const { return open; }

    /// Clears and fills the window at once.
    void ReloadNow();
    /// At once, or in the next frame so that what changed meanwhile settles first.
    void Reload(bool instant);
    /// Shows the back window; false when the window has no owner to ask.
    bool OpenBackWindow();

    const Ref<MainMenuPanel>& Owner() const { return owner; }

    static void DescribeFields(FieldTable<MenuWindow>& fields);

protected:
    virtual void Initialize() {}
    virtual void Populate() {}
    virtual void ClearContent() {}
    /// Runs after the window became visible; the base fills it.
    virtual void OnOpened() { ReloadNow(); }
    /// Runs before the window is switched off. The content stays until the next reload, so that what the window
    /// chose, such as the selected slot, reaches the window that opens next.
    virtual void OnClosed() {}

private:
    Routine ReloadNextFrame();

    Ref<MainMenuPanel> owner;
    bool open = false;
    bool initialized = false;
};

} // namespace sitework
