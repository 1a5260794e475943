// The full-screen view of a place with a page of its own (the depot, the workshop, the fuel station and the dealer):
// its name and kind over a picture of it, a back button and the action of the page shown.
#include "screens/locations/location_view.h"

#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/toggle.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "locations/core/location.h"
#include "locations/core/location_kind.h"
#include "screens/locations/i_location_page.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/text_extensions.h"
#include "ui/windows/ui_window.h"

namespace sitework {

namespace {
// The one view registered at a time: Awake writes it and OnDestroy clears it, so callers must
// expect an empty reference outside that span.
EngineStatic<Ref<LocationView>> instance;
}

Ref<LocationView> LocationView::Instance() {
    return *instance;
}

void LocationView::Awake() {
    MenuPanel::Awake();
    *instance = this;
}

void LocationView::OnDestroy() {
    // Clears the entry only while it still names this view. If another view has woken in the
    // meantime, its registration survives this one's destruction.
    if (instance->Get() == this) {
        *instance = {};
    }
    MenuPanel::OnDestroy();
}

// Pairs each kind with a page id and a picture path; Depot opens page 20 and Dealer page 23, yet
// both use the same picture. A kind that falls to the default yields nullopt, on which Show
// returns before Open.
std::optional<LocationView::KindPage> LocationView::PageFor(LocationKind kind) {
    switch (kind) {
    case LocationKind::Depot: return KindPage{20, "ui/screens/backdrops/site"};
    case LocationKind::Workshop: return KindPage{21, "ui/screens/backdrops/workshop"};
    case LocationKind::FuelStation: return KindPage{22, "ui/screens/backdrops/filling_station"};
    case LocationKind::Dealer: return KindPage{23, "ui/screens/backdrops/site"};
    default: return std::nullopt;
    }
}

void LocationView::DescribeFields(FieldTable<LocationView>& fields) {
    fields.Inherit<MenuPanel>();
    fields.Add("nameText", &LocationView::nameText);
    fields.Add("kindText", &LocationView::kindText);
    fields.Add("picture", &LocationView::picture);
    fields.Add("actionButton", &LocationView::actionButton);
    fields.Add("backButton", &LocationView::backButton);
    fields.Add("optionToggle", &LocationView::optionToggle);
}
SITEWORK_COMPONENT(LocationView);

void LocationView::OnInitialized() {
    // Show reads this flag to decide whether it must call Init first.
    initialized = true;
    // The view wakes with the game scene so that the interface finds it, and waits hidden for a place to show.
    if (!IsOpen()) {
        GetGameObject().SetActive(false);
    }
    if (backButton) {
        // The button closes the view directly, whereas Back first lets the current page handle the
        // step.
        backButton->GetClickEvent().Add([this] { Close(true); });
    }
    if (actionButton) {
        actionButton->GetClickEvent().Add([this] { RunPageAction(); });
    }
}

void LocationView::Show(const Location& shown) {
    if (!initialized) {
        Init();
    }
    // Set before Open, because opening leads through OnOpened and ShowPage to RefreshAction, and
    // the page asked there may need the place. The view keeps only a pointer and owns nothing: the
    // place must stay alive until Close resets it.
    location = &shown;
    if (nameText) {
        TextExtensions::SetTextForEnumName(*nameText, shown.name);
    }
    if (kindText) {
        TextExtensions::SetTextForEnum(*kindText, shown.kind);
    }
    const std::optional<KindPage> page = PageFor(shown.kind);
    if (!page) {
        return;
    }
    Open(kPanelHideHud | kPanelPauseGame | kPanelTakeCamera, page->pageId);
    if (picture) {
        pictureSprite = Resources::Load<Sprite>(page->picturePath);
        picture->SetSprite(pictureSprite);
    }
}

bool LocationView::ShowPage(std::int32_t pageId) {
    // If the base refuses the page, the action button keeps its present state.
    if (!MenuPanel::ShowPage(pageId)) {
        return false;
    }
    RefreshAction();
    return true;
}

void LocationView::RefreshAction() {
    if (!actionButton || !HasCurrentPage()) {
        return;
    }
    // A page that does not implement ILocationPage gives an empty reference here, which hides the
    // button just as a page without an action does.
    const Ref<ILocationPage> page = GetCurrentPage().As<ILocationPage>();
    const bool offered = page && page->HasAction();
    actionButton->SetVisible(offered);
    if (offered) {
        actionButton->SetLabel(page->ActionLabel());
    }
}

// Runs the action without refreshing the button afterwards; a page whose offer or label changes
// has to call RefreshAction itself.
void LocationView::RunPageAction() {
    if (!HasCurrentPage()) {
        return;
    }
    if (const Ref<ILocationPage> page = GetCurrentPage().As<ILocationPage>()) {
        page->RunAction();
    }
}

void LocationView::Back() {
    const Ref<ILocationPage> page = HasCurrentPage() ? GetCurrentPage().As<ILocationPage>() : Ref<ILocationPage>();
    if (page && page->HandleBack()) {
        return;
    }
    Close(true);
}

void LocationView::Close(bool showHud) {
    if (optionToggle) {
        optionToggle->SetIsOn(false);
    }
    MenuPanel::Close(showHud);
    // The image lets go of the sprite before the asset is unloaded, so it never draws a released
    // picture.
    if (picture) {
        picture->SetSprite(nullptr);
    }
    if (pictureSprite) {
        Resources::UnloadAsset(std::move(pictureSprite));
    }
    location = nullptr;
}

} // namespace sitework
