/// The loans window of the career menu: the three loans of the catalogue in its order, each as it stands for the
/// company's level and its current loan.
#pragma once

#include "screens/career/loan_tier_cell.h"
#include "ui/carousel/carousel_window.h"

namespace sitework {

class TierCatalogueWindow final : public CarouselWindow<const LoanOffer*, LoanTierCell> {
public:
    Ref<LoanTierCell> cellPrefab;
    float cellSize = 300.0f;

    static void DescribeFields(FieldTable<TierCatalogueWindow>& fields);

protected:
    const LoanTierCell& CellPrefab() const override { return *cellPrefab; }
    float ItemSize(int /*dataIndex*/) const override { return cellSize; }
    void Populate() override;
};

} // namespace sitework
