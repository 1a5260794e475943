// The three loans that the player can take, one at a time, and the one that is held.
#include "career/finance/loan_catalogue.h"

#include "career/finance/finance_clock.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "engine_api/system/engine_static.h"

#include <memory>

namespace sitework {

// Keeps the fixed loan offers in one shared catalogue, with a pointer to the held one. Asking for
// the offers recomputes their states from the player's level and that pointer; changing the loan
// updates availability and times but leaves the states to the next such call. Offers are compared
// by address, so a loan made current must be an element of the catalogue's own array.
struct LoanCatalogueHolder {
    LoanCatalogue catalogue;
};

namespace {
EngineStatic<LoanCatalogueHolder> holder;
} // namespace

LoanCatalogue::LoanCatalogue()
    : offers{LoanOffer(50'000, 5, "loan.small"), LoanOffer(250'000, 10, "loan.medium"),
             LoanOffer(1'000'000, 15, "loan.large")} {}

LoanCatalogue& LoanCatalogue::Get() {
    return holder->catalogue;
}

std::array<LoanOffer, 3>& LoanCatalogue::GetOffers() {
    const GameState* profile = SaveSlotManager::TryGetCurrentGameState();
    // Without a profile the level counts as 0, below what each offer needs, so all come back as
    // LevelTooLow.
    return GetOffers(profile ? profile->GetLevel() : 0);
}

std::array<LoanOffer, 3>& LoanCatalogue::GetOffers(std::int32_t playerLevel) {
    for (LoanOffer& offer : offers) {
        // The level is tested before the held loan. With the small loan held at level 7 the other
        // two are LevelTooLow; at level 12 the medium one becomes Blocked.
        if (playerLevel < offer.GetRequiredLevel()) {
            offer.SetState(LoanOfferState::LevelTooLow);
            offer.SetAvailable(false);
        } else if (current && current != &offer) {
            offer.SetState(LoanOfferState::Blocked);
            offer.SetAvailable(false);
        } else {
            offer.SetAvailable(true);
            offer.SetState(current == &offer ? LoanOfferState::Current : LoanOfferState::Available);
        }
    }
    return offers;
}

LoanOffer* LoanCatalogue::FindOffer(std::string_view key) {
    for (LoanOffer& offer : offers) {
        if (offer.GetKey() == key) {
            return &offer;
        }
    }
    return nullptr;
}

LoanOffer* LoanCatalogue::GetCurrentLoan() {
    return Get().current;
}

void LoanCatalogue::SetCurrentLoan(LoanOffer* offer) {
    LoanCatalogue& catalogue = Get();
    catalogue.current = offer;
    for (LoanOffer& each : catalogue.offers) {
        if (offer) {
            if (&each != offer) {
                each.SetAvailable(false);
            }
        } else {
            each.SetAvailable(true);
            each.SetHeldTime(0.0f);
            each.SetTakenAt(0.0f);
        }
    }
    if (offer) {
        // StatementPeriod::LoanInterest uses this time to charge a new loan only for the rest of
        // the period.
        offer->SetTakenAt(FinanceClock::Read().elapsed);
    }
}

} // namespace sitework
