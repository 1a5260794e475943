/// A window whose carousel shows a list of items written in its content, such as the tiles of a menu page; it fills
/// the carousel each time it opens, so that tiles redraw for the game as it is now.
#pragma once

#include "ui/carousel/carousel_window.h"

#include <vector>

namespace sitework {

template <class Item, class Cell>
class FixedListWindow : public CarouselWindow<Item, Cell> {
public:
    /// The items as the content lists them.
    std::vector<Item> entries;
    Ref<Cell> cellPrefab;
    /// Canvas units of a cell along the carousel.
    float cellSize = CarouselWindow<Item, Cell>::kItemSize;

protected:
    const Cell& CellPrefab() const override { return *cellPrefab; }
    float ItemSize(int /*dataIndex*/) const override { return cellSize; }

    void Initialize() override {
        CarouselWindow<Item, Cell>::Initialize();
        this->items = entries;
    }
    void Populate() override { this->carousel->ReloadData(0); }

    template <class Window>
    static void DescribeListFields(FieldTable<Window>& fields) {
        fields.template Inherit<UIWindow>();
        fields.Require("carousel", &Window::carousel);
        fields.Require("cellPrefab", &Window::cellPrefab);
        fields.Add("entries", &Window::entries);
        fields.Add("cellSize", &Window::cellSize);
    }
};

} // namespace sitework
