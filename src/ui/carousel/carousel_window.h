/// A window whose content is a snapping carousel over a list of items, which it feeds as the carousel's data
/// source. Subclasses fill `items`, name their cell prefab and reload the carousel.
#pragma once

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/widgets/scroll_rect.h"
#include "ui/carousel/carousel_cell.h"
#include "ui/carousel/carousel_data_source.h"
#include "ui/carousel/snap_carousel.h"
#include "ui/windows/ui_window.h"

#include <algorithm>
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

    /// Reloads from the start. A sideways list shorter than its page is narrowed to its items and centred, so that a
    /// few cards do not sit at the left with the page empty beside them; a longer one keeps the page's width. When
    /// the page changes its width, as the window its shape, the list is centred on it again where it was scrolled to.
    void ReloadCentred() {
        if (!centring) {
            centring = true;
            const RectTransform& frame = RectTransform::Of(*carousel);
            baseOffsetMin = frame.OffsetMin();
            baseOffsetMax = frame.OffsetMax();
        }
        Centre();
        carousel->ReloadData(0);
    }

    /// Subclasses that set themselves up call this first.
    void Initialize() override {
        carousel->Init();
        carousel->onCellVisibilityChanged = {this, &CarouselWindow::OnCellVisibilityChanged};
        carousel->onScrollingChanged = {this, &CarouselWindow::OnScrollingChanged};
        carousel->onPageResized = {this, &CarouselWindow::OnPageResized};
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
    /// The list is centred on its page, whose frame had these offsets before it was first inset.
    bool centring = false;
    Vector2 baseOffsetMin;
    Vector2 baseOffsetMax;

    /// Insets the carousel's frame by half of the room that its items leave on the page.
    void Centre() {
        RectTransform& frame = RectTransform::Of(*carousel);
        float inset = 0.0f;
        const Ref<RectTransform> page = frame.ParentRect();
        if (carousel->direction == CarouselDirection::Horizontal && page && !items.empty()) {
            float length = carousel->spacing * static_cast<float>(items.size() - 1) +
                           static_cast<float>(carousel->padding.Horizontal());
            for (int i = 0; i < static_cast<int>(items.size()); ++i) {
                length += ItemSize(i);
            }
            // The stretched frame's width on this page, with the margins that the layout gives it.
            const float room =
                page->Size().x * (frame.AnchorMax().x - frame.AnchorMin().x) - baseOffsetMin.x + baseOffsetMax.x;
            inset = std::max(0.0f, (room - length) * 0.5f);
        }
        frame.SetOffsetMin({baseOffsetMin.x + inset, baseOffsetMin.y});
        frame.SetOffsetMax({baseOffsetMax.x - inset, baseOffsetMax.y});
    }

    void OnPageResized(SnapCarousel& owner) {
        if (centring) {
            const float position = owner.GetScrollRect()->HorizontalNormalizedPosition();
            Centre();
            owner.ReloadData(position);
        }
    }

    void OnCellVisibilityChanged(CarouselCell& cell) { cell.OnActiveChanged(cell.active); }
    void OnScrollingChanged(SnapCarousel& owner, bool scrolling) { owner.NotifyScrolling(scrolling); }
};

} // namespace sitework
