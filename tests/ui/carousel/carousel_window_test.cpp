/*
 * Runs a list window inside a menu panel and checks the life of its cells: filled with data, given
 * an icon, recycled and released. The window fills its items and reloads its carousel, which asks
 * for cells only for the rows in view. A cell loads its icon while active and drops it when
 * recycled, even if the load is still under way. A tab cell with a toggle is checked on its own
 * canvas.
 */
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/scroll_rect.h"
#include "ui/carousel/carousel_window.h"
#include "ui/carousel/icon_cell.h"
#include "ui/carousel/toggle_cell.h"
#include "ui/ui_test_support.h"
#include "ui/windows/menu_panel.h"

namespace sitework {
namespace {

struct Truck {
    std::string name;
};

class TruckCell : public IconCell<Truck> {
public:
    void SetData(const Truck& truck, Ref<Trackable> owner) override {
        // The base takes the item and its owner first; the label and the icon name are then set
        // from the same truck.
        IconCell::SetData(truck, owner);
        label->SetText(truck.name);
        SetIconName("ui/icons/wrench");
    }

    Ref<Text> label;

    static void DescribeFields(FieldTable<TruckCell>& fields) {
        // Names the plain base, not the IconCell<Truck> template between them, to bring in the
        // inherited fields that the page text sets.
        fields.Inherit<IconCellBase>();
        fields.Add("label", &TruckCell::label);
    }
};
SITEWORK_COMPONENT(TruckCell);

class TruckWindow : public CarouselWindow<Truck, TruckCell> {
public:
    Ref<TruckCell> cellPrefab;

    static void DescribeFields(FieldTable<TruckWindow>& fields) {
        fields.Inherit<UIWindow>();
        fields.Add("carousel", &TruckWindow::carousel);
        fields.Add("cellPrefab", &TruckWindow::cellPrefab);
    }

protected:
    const TruckCell& CellPrefab() const override { return *cellPrefab; }
    // Matches the height of the cell in the page text, so rows neither overlap nor leave gaps.
    float ItemSize(int) const override { return 80.0f; }
    void Populate() override {
        // The items must be complete before the reload, which makes the carousel ask for the count
        // and the cells again. Clearing first keeps a second call from doubling the list.
        items.clear();
        for (int i = 0; i < 30; ++i) {
            items.push_back({fmt::format("Tipper {}", i + 1)});
        }
        carousel->ReloadData(0);
    }
};
SITEWORK_COMPONENT(TruckWindow);

/// A tab of a page: its toggle reports to the cell.
class TabCell : public ToggleCell<int> {
public:
    // Keeps each report in order, so a toggle heard twice shows up as two entries.
    std::vector<bool> toggled;

    static void DescribeFields(FieldTable<TabCell>& fields) {
        fields.Inherit<IconCellBase>();
        fields.Add("tabToggle", &TabCell::tabToggle);
        fields.Add("canvasGroup", &TabCell::canvasGroup);
    }

protected:
    void OnToggled(bool value) override { toggled.push_back(value); }
};
SITEWORK_COMPONENT(TabCell);

class CarouselWindowTest : public test::UITest {
protected:
    CarouselWindowTest() {
        // The Cell is inactive because it serves only as the pattern for the list's cells. Its
        // path climbs from Trucks through Panel to the canvas.
        GameObject& canvas = SpawnCanvas(R"(
  - name: Panel
    RectTransform: {}
    MenuPanel: {}
    children:
      - name: Trucks
        RectTransform: {}
        TruckWindow: {windowId: 7, carousel: List, cellPrefab: ../../Cell}
        children:
          - name: List
            RectTransform: {anchor: Center, size: [300, 400]}
            Image: {}
            ScrollRect: {}
            SnapCarousel: {}
  - name: Cell
    active: false
    RectTransform: {size: [300, 80]}
    TruckCell: {poolKey: truck, iconImage: Icon, label: Label}
    children:
      - name: Icon
        RectTransform: {anchor: Left, size: 40}
        Image: {}
      - name: Label
        RectTransform: {margin: [50, 0, 0, 0]}
        Text: {}
)");
        panel = Find(canvas, "Panel").GetComponent<MenuPanel>().Get();
        window = Find(canvas, "Panel/Trucks").GetComponent<TruckWindow>().Get();
        panel->Init();
        panel->Open(0);
        // The number is the windowId given to Trucks above. The panel has to be initialised and
        // open before it can show the page.
        panel->ShowPage(7);
        RunFrames(3);
    }

    MenuPanel* panel = nullptr;
    TruckWindow* window = nullptr;
};

TEST_F(CarouselWindowTest, ShowsTheVisibleItemsWithTheirIconsAndReleasesThemOnClose) {
    const auto& cells = window->carousel->ActiveCells();
    ASSERT_FALSE(cells.empty());
    // Five rows of 80 fill the 400 of the list; the limit leaves room for two more at the edges
    // while 30 items wait.
    EXPECT_LE(cells.size(), 7u);
    // Holds on to the cell itself, because the carousel's list is empty after the close and the
    // cell could not be reached through it.
    const Ref<TruckCell> first = cells.front().As<TruckCell>();
    EXPECT_EQ(first->label->GetText(), "Tipper 1");
    EXPECT_TRUE(first->IsIconLoaded());
    panel->Close(true);
    EXPECT_TRUE(window->carousel->ActiveCells().empty());
    EXPECT_FALSE(first->active);
    EXPECT_FALSE(window->GetOpenFlag());
    EXPECT_FALSE(first->IsIconLoaded());
}

TEST_F(CarouselWindowTest, LateIconLoadOfARecycledCellIsCancelled) {
    const Ref<TruckCell> cell = window->carousel->ActiveCells().front().As<TruckCell>();
    // The fixture's frames have already loaded the icon, so it is dropped to make the next
    // activation start a new load.
    cell->UnloadIcon();
    cell->OnActiveChanged(true); // starts a load that takes a frame or more
    ASSERT_TRUE(cell->IsLoading());
    cell->OnActiveChanged(false); // recycled before it landed
    // Gives the cancelled load the time in which it would have landed, so a late sprite would be
    // seen.
    RunFrames(3);
    EXPECT_FALSE(cell->IsIconLoaded());
    EXPECT_FALSE(cell->iconImage->GetSprite());
}

TEST_F(CarouselWindowTest, ToggleCellHearsItsToggleOnceHoweverOftenItIsFilled) {
    GameObject& canvas = SpawnCanvas(R"(
  - name: Tab
    RectTransform: {size: [200, 60]}
    CanvasGroup: {}
    TabCell: {tabToggle: Toggle, canvasGroup: .}
    children:
      - {name: Toggle, RectTransform: {size: [60, 60]}, Image: {}, AnimatedToggle: {isOn: false}}
)");
    auto& tab = *Find(canvas, "Tab").GetComponent<TabCell>();
    tab.SetData(1, window);
    // Cells are refilled as they are reused. If each fill added another listener, the single
    // change below would be reported twice.
    tab.SetData(2, window);
    EXPECT_EQ(tab.GetItem(), 2);
    tab.tabToggle->SetIsOn(true);
    EXPECT_EQ(tab.toggled, std::vector<bool>{true});
    tab.SetInteractable(false);
    EXPECT_FALSE(tab.canvasGroup->IsInteractable());
}

} // namespace
} // namespace sitework
