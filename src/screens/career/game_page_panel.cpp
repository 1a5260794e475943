// The career menu over the running game: a full-screen panel that shows one of its windows at a time (the missions, the
// fleet, the dealer and the rest), with a header that names the window and leads back, home or out.
#include "screens/career/game_page_panel.h"

#include "career/finance/economy_manager.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/interface_events.h"
#include "foundation/events/screen_event.h"
#include "locations/core/location_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "screens/career/career_window_id.h"
#include "screens/career/finance_statement_window.h"
#include "screens/missions/mission_briefing_window.h"
#include "screens/missions/mission_offers_window.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/text_extensions.h"
#include "ui/loading/loading_screen.h"
#include "ui/windows/screen_behaviour_base.h"
#include "ui/windows/ui_window.h"

#include <array>
#include <memory>

namespace sitework {

namespace {
// Registers one panel for the scene in `instance` and leads every change of window through
// ShowPage, which also brings the header up to date. OpenOn switches a panel that is already open,
// or else opens it, and OnOpened then loads the background and shows the first window. Close takes
// the background down again and, if asked to, covers the change with the loading screen. Going
// back is first offered to the current window. OpenMissionDetails only prepares the two mission
// windows, so the caller has to show one of them itself.
EngineStatic<Ref<GamePagePanel>> instance;

/// The statement window opens over the game as a career operation does: paused, with the HUD hidden.
constexpr std::int32_t kStatementFlags = 3;

/// The loading screen's element flags for a plain change of view.
constexpr std::int32_t kLoadingElements = kLoadingPlainBackground;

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

// Clears the registration only if it is still this panel's own. A newer panel that woke before
// this one was destroyed stays registered.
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
        // The result is ignored on purpose of the header: unlike Back(), this button leaves the
        // panel open when the window has nowhere to go back to.
        backButton->GetClickEvent().Add({this, [this] { CurrentWindowHandlesBack(); }});
    }
    if (homeButton) {
        homeButton->GetClickEvent().Add({this, &GamePagePanel::ShowHomeWindow});
    }
    // The period statement's popup leads on to the statement window, one page further: the statement just closed.
    EconomyManager::Events().financeScreenRequested.Add(
        {this, [](std::int32_t /*tab*/) {
             // Must be set before the window fills, because its Populate reads the request and
             // then resets it.
             FinanceStatementWindow::RequestPage(1);
             if (const Ref<GamePagePanel> panel = Instance()) {
                 panel->OpenOn(kStatementFlags, ToWindowId(CareerWindowId::FinanceStatement));
             }
         }});
}

// The flags count only when the panel is opened; a panel that is already open keeps the ones it
// was opened with.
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
    // Drops a request made before this opening, so RequestLoadingTransition has to be called while
    // the panel is open to affect its close.
    loadingOnClose = false;
}

// The base closes the panel before the background is unloaded, so the picture is not taken from a
// panel still in use. The loading request is read only after MenuClosed has been raised, and it is
// cleared each time so that it holds for one close.
void GamePagePanel::Close(bool showHud) {
    MenuPanel::Close(showHud);
    UnloadBackground();
    EventChannelRegistry::InterfaceEvent.Raise(this, InterfaceEventArgs(ScreenEvent::MenuClosed));
    if (loadingOnClose) {
        LoadingScreen::Show(SettleBehindLoadingScreen(), {}, {}, true, kLoadingElements, true);
    }
    loadingOnClose = false;
}

// The refresh comes before the base fills the window, and it happens even if the base then refuses
// the page. In that case the header keeps its title, picture and buttons for the window shown
// before.
bool GamePagePanel::ShowPage(std::int32_t pageId) {
    if (screenBehaviour) {
        screenBehaviour->OnScreenRefresh();
    }
    if (!MenuPanel::ShowPage(pageId)) {
        return false;
    }
    // The mission list names its own category.
    if (pageId != ToWindowId(CareerWindowId::MissionList) && titleText) {
        TextExtensions::SetTextForEnumName(*titleText, PageName(pageId));
    }
    const Ref<UIWindow> current = GetCurrentPage();
    if (logoImage) {
        // The window's own icon wins over `logoPath`. When both are empty the picture is left as
        // it is.
        const std::string& icon = current && !current->headerIcon.empty() ? current->headerIcon : logoPath;
        if (!icon.empty()) {
            logoImage->SetSprite(Resources::Load<Sprite>(icon));
        }
    }
    if (backButton) {
        backButton->SetVisible(current && current->HasBackWindow());
    }
    if (homeButton) {
        homeButton->SetVisible(pageId != ToWindowId(CareerWindowId::Home));
    }
    return true;
}

// Closes with the HUD shown again, but only after the current window has declined.
void GamePagePanel::Back() {
    if (!CurrentWindowHandlesBack()) {
        Close(true);
    }
}

// OpenBackWindow is an action as well as an answer: true means that the window has dealt with the
// step back. Calling this merely to ask would therefore navigate; HasBackWindow, which ShowPage
// uses for the button, is the question.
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

void GamePagePanel::SetSubtitleText(std::string_view text) {
    if (subtitleText) {
        subtitleText->SetText(text);
    }
}

// Without both windows this logs an error and returns before anything is changed, so the filter
// and the briefing are never set one without the other.
void GamePagePanel::OpenMissionDetails(const MissionData& mission) {
    // A flag of its own, apart from the reference, marks the lookup as done, so a page that was
    // not found is not searched for again at every call.
    if (!missionListCached) {
        missionListWindow = GetPage(ToWindowId(CareerWindowId::MissionList)).As<MissionOffersWindow>();
        missionListCached = true;
    }
    if (!missionDetailCached) {
        missionDetailWindow = GetPage(ToWindowId(CareerWindowId::MissionDetails)).As<MissionBriefingWindow>();
        missionDetailCached = true;
    }
    if (!missionListWindow || !missionDetailWindow) {
        Log::Error(*this, "{} has no mission list or no briefing", Describe());
        return;
    }
    // The list goes back to the mission's own category.
    static constexpr std::array<std::int32_t, 3> kFilterOfKind{
        MissionOffersWindow::kTraining, MissionOffersWindow::kJobs, MissionOffersWindow::kProjects};
    // The kind is the index into the table: 0 selects training, 1 jobs and 2 projects. Any other
    // kind leaves the list's filter unchanged.
    if (mission.missionKind >= 0 && mission.missionKind < static_cast<std::int32_t>(kFilterOfKind.size())) {
        missionListWindow->SetCategoryFilter(kFilterOfKind[static_cast<std::size_t>(mission.missionKind)]);
    }
    const Ref<MissionManager> manager = MissionManager::Instance();
    std::shared_ptr<MissionData> shared;
    if (manager) {
        using Missions = std::vector<std::shared_ptr<MissionData>>;
        const std::array<const Missions*, 2> lists{&manager->GetOffers(), &manager->GetMissionInfos()};
        for (const Missions* list : lists) {
            for (const std::shared_ptr<MissionData>& known : *list) {
                // Compares addresses, not contents: the search is for the shared pointer that
                // already owns this very object, among the offers first and then the mission
                // infos.
                if (known.get() == &mission) {
                    shared = known;
                }
            }
        }
    }
    // A mission that the manager holds is shared with the briefing, so both see the same object.
    // One that it does not hold, or any mission when there is no manager, is copied, so the
    // briefing does not depend on how long the caller's object lives.
    missionDetailWindow->SetMission(shared ? shared : std::make_shared<MissionData>(mission));
}

// The position is looked up once, at this call, and the result is kept until the next one; it does
// not follow the player. Without a location manager the default site is used.
void GamePagePanel::SetSiteId(std::int32_t id) {
    if (id != 0) {
        siteId = id;
        return;
    }
    const Ref<LocationManager> locations = LocationManager::Instance();
    siteId = locations ? locations->GetStageIdAtOwnPosition() : kDefaultSiteId;
}

// Builds the name under which the title text is found: id 35 is Fleet and gives "CareerFleet". An
// id without an enum name falls back to the base's naming.
std::string GamePagePanel::PageName(std::int32_t pageId) const {
    const std::string_view name = EnumName(static_cast<CareerWindowId>(pageId));
    return name.empty() ? MenuPanel::PageName(pageId) : "Career" + std::string(name);
}

// Loads only into an image that has no sprite, so a picture that is already there is neither
// replaced nor loaded twice.
void GamePagePanel::LoadBackground() {
    if (background && !backgroundPath.empty() && !background->GetSprite()) {
        background->SetSprite(Resources::Load<Sprite>(backgroundPath));
    }
}

void GamePagePanel::UnloadBackground() {
    if (!background) {
        return;
    }
    // The image lets go of the sprite before the asset is unloaded, so that it never draws one
    // that is gone. The empty image is also what makes LoadBackground load the picture again at
    // the next opening.
    if (std::shared_ptr<Sprite> sprite = background->GetSprite()) {
        background->SetSprite(nullptr);
        Resources::UnloadAsset(std::move(sprite));
    }
}

// None of these fields is required, which is why the methods above test each reference before
// using it. A new use of one needs the same test.
void GamePagePanel::DescribeFields(FieldTable<GamePagePanel>& fields) {
    fields.Inherit<MenuPanel>();
    fields.Add("background", &GamePagePanel::background);
    fields.Add("backgroundPath", &GamePagePanel::backgroundPath);
    fields.Add("backButton", &GamePagePanel::backButton);
    fields.Add("homeButton", &GamePagePanel::homeButton);
    fields.Add("titleText", &GamePagePanel::titleText);
    fields.Add("logoImage", &GamePagePanel::logoImage);
    fields.Add("logoPath", &GamePagePanel::logoPath);
    fields.Add("subtitleText", &GamePagePanel::subtitleText);
    fields.Add("screenBehaviour", &GamePagePanel::screenBehaviour);
}

SITEWORK_COMPONENT(GamePagePanel);

} // namespace sitework
