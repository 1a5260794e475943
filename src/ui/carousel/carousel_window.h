/// A window whose content is a snapping carousel over a list of items, which it feeds as the carousel's data
/// source. Subclasses fill `items`, name their cell prefab and reload the carousel.
#pragma once

#include "ui/carousel/carousel_cell.h"
#include "ui/carousel/carousel_data_source.h"
#include "ui/carousel/snap_carousel.h"
#include "ui/windows/ui_window.h"

#include <vector>

namespace sitework {

template <class Item, class Cell>
class CarouselWindow : public UIWindow, public ICarouselDataSource {
public:
    /// Canvas units along the scroll axis.
    static constexpr float kItemSize = 600.0f;

    int GetCount(SnapCarousel&) override { return static_cast<int>(items.size()); }
    float GetItemSize(SnapCarousel&, int dataIndex) override { return ItemSize(dataIndex); }
    Ref<CarouselCell> GetItemCell(SnapCarousel& owner, int dataIndex, int) override {
        const Ref<Cell> cell = owner.GetCell(CellPrefab()).template As<Cell>();
        cell->SetData(items[static_cast<std::size_t>(dataIndex)], this);
        return cell;
    }

    Ref<SnapCarousel> carousel;
    std::vector<Item> items;

protected:
    virtual const Cell& CellPrefab() const = 0;
    virtual float ItemSize(int /*dataIndex*/) const { return kItemSize; }

    /// Subclasses that set themselves up call this first.
    void Initialize() override {
        carousel->Init();
        carousel->onCellVisibilityChanged = {this, &CarouselWindow::OnCellVisibilityChanged};
        carousel->onScrollingChanged = {this, &CarouselWindow::OnScrollingChanged};
        carousel->SetDataSource(Ref<ICarouselDataSource>(this));
    }
    void OnOpened() override {
        UIWindow::OnOpened();
        carousel->SetListening(true);
    }
    void OnClosed() override {
        carousel->SetListening(false);
        UIWindow::OnClosed();
    }

private:
    void OnCellVisibilityChanged(CarouselCell& cell) { cell.OnActiveChanged(cell.active); }
    void OnScrollingChanged(SnapCarousel& owner, bool scrolling) { owner.NotifyScrolling(scrolling); }
};

} // namespace sitework
