#include "screens/main_menu_panel.h"

#include "data/config/game_flags.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/application.h"
#include "hud/interface/ui_manager.h"
#include "screens/slot_info_panel.h"
#include "ui/controls/animated_button.h"

namespace sitework {

std::pair<std::string, std::string> MainMenuPanel::SplitLabel(std::string_view text) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos || space == 0) {
        return {std::string(text), std::string()};
    }
    return {std::string(text.substr(0, space)), std::string(text.substr(space))};
}

void MainMenuPanel::SetSplitLabel(std::string_view text, Text* first, Text* second) {
    auto [head, rest] = SplitLabel(text);
    if (first) {
        first->SetText(head);
    }
    if (second) {
        second->SetText(rest);
    }
}

void MainMenuPanel::Start() {
    Init();
    Open();
}

void MainMenuPanel::OnDestroy() {
    UIManager::MenuBack().Remove({this, &MainMenuPanel::OnBackKey});
}

void MainMenuPanel::Init() {
    if (initialized) {
        return;
    }
    initialized = true;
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
    for (const Ref<MenuWindow>& window : windows) {
        window->GetGameObject().SetActive(false);
        window->Register(this);
    }
}

Ref<MenuWindow> MainMenuPanel::FindWindow(MenuWindowId id) const {
    for (const Ref<MenuWindow>& window : windows) {
        if (window && window->windowId == id) {
            return window;
        }
    }
    return {};
}

void MainMenuPanel::Open() {
    // Runs on the interface manager, which stays active while this panel's object is switched off.
    const Ref<UIManager> host = UIManager::Instance();
    if (host) {
        host->StartCoroutine(BackdropRoutine());
    } else {
        StartCoroutine(BackdropRoutine());
    }
}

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
    for (const Ref<Image>& image : backdropImages) {
        if (image) {
            image->SetColor(ValueTextFormatter::PaletteColor(kShownColour).ToColor());
        }
    }
    open = true;
    GameFlags::SetWindowSlotAOpen(true);
    UIManager::MenuBack().Add({this, &MainMenuPanel::OnBackKey});
    ShowPage(firstWindow);
    if (startCover) {
        startCover->SetActive(false);
    }
}

void MainMenuPanel::Close() {
    if (openWindow) {
        openWindow->Close();
        openWindow = {};
    }
    open = false;
    GameFlags::SetWindowSlotAOpen(false);
    UIManager::MenuBack().Remove({this, &MainMenuPanel::OnBackKey});
    for (const Ref<Image>& image : backdropImages) {
        if (!image) {
            continue;
        }
        if (std::shared_ptr<Sprite> sprite = image->GetSprite()) {
            image->SetSprite(nullptr);
            Resources::UnloadAsset(std::move(sprite));
        }
        image->SetColor(ValueTextFormatter::PaletteColor(kReleasedColour).ToColor());
    }
    if (slotPreview) {
        slotPreview->Clear();
    }
}

void MainMenuPanel::ShowPage(MenuWindowId id) {
    const Ref<MenuWindow> next = FindWindow(id);
    if (!next) {
        return;
    }
    if (openWindow && openWindow != next) {
        openWindow->Close();
    }
    openWindow = next;
    next->Open();
}

void MainMenuPanel::OnBack() {
    if (openWindow && openWindow->windowId != MenuWindowId::Root && openWindow->windowId != MenuWindowId::Slots) {
        ShowPage(MenuWindowId::Slots);
    }
}

void MainMenuPanel::OnBackKey() {
    if (open) {
        OnBack();
    }
}

void MainMenuPanel::DescribeFields(FieldTable<MainMenuPanel>& fields) {
    fields.Inherit<Behaviour>();
    fields.Add("backdropImages", &MainMenuPanel::backdropImages);
    fields.Add("slotPreview", &MainMenuPanel::slotPreview);
    fields.Require("windows", &MainMenuPanel::windows);
    fields.Add("firstWindow", &MainMenuPanel::firstWindow);
    fields.Add("startCover", &MainMenuPanel::startCover);
    fields.Add("optionsButton", &MainMenuPanel::optionsButton);
    fields.Add("quitButton", &MainMenuPanel::quitButton);
}

SITEWORK_COMPONENT(MainMenuPanel);

} // namespace sitework
