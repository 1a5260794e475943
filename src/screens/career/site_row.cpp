// One area of the company's sites in the sites window: its name, a small icon for each of its workshop and gas station,
// bright when owned, and, opened with its toggle, the cards that buy and sell them.
#include "screens/career/site_row.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "career/sites/site_record.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "screens/career/site_card.h"
#include "screens/career/sites_overview_window.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_toggle.h"

namespace sitework {

// Setup fills a freshly made row: it finds the area's records by id and makes a card and an icon
// for each one found. It is meant to run once per row, as a second call would add the toggle
// listener and the copies again. The expanded flag has to be set beforehand, because Setup reads
// it for the toggle, the cards and the animator. Later clicks arrive in OnToggle, while a purchase
// or sale goes from the card straight to the window, which is asked to reload.
void SiteRow::Setup(std::int32_t id, Ref<SitesOverviewWindow> owner) {
    expandToggle->SetIsOnWithoutNotify(expanded);
    expandToggle->GetValueChangedEvent().Add({this, &SiteRow::OnToggle});
    nameText->SetText(LocalizationManager::GetTextByName("SiteArea" + std::to_string(id)));
    window = owner;
    siteId = id;
    if (rowAnimator) {
        rowAnimator->Initialize();
    }
    cards.clear();
    GameStateData& data = SaveSlotManager::GetCurrentGameState().GetData();
    data.GetSites();
    // The workshop comes first, then the gas station. An area that lacks one of them gets neither
    // a card nor an icon for it.
    for (SiteRecord* record : {data.FindSite(SiteKind::Workshop, id), data.FindSite(SiteKind::GasStation, id)}) {
        if (!record) {
            continue;
        }
        const Ref<GameObject> card =
            Instantiate(Ref<GameObject>(&cardTemplate->GetGameObject()), cardTemplate->GetTransform().Parent());
        card->SetName(record->GetKind() == SiteKind::Workshop ? "Workshop" : "Gas Station");
        // Cards are switched on even in a closed row; opening and closing works through their
        // common root in ShowCards.
        card->SetActive(true);
        const Ref<SiteCard> view = card->GetComponent<SiteCard>();
        // The callback holds the window and not the row, so it does not depend on this row
        // surviving the reload it asks for.
        view->Set(*record, [owner] {
            if (owner) {
                owner->Reload(true);
            }
        });
        cards.push_back(view);

        const Ref<GameObject> icon =
            Instantiate(Ref<GameObject>(&iconTemplate->GetGameObject()), iconTemplate->GetTransform().Parent());
        const Ref<Image> image = icon->GetComponent<Image>();
        image->SetSprite(
            Resources::Load<Sprite>(record->GetKind() == SiteKind::Workshop ? "ui/icons/wrench" : "ui/icons/fuel"));
        // The tint is set once, here. A site bought later turns bright when the row is built
        // again.
        image->SetColor(ValueTextFormatter::PaletteTint(record->IsOwned() ? kOwnedColour : kNotOwnedColour));
        icon->SetActive(true);
    }
    // The toggle was set without notifying, so OnToggle has not run and the starting state has to
    // be applied by hand. A closed row needs no animator call.
    ShowCards(expanded);
    if (expanded && rowAnimator) {
        rowAnimator->SetState(UIState::Active, true);
    }
}

void SiteRow::ShowCards(bool on) {
    // Without a root the toggle still changes the flag and the animator, but the cards are not
    // hidden.
    if (cardsRoot) {
        cardsRoot->SetActive(on);
    }
}

// Runs for changes made through the toggle after Setup. The window is told the area's id along
// with the new value, so it can note the state without knowing the row.
void SiteRow::OnToggle(bool on) {
    expanded = on;
    if (window) {
        window->SetRowExpanded(siteId, on);
    }
    ShowCards(on);
    if (rowAnimator) {
        rowAnimator->SetState(on ? UIState::Active : UIState::Normal);
    }
}

// The name, the toggle and both templates are used without a null check; the animator and the
// cards' root are optional and checked each time.
void SiteRow::DescribeFields(FieldTable<SiteRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("nameText", &SiteRow::nameText);
    fields.Require("expandToggle", &SiteRow::expandToggle);
    fields.Require("cardTemplate", &SiteRow::cardTemplate);
    fields.Add("rowAnimator", &SiteRow::rowAnimator);
    fields.Require("iconTemplate", &SiteRow::iconTemplate);
    fields.Add("cardsRoot", &SiteRow::cardsRoot);
}

SITEWORK_COMPONENT(SiteRow);

} // namespace sitework
