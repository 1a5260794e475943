#include "screens/career/game_page_panel.h"

#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/interface_events.h"
#include "foundation/events/screen_event.h"
#include "locations/core/location_manager.h"
#include "screens/career/career_window_id.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/text_extensions.h"
#include "ui/loading/loading_screen.h"
#include "ui/windows/ui_window.h"

namespace sitework {

namespace {
EngineStatic<Ref<GamePagePanel>> instance;

/// The loading screen's element flags for a plain change of view.
constexpr std::int32_t kLoadingElements = 8;

/// Nothing to do behind the loading screen but let the world settle.
Routine SettleBehindLoadingScreen() {
    co_return;
}
} // namespace

Ref<GamePagePanel> GamePagePanel::Instance() {
    return *instance;
}

void GamePagePanel::Awake() {
    *instance = this;
    MenuPanel::Awake();
}

void GamePagePanel::OnDestroy() {
    if (instance->Get() == this) {
        *instance = {};
    }
}

void GamePagePanel::OnInitialized() {
    // The panel wakes with the game scene so that the interface finds it, and waits hidden until it is opened.
    if (!IsOpen()) {
        GetGameObject().SetActive(false);
    }
    if (backButton) {
        backButton->GetClickEvent().Add({this, [this] { CurrentWindowHandlesBack(); }});
    }
    if (homeButton) {
        homeButton->GetClickEvent().Add({this, &GamePagePanel::ShowHomeWindow});
    }
}

void GamePagePanel::OpenOn(std::int32_t flags, std::int32_t windowId) {
    if (IsOpen()) {
        ShowPage(windowId);
        return;
    }
    Open(flags, windowId);
}

void GamePagePanel::OnOpened(std::int32_t windowId) {
    LoadBackground();
    ShowPage(windowId);
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(ScreenEvent::MenuOpened));
    loadingOnClose = false;
}

void GamePagePanel::Close(bool showHud) {
    MenuPanel::Close(showHud);
    UnloadBackground();
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(ScreenEvent::MenuClosed));
    if (loadingOnClose) {
        LoadingScreen::Show(SettleBehindLoadingScreen(), {}, {}, true, kLoadingElements, true);
    }
    loadingOnClose = false;
}

bool GamePagePanel::ShowPage(std::int32_t pageId) {
    if (!MenuPanel::ShowPage(pageId)) {
        return false;
    }
    // The mission list names its own category.
    if (pageId != ToWindowId(CareerWindowId::MissionList) && titleText) {
        TextExtensions::SetTextForEnumName(*titleText, PageName(pageId));
    }
    const Ref<UIWindow> current = GetCurrentPage();
    if (backButton) {
        backButton->SetVisible(current && current->HasBackWindow());
    }
    if (homeButton) {
        homeButton->SetVisible(pageId != ToWindowId(CareerWindowId::Home));
    }
    return true;
}

void GamePagePanel::Back() {
    if (!CurrentWindowHandlesBack()) {
        Close(true);
    }
}

bool GamePagePanel::CurrentWindowHandlesBack() {
    const Ref<UIWindow> current = GetCurrentPage();
    return HasCurrentPage() && current && current->OpenBackWindow();
}

void GamePagePanel::ShowHomeWindow() {
    ShowPage(ToWindowId(CareerWindowId::Home));
}

void GamePagePanel::SetTitleText(std::string_view text) {
    if (titleText) {
        titleText->SetText(text);
    }
}

void GamePagePanel::SetSiteId(std::int32_t id) {
    if (id != 0) {
        siteId = id;
        return;
    }
    const Ref<LocationManager> locations = LocationManager::Instance();
    siteId = locations ? locations->GetStageIdAtOwnPosition() : kDefaultSiteId;
}

std::string GamePagePanel::PageName(std::int32_t pageId) const {
    const std::string_view name = EnumName(static_cast<CareerWindowId>(pageId));
    return name.empty() ? MenuPanel::PageName(pageId) : "Career" + std::string(name);
}

void GamePagePanel::LoadBackground() {
    if (background && !backgroundPath.empty() && !background->GetSprite()) {
        background->SetSprite(Resources::Load<Sprite>(backgroundPath));
    }
}

void GamePagePanel::UnloadBackground() {
    if (!background) {
        return;
    }
    if (std::shared_ptr<Sprite> sprite = background->GetSprite()) {
        background->SetSprite(nullptr);
        Resources::UnloadAsset(std::move(sprite));
    }
}

void GamePagePanel::DescribeFields(FieldTable<GamePagePanel>& fields) {
    fields.Inherit<MenuPanel>();
    fields.Add("background", &GamePagePanel::background);
    fields.Add("backgroundPath", &GamePagePanel::backgroundPath);
    fields.Add("backButton", &GamePagePanel::backButton);
    fields.Add("homeButton", &GamePagePanel::homeButton);
    fields.Add("titleText", &GamePagePanel::titleText);
}

SITEWORK_COMPONENT(GamePagePanel);

} // namespace sitework
