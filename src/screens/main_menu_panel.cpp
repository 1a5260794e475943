// The full-screen panel of the main menu: it hosts the slot, summary, set-up and options windows, shows three backdrop
// pictures, loaded only while it is open, and the preview card of the slot being looked at.
#include "screens/main_menu_panel.h"

#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/application.h"
#include "foundation/text/ascii.h"
#include "hud/interface/ui_manager.h"
#include "screens/slot_info_panel.h"
#include "ui/controls/animated_button.h"
#include "ui/loading/activity_indicator.h"
#include "ui/windows/ui_window.h"

namespace sitework {

// "New game plus" becomes "New" and " game plus": the kept space lets the two labels read as one
// text. Either label may be null and is then skipped.
void MainMenuPanel::SetSplitLabel(std::string_view text, Text* first, Text* second) {
    const auto [head, rest] = SplitAtFirstSpace(text, SplitSpace::Kept);
    if (first) {
        first->SetText(head);
    }
    if (second) {
        second->SetText(rest);
    }
}

void MainMenuPanel::Start() {
    ManagedBehaviour::Start();
    Init();
    OpenWithBackdrops();
}

void MainMenuPanel::Init() {
    // A repeated call stops here; otherwise the click handlers below would be added twice and each
    // click would act twice.
    if (initialized) {
        return;
    }
    initialized = true;
    MenuPanel::Init();
    if (slotPreview) {
        slotPreview->Init();
        slotPreview->SetHighlighted(false);
    }
    if (optionsButton) {
        optionsButton->GetClickEvent().Add({this, [this] { ShowPage(MenuWindowId::Options); }});
    }
    if (quitButton) {
        quitButton->GetClickEvent().Add({this, [] { Application::Quit(); }});
    }
}

void MainMenuPanel::OpenWithBackdrops() {
    // Runs on the interface manager, which stays active while this panel's object is switched off.
    const Ref<UIManager> host = UIManager::Instance();
    if (host) {
        host->StartCoroutine(BackdropRoutine());
    } else {
        StartCoroutine(BackdropRoutine());
    }
}

// Loads one picture at a time, checking once a frame, so the panel opens only after the last
// request is done. Index i pairs a path with its image, so both arrays must keep the same order
// and length.
Routine MainMenuPanel::BackdropRoutine() {
    for (std::size_t i = 0; i < backdropImages.size(); ++i) {
        const AssetRequest<Sprite> request = Resources::LoadAsync<Sprite>(kBackdropPaths[i]);
        while (!request.IsDone()) {
            co_await NextFrame();
        }
        if (backdropImages[i]) {
            backdropImages[i]->SetSprite(request.Result());
        }
    }
    // The shown colour is applied after the whole loading loop, so the pictures change tint
    // together and not one by one.
    for (const Ref<Image>& image : backdropImages) {
        if (image) {
            image->SetColor(ValueTextFormatter::PaletteTint(kShownColour));
        }
    }
    // The panel is opened first, then the configured window replaces page 0 as the one asked for.
    Open(0);
    ShowPage(firstWindow);
    // A cover set in the fields wins; the interface manager's cover is only the fallback. It is
    // hidden after the window is requested, so the player does not see the panel half prepared.
    if (!startCover && UIManager::Instance()) {
        startCover = UIManager::Instance()->GetStartCover();
    }
    if (startCover) {
        startCover->SetActive(false);
    }
    ActivityIndicator::Hide();
}

// Leaves the images without sprites and in the released colour, so showing the pictures again
// takes another OpenWithBackdrops, not a plain Open.
void MainMenuPanel::Close(bool showHud) {
    MenuPanel::Close(showHud);
    for (const Ref<Image>& image : backdropImages) {
        if (!image) {
            continue;
        }
        if (std::shared_ptr<Sprite> sprite = image->GetSprite()) {
            // Detached before unloading; the local pointer keeps the sprite alive between the two
            // steps.
            image->SetSprite(nullptr);
            Resources::UnloadAsset(std::move(sprite));
        }
        image->SetColor(ValueTextFormatter::PaletteTint(kReleasedColour));
    }
    if (slotPreview) {
        slotPreview->Clear();
    }
}

void MainMenuPanel::Back() {
    if (!HasCurrentPage()) {
        return;
    }
    const std::int32_t id = GetCurrentPage()->windowId;
    // Setup, id 4, passes this test and leads to Slots; Root, id 1, and Slots, id 2, do nothing.
    if (id != ToPageId(MenuWindowId::Root) && id != ToPageId(MenuWindowId::Slots)) {
        ShowPage(MenuWindowId::Slots);
    }
}

void MainMenuPanel::DescribeFields(FieldTable<MainMenuPanel>& fields) {
    fields.Inherit<MenuPanel>();
    fields.Add("backdropImages", &MainMenuPanel::backdropImages);
    fields.Add("slotPreview", &MainMenuPanel::slotPreview);
    fields.Add("firstWindow", &MainMenuPanel::firstWindow);
    fields.Add("startCover", &MainMenuPanel::startCover);
    fields.Add("optionsButton", &MainMenuPanel::optionsButton);
    fields.Add("quitButton", &MainMenuPanel::quitButton);
}

SITEWORK_COMPONENT(MainMenuPanel);

} // namespace sitework
