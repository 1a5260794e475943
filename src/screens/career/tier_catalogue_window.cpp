// The loans window of the career menu: the three loans of the catalogue in its order, each as it stands for the
// company's level and its current loan.
#include "screens/career/tier_catalogue_window.h"

#include "career/finance/loan_catalogue.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void TierCatalogueWindow::Populate() {
    items.clear();
    for (const LoanOffer& offer : LoanCatalogue::Get().GetOffers()) {
        items.push_back(&offer);
    }
    ReloadCentred();
}

void TierCatalogueWindow::DescribeFields(FieldTable<TierCatalogueWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Require("carousel", &TierCatalogueWindow::carousel);
    fields.Require("cellPrefab", &TierCatalogueWindow::cellPrefab);
    fields.Add("cellSize", &TierCatalogueWindow::cellSize);
}

SITEWORK_COMPONENT(TierCatalogueWindow);

} // namespace sitework
