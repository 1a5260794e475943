/// The full-screen panel of the main menu: it hosts the slot, summary, set-up and options windows, shows three
/// backdrop pictures, loaded only while it is open, and the preview card of the slot being looked at.
#pragma once

#include "engine_api/objects/ref.h"
#include "screens/menu_window_id.h"
#include "ui/windows/menu_panel.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class AnimatedButton;
class GameObject;
class Image;
class SlotInfoPanel;
class Text;

class MainMenuPanel : public MenuPanel {
public:
    static constexpr std::array<std::string_view, 3> kBackdropPaths = {
        "ui/screens/backdrops/sky", "ui/screens/backdrops/hills", "ui/screens/backdrops/site"};
    /// Palette colours of the backdrops when shown and when released.
    static constexpr int kShownColour = 1;
    static constexpr int kReleasedColour = 5;

    std::array<Ref<Image>, 3> backdropImages;
    Ref<SlotInfoPanel> slotPreview;
    MenuWindowId firstWindow = MenuWindowId::Slots;
    /// Hidden once the panel is up: what the player sees until then.
    Ref<GameObject> startCover;
    Ref<AnimatedButton> optionsButton;
    Ref<AnimatedButton> quitButton;

    const Ref<SlotInfoPanel>& GetSlotPreview() const { return slotPreview; }

    void Init() override;
    /// Loads the backdrops one after another, then opens the panel on its first window.
    void OpenWithBackdrops();
    /// Also gives the backdrops' memory back.
    void Close(bool showHud) override;
    /// Back from any window but the roots shows the slots; the roots stay.
    void Back() override;
    bool ShowPage(MenuWindowId id) { return MenuPanel::ShowPage(ToPageId(id)); }
    using MenuPanel::ShowPage;

    /// The text before the first space goes to the first label, the rest with its space to the second; a text with
    /// no space, or one that starts with it, goes whole to the first.
    static void SetSplitLabel(std::string_view text, Text* first, Text* second);

    static void DescribeFields(FieldTable<MainMenuPanel>& fields);

protected:
    void Start() override;

private:
    Routine BackdropRoutine();

    bool initialized = false;
};

} // namespace sitework
