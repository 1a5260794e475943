/*
 * Tests the developer tools' own interface toolkit, from single controls through containers,
 * layout panels and input widgets up to pages, windows and the page navigator. Layout tests give a
 * control its bounds, call for an arrangement and compare rectangles worked out by hand. Input
 * tests send one event at a time through Gui::Dispatch with a callback that draws the control,
 * because widgets take their input while being drawn. Commands go straight to HandleCommand, whose
 * result tells whether the command was used. The last part runs a drawing pass on a context of its
 * own and reads back the quads it produced.
 */
#include "devtools/gui/gui_controls.h"
#include "devtools/gui/gui_list_box.h"
#include "devtools/gui/gui_page.h"
#include "devtools/gui/gui_panels.h"
#include "devtools/gui/gui_pickers.h"
#include "engine/gui/gui_context.h"
#include "engine_api/rendering/texture2d.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace sitework {
namespace {

/// A leaf that draws nothing.
class Plain : public GuiControl {
public:
    Plain(float width = 300, float height = 16) {
        SetWidth(width);
        SetHeight(height);
    }
    // Counts the passes in which the control was really drawn, so that a panel which leaves it out
    // can be caught.
    int drawn = 0;

protected:
    void OnDraw() override { ++drawn; }
};

/// Arranges nothing: its children keep the bounds a test gives them.
class Holder : public GuiContainer {
protected:
    void ArrangeChildren() override {}
};

GuiEvent Mouse(GuiEventType type, Vector2 at, int modifiers = 0) {
    GuiEvent event;
    event.type = type;
    event.rawType = type;
    event.mousePosition = at;
    event.modifiers = modifiers;
    return event;
}

GuiEvent Typed(char32_t c) {
    GuiEvent event;
    event.type = GuiEventType::KeyDown;
    event.character = c;
    return event;
}

/// A press and a release at one point, each a pass of `draw`.
void Click(Vector2 at, const std::function<void()>& draw, int modifiers = 0) {
    // Press and release are separate passes over the same drawing code, since the widget has to
    // remember the first until it sees the second.
    Gui::Dispatch(Mouse(GuiEventType::MouseDown, at, modifiers), draw);
    Gui::Dispatch(Mouse(GuiEventType::MouseUp, at, modifiers), draw);
}

TEST(GuiControlTest, ANewControlAndItsSettersKeepTheirRangesAndTellOfRealChanges) {
    Plain control;
    EXPECT_EQ(control.Bounds(), Rect{});
    EXPECT_EQ(control.Width(), 300);
    EXPECT_EQ(control.Height(), 16);
    EXPECT_EQ(control.VerticalAlignment(), GuiVerticalAlignment::Stretch);
    control.SetScale(-2);
    // Out of range values are pulled to the nearest allowed one and not refused: the scale stops
    // at 0.01, the row at 0 and the span at 1.
    EXPECT_FLOAT_EQ(control.Scale(), 0.01f);
    control.SetScale(5);
    EXPECT_FLOAT_EQ(control.Scale(), 5);
    control.SetRow(-3);
    control.SetColumnSpan(0);
    EXPECT_EQ(control.Row(), 0);
    EXPECT_EQ(control.ColumnSpan(), 1);

    std::string heard;
    control.LayoutRectChanged.Add([&](GuiControl&) { heard += "rect "; });
    control.LayoutChanged.Add([&](GuiControl&) { heard += "layout "; });
    // Setting the width it already has must raise nothing; a real change raises the rectangle
    // event first and the layout event second.
    control.SetWidth(300);
    EXPECT_EQ(heard, "");
    control.SetWidth(120);
    EXPECT_EQ(heard, "rect layout ");

    control.SetMargin(GuiEdges(3));
    control.SetVisibility(GuiVisibility::Hidden);
    // A hidden control keeps its room and measures 120, its margin not included. A collapsed one
    // gives up both its width and the margin that it was given.
    EXPECT_EQ(control.MeasureWidth({}), 120);
    control.SetVisibility(GuiVisibility::Collapsed);
    EXPECT_EQ(control.MeasureWidth({}), 0);
    EXPECT_EQ(control.Margin(), GuiEdges());
}

TEST(GuiControlTest, PlaceFitsTheControlIntoItsSlotByAlignmentAndMargin) {
    Plain control(300, 16);
    control.SetMargin(GuiEdges(2));
    GuiControl::Place(control, {10, 20, 100, 20});
    // The slot of 100 by 20 loses 2 on each side: 100 - 4 = 96 wide and 20 - 4 = 16 high, starting
    // at (12, 22).
    EXPECT_EQ(control.Bounds(), (Rect{12, 22, 96, 16}));
    control.SetHorizontalAlignment(GuiHorizontalAlignment::Left);
    control.SetVerticalAlignment(GuiVerticalAlignment::Top);
    // The wanted width of 300 is cut to the slot's 100. With the margin the control would start at
    // 12 and end at 112, so it is moved back to 10.
    GuiControl::Place(control, {10, 20, 100, 20});
    // As wide as its slot, a left-aligned control is not pushed past the slot's right edge.
    EXPECT_EQ(control.Bounds(), (Rect{10, 22, 100, 16}));
}

TEST(GuiControlTest, AMouseDispatchEntersBeforeThePressAndAHandledPressUsesTheEvent) {
    Plain control;
    control.SetBoundsIfChanged({0, 0, 100, 20});
    control.SetMouseEventsEnabled(true);
    std::string heard;
    control.MouseEnter.Add([&](GuiControl&, GuiMouseEventArgs&) { heard += "enter "; });
    control.MouseDown.Add([&](GuiControl&, GuiMouseButtonEventArgs& args) {
        heard += "down" + std::to_string(args.button) + " ";
        // Handled does not stop the remaining handlers, as "second" is still heard. Its effect is
        // on the event, which becomes Used.
        args.Handled = true;
    });
    control.MouseDown.Add([&](GuiControl&, GuiMouseButtonEventArgs&) { heard += "second "; });
    control.MouseLeave.Add([&](GuiControl&, GuiMouseEventArgs&) { heard += "leave"; });
    GuiEvent down = Mouse(GuiEventType::MouseDown, {5, 5});
    control.HandleEvent(&down);
    EXPECT_EQ(down.type, GuiEventType::Used);
    GuiEvent away = Mouse(GuiEventType::MouseMove, {500, 5});
    control.HandleEvent(&away);
    // The move outside is what produces the leave. The event's button was left at its default,
    // which reaches the handler as 1.
    EXPECT_EQ(heard, "enter down1 second leave");

    // Disabled, it hears nothing; a context menu shows even without mouse events.
    control.SetEnabled(false);
    control.HandleEvent(&down);
    control.SetEnabled(true);
    control.SetMouseEventsEnabled(false);
    bool menu = false;
    control.SetContextMenu([&](GuiControl&, Vector2) { menu = true; });
    GuiEvent context = Mouse(GuiEventType::ContextClick, {5, 5});
    control.HandleEvent(&context);
    EXPECT_TRUE(menu);
    EXPECT_EQ(context.type, GuiEventType::Used);
}

TEST(GuiCollectionTest, TheChildListWalksOnThroughChangesMadeDuringTheWalk) {
    Holder holder;
    auto a = std::make_shared<Plain>();
    auto b = std::make_shared<Plain>();
    auto c = std::make_shared<Plain>();
    int changes = 0;
    holder.Children().Changed.Add([&](GuiControlCollection&) { ++changes; });
    for (const auto& child : {a, b, c}) {
        holder.Children().Add(child);
    }
    holder.Children().Add(a);
    EXPECT_EQ(changes, 3) << "adding a child twice keeps one";
    EXPECT_EQ(a->Parent(), &holder);

    // Visits the children, notes each one and runs the given change at the moment when b is the
    // current child.
    const auto walk = [&](auto atB) {
        std::vector<GuiControl*> seen;
        holder.Children().ForEach([&](GuiControl& child) {
            seen.push_back(&child);
            if (&child == b.get()) {
                atB();
            }
        });
        return seen;
    };
    // Removing the child before the current one: the walk goes on with the one after it.
    std::vector<GuiControl*> seen = walk([&] { holder.Children().Remove(*a); });
    EXPECT_EQ(seen.back(), c.get());
    EXPECT_EQ(a->Parent(), nullptr);
    // Inserting before it: the same.
    seen = walk([&] { holder.Children().Insert(0, a); });
    EXPECT_EQ(seen, (std::vector<GuiControl*>{b.get(), c.get()}));
    // Removing the current one itself skips the one that moves into its place.
    seen = walk([&] { holder.Children().Remove(*b); });
    EXPECT_EQ(seen, (std::vector<GuiControl*>{a.get(), b.get()}));

    holder.Children().Insert(1, b); // [a, b, c]
    // Reordering is no change of membership: both moves below leave the counter alone.
    const int before = changes;
    holder.Children().MoveToEnd(*a);
    EXPECT_EQ(&holder.Children()[2], a.get());
    holder.Children().MoveToStart(*a);
    EXPECT_EQ(&holder.Children()[0], a.get());
    EXPECT_EQ(changes, before);
    EXPECT_FALSE(holder.Children().Remove(Plain()));
    holder.Children().Clear();
    holder.Children().Clear();
    // The two notices come from the two Clear calls, the second of them on an empty list. Removing
    // a control that is no child raises none.
    EXPECT_EQ(changes, before + 2);
}

TEST(GuiContainerTest, OfOverlappingChildrenOnlyTheTopOneGetsAPressAndTheExtentCoversThemAll) {
    Holder holder;
    holder.SetBoundsIfChanged({100, 100, 50, 50});
    auto lower = holder.Add(std::make_shared<Plain>());
    auto upper = holder.Add(std::make_shared<Plain>());
    std::string heard;
    for (const auto& [child, name] : {std::pair{lower, "lower"}, std::pair{upper, "upper"}}) {
        child->SetBoundsIfChanged({110, 110, 20, 20});
        child->SetMouseEventsEnabled(true);
        // The name is copied into the handler because the loop's own variable is gone by the time
        // the event is raised.
        child->MouseDown.Add([&, name = std::string(name)](GuiControl&, GuiMouseButtonEventArgs& args) {
            heard += name;
            args.Handled = true;
        });
    }
    GuiEvent down = Mouse(GuiEventType::MouseDown, {115, 115});
    holder.HandleEvent(&down);
    // The two lie exactly over each other; the one added later is on top and the other hears
    // nothing of the press.
    EXPECT_EQ(heard, "upper");

    lower->SetBoundsIfChanged({90, 105, 20, 20});
    holder.UpdateLayout();
    // The extent grows from the holder's corner (100, 100) over the children: x from 90 to 130 and
    // y from 100 to 130, though the highest child begins at 105. The holder's own size is not part
    // of it, or it would reach 150.
    EXPECT_EQ(holder.ContentExtent(), (Rect{90, 100, 40, 30}));
}

/// A focusable leaf.
class Focusable : public GuiButton {
public:
    explicit Focusable(int index) { SetTabIndex(index); }
};

TEST(GuiContainerTest, TheFocusOrderFollowsTabIndicesAndTheFirstOfEqualOnesWins) {
    Holder holder;
    std::vector<std::shared_ptr<Focusable>> controls;
    // Two controls share the index 4, so the expected results show which of the equals is taken in
    // each direction.
    for (int index : {1, 5, 4, 4}) {
        controls.push_back(holder.Add(std::make_shared<Focusable>(index)));
    }
    EXPECT_EQ(holder.NextFocusable(3), controls[2].get());
    EXPECT_EQ(holder.PreviousFocusable(5), controls[2].get());
    // The container itself does not wrap: past the highest index there is nothing. Wrapping round
    // is the page's part.
    EXPECT_EQ(holder.NextFocusable(5), nullptr);
    EXPECT_EQ(holder.FirstFocusable(), controls[0].get());
    EXPECT_EQ(holder.LastFocusable(), controls[1].get());
    controls[1]->SetEnabled(false);
    // Disabled controls are passed over, so the last one is now the first of the two with index 4.
    EXPECT_EQ(holder.LastFocusable(), controls[2].get());
}

TEST(GuiPanelTest, AStackPanelLinesItsChildrenUpWithTheirMarginsAndScale) {
    GuiStackPanel stack;
    // Its own height of 10 does not limit the measured height, which comes from the children: 3 *
    // (16 + 2 + 2) = 60.
    stack.SetHeight(10);
    stack.SetBoundsIfChanged({0, 0, 100, 200});
    std::vector<std::shared_ptr<Plain>> children;
    for (int i = 0; i < 3; ++i) {
        children.push_back(stack.Add(std::make_shared<Plain>(300, 16)));
        children.back()->SetMargin(GuiEdges(2));
    }
    stack.UpdateLayout();
    // The first child with its margins takes 20, and the second one's top margin adds 2, which
    // gives 22; the third follows 20 lower at 42.
    EXPECT_EQ(children[1]->Bounds(), (Rect{2, 22, 96, 16}));
    EXPECT_EQ(children[2]->Bounds().y, 42);
    EXPECT_EQ(stack.MeasureHeight({}), 60);

    GuiStackPanel row;
    row.SetOrientation(GuiOrientation::Horizontal);
    row.SetScale(2);
    row.SetBoundsIfChanged({10, 0, 400, 50});
    auto child = row.Add(std::make_shared<Plain>(30, 16));
    child->SetMargin({5, 0, 0, 0});
    row.UpdateLayout();
    // The scale of 2 applies to the margin as well as to the size: 10 + 5 * 2 = 20, and 30 * 2 =
    // 60 wide.
    EXPECT_EQ(child->Bounds().x, 20);
    EXPECT_EQ(child->Bounds().width, 60);
}

// Across the stack a row and a column differ: a row scales the margin of a child aligned to its top and pulls a child
// that overhangs its bottom back inside; a column leaves the margin of a left-aligned child unscaled and lets a child
// overhang its right edge.
TEST(GuiPanelTest, AStackPanelAlignsAcrossARowAndAColumnEachInItsOwnWay) {
    GuiStackPanel row;
    row.SetOrientation(GuiOrientation::Horizontal);
    row.SetScale(2);
    row.SetBoundsIfChanged({0, 0, 400, 50});
    GuiStackPanel column;
    column.SetScale(2);
    column.SetBoundsIfChanged({0, 0, 50, 400});
    std::vector<std::shared_ptr<Plain>> inRow;
    std::vector<std::shared_ptr<Plain>> inColumn;
    // Doubled by the scale, 8 becomes 16 and fits into the 50 across, while 40 becomes 80 and
    // overhangs.
    for (const float breadth : {8.0f, 40.0f}) {
        inRow.push_back(row.Add(std::make_shared<Plain>(10, breadth)));
        inRow.back()->SetMargin({0, 3, 0, 0});
        inRow.back()->SetVerticalAlignment(GuiVerticalAlignment::Top);
        inColumn.push_back(column.Add(std::make_shared<Plain>(breadth, 10)));
        inColumn.back()->SetMargin({3, 0, 0, 0});
        inColumn.back()->SetHorizontalAlignment(GuiHorizontalAlignment::Left);
    }
    row.UpdateLayout();
    column.UpdateLayout();
    // In the row the margin of 3 becomes 6. The child 80 high ends at 50, so it starts at 50 - 80
    // = -30.
    EXPECT_EQ(inRow[0]->Bounds(), (Rect{0, 6, 20, 16})) << "the top margin, scaled";
    EXPECT_EQ(inRow[1]->Bounds(), (Rect{20, -30, 20, 80})) << "pulled back to end at the row's bottom";
    // In the column the margin stays 3, and the wide child runs from 3 to 83, past the edge at 50.
    EXPECT_EQ(inColumn[0]->Bounds(), (Rect{3, 0, 16, 20})) << "the left margin, as it is";
    EXPECT_EQ(inColumn[1]->Bounds(), (Rect{3, 20, 80, 20})) << "left overhanging the column's right edge";
}

TEST(GuiPanelTest, AGridSharesWhatIsLeftByWeightAndWidensTheLastColumnOfASpan) {
    GuiGridPanel grid;
    grid.SetBoundsIfChanged({0, 0, 300, 200});
    for (float weight : {30.0f, 40.0f, 30.0f}) {
        grid.RowDefinitions().Add(GuiLengthUnit::Proportional, weight);
    }
    grid.ColumnDefinitions().Add(GuiLengthUnit::Auto, 0);
    grid.ColumnDefinitions().Add(GuiLengthUnit::Auto, 0);
    grid.ColumnDefinitions().Add(GuiLengthUnit::Proportional, 1);
    auto narrow = grid.Add(std::make_shared<Plain>(40, 16));
    auto wide = grid.Add(std::make_shared<Plain>(100, 16));
    // Row 1, column 0, one row high and two columns wide.
    wide->SetCell(1, 0, 1, 2);
    auto far = grid.Add(std::make_shared<Plain>(10, 16));
    far->SetCell(5, 9);
    grid.UpdateLayout();
    // The weights 30, 40 and 30 divide the height of 200 into 60, 80 and 60.
    EXPECT_EQ(grid.RowDefinitions()[0].ActualSize, 60);
    EXPECT_EQ(grid.RowDefinitions()[1].ActualSize, 80);
    EXPECT_EQ(grid.ColumnDefinitions()[0].ActualSize, 40);
    // The narrow child makes column 0 40 wide. The spanning child needs 100, and the missing 60 go
    // to the last column that it covers. The weighted column then gets the rest, 300 - 100 = 200.
    EXPECT_EQ(grid.ColumnDefinitions()[1].ActualSize, 60);
    EXPECT_EQ(grid.ColumnDefinitions()[2].ActualSize, 200);
    EXPECT_EQ(wide->Bounds(), (Rect{0, 60, 100, 80}));
    EXPECT_EQ(far->Bounds(), (Rect{100, 140, 200, 60})) << "past the last row and column it takes the last cell";

    // A change of a definition arranges the grid again.
    grid.ColumnDefinitions()[2].SetLength(GuiLength(50));
    EXPECT_TRUE(grid.IsArrangeDue());
}

TEST(GuiPanelTest, ADockPanelStacksItsChildrenAgainstItsSidesAndTheLastFills) {
    GuiDockPanel dock;
    dock.SetBoundsIfChanged({0, 0, 200, 100});
    auto left = dock.Add(std::make_shared<Plain>(50, 10));
    left->SetDock(GuiDock::Left);
    auto top = dock.Add(std::make_shared<Plain>(10, 20));
    top->SetDock(GuiDock::Top);
    auto fill = dock.Add(std::make_shared<Plain>(10, 10));
    fill->SetMargin(GuiEdges(1));
    dock.UpdateLayout();
    // Order decides the result. The left child takes 50 off the full area, the top one takes 20
    // off what remains, and the last gets 150 by 80 from (50, 20), less its margin of 1 on each
    // side.
    EXPECT_EQ(fill->Bounds(), (Rect{51, 21, 148, 78}));
}

TEST(GuiPanelTest, AFlowPanelWrapsAtItsEdgeAndLeavesOutWhatOverhangs) {
    GuiFlowPanel flow;
    flow.SetBoundsIfChanged({0, 0, 100, 30});
    std::vector<std::shared_ptr<Plain>> children;
    for (float height : {10.0f, 20.0f, 10.0f}) {
        children.push_back(flow.Add(std::make_shared<Plain>(40, height)));
    }
    flow.UpdateLayout();
    // Two children of 40 fit into the width of 100 and a third does not. The new line starts at
    // 20, below the taller of the two.
    EXPECT_EQ(children[2]->Bounds(), (Rect{0, 20, 40, 10}));
    // From 20 a height of 30 would reach 50, past the panel's bottom at 30, so the child is not
    // drawn at all.
    children[2]->SetHeight(30);
    flow.UpdateLayout();
    Gui::Dispatch({}, [&] { flow.Draw(); });
    EXPECT_EQ(children[0]->drawn, 1);
    EXPECT_EQ(children[2]->drawn, 0);
}

TEST(GuiValueTest, LengthsAreMadeOnlyValidAndEdgesCompareAsFloats) {
    // An automatic length has no amount of its own; whatever is passed, it holds 1, so all of them
    // compare equal.
    EXPECT_EQ(GuiLength(GuiLengthUnit::Auto, 5).GetValue(), 1);
    EXPECT_EQ(GuiLength(GuiLengthUnit::Auto, 5), GuiLength::Auto());
    EXPECT_EQ(GuiLength(GuiLengthUnit::Proportional, 2), GuiLength(GuiLengthUnit::Proportional, 2.0f));
    EXPECT_FALSE(GuiLength(GuiLengthUnit::Proportional, 2) == GuiLength(2));
    EXPECT_EQ(GuiLength(2.7f).Hash(), 3);
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        // The value is checked even for an automatic length, which does not keep it.
        EXPECT_THROW(GuiLength(GuiLengthUnit::Auto, bad), std::invalid_argument);
    }
    EXPECT_THROW(GuiLength(static_cast<GuiLengthUnit>(3), 1), std::invalid_argument);

    // The order is left, top, right, bottom, so the horizontal sum is 1 + 3. With two arguments
    // the first is used for left and right and the second for top and bottom.
    EXPECT_EQ(GuiEdges(1, 2, 3, 4).Horizontal(), 4);
    EXPECT_EQ(GuiEdges(3, 5), (GuiEdges{3, 5, 3, 5}));
    const GuiEdges odd{std::nanf(""), 0, 0, 0};
    // Edges follow the rules of floats: one with a NaN does not even equal itself, while 0 and -0
    // are equal.
    EXPECT_FALSE(odd == odd);
    EXPECT_TRUE(GuiEdges(0) == GuiEdges(-0.0f, 0, 0, 0));
    EXPECT_NE(GuiEdges(0).Hash(), GuiEdges(-0.0f, 0, 0, 0).Hash());
}

TEST(GuiControlsTest, AButtonClicksOnAPressAndReleaseAndOnActivate) {
    GuiButton button("Go");
    button.SetBoundsIfChanged({0, 0, 80, 20});
    int clicks = 0;
    button.Click.Add([&](GuiControl&) { ++clicks; });
    Click({10, 10}, [&] { button.Draw(); });
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button.HandleCommand({GuiCommand::Activate}));
    // False tells the caller that the command was not used and may be offered elsewhere.
    EXPECT_FALSE(button.HandleCommand({GuiCommand::Left}));
    EXPECT_EQ(clicks, 2);
    // Disabled, it takes no press.
    button.SetEnabled(false);
    Click({10, 10}, [&] { button.Draw(); });
    EXPECT_EQ(clicks, 2);
}

TEST(GuiControlsTest, ARepeatButtonReportsPressHoldAndRelease) {
    GuiRepeatButton button;
    button.SetBoundsIfChanged({0, 0, 80, 20});
    std::string heard;
    button.Pressed.Add([&](GuiControl&) { heard += "P"; });
    button.Repeat.Add([&](GuiControl&) { heard += "r"; });
    button.Released.Add([&](GuiControl&) { heard += "R"; });
    const auto draw = [&] { button.Draw(); };
    Gui::Dispatch(Mouse(GuiEventType::MouseDown, {5, 5}), draw);
    Gui::Dispatch(Mouse(GuiEventType::Repaint, {5, 5}), draw);
    Gui::Dispatch(Mouse(GuiEventType::Repaint, {5, 5}), draw);
    Gui::Dispatch(Mouse(GuiEventType::MouseUp, {5, 5}), draw);
    // Four passes give one press, three repeats and one release; holding the button without moving
    // is enough to repeat.
    EXPECT_EQ(heard, "PrrrR");
    heard.clear();
    EXPECT_FALSE(button.HandleCommand({GuiCommand::Left}));
    EXPECT_TRUE(button.HandleCommand({GuiCommand::Activate}));
    // The same command was refused before the activation. Now it ends the hold that Activate
    // began, and is therefore used.
    EXPECT_TRUE(button.HandleCommand({GuiCommand::Left}));
    EXPECT_EQ(heard, "PrR");
}

TEST(GuiControlsTest, ASliderKeepsItsEndsInOrderAndStepsUnclampedOnCommands) {
    GuiValueSlider slider;
    int changes = 0;
    slider.ValueChanged.Add([&](GuiControl&) { ++changes; });
    EXPECT_EQ(slider.Value(), 50);
    // Raising the minimum above the maximum of the slider takes the maximum along; lowering the
    // maximum below the minimum does the same the other way.
    slider.SetMinimum(150);
    EXPECT_EQ(slider.Maximum(), 150);
    slider.SetMaximum(-5);
    EXPECT_EQ(slider.Minimum(), -5);
    slider.SetMaximum(100);
    slider.SetMinimum(0);
    slider.SetValue(100);
    EXPECT_TRUE(slider.HandleCommand({GuiCommand::Right}));
    // A step by command goes past the maximum of 100 and is not pulled back.
    EXPECT_EQ(slider.Value(), 101);
    EXPECT_FALSE(slider.HandleCommand({GuiCommand::Up}));
    EXPECT_TRUE(slider.HandleCommand({GuiCommand::Home}));
    EXPECT_EQ(slider.Value(), 0);
    slider.SetValue(100);
    const int before = changes;
    // The value is at the maximum already, so the command is used but no change is told.
    EXPECT_TRUE(slider.HandleCommand({GuiCommand::End}));
    EXPECT_EQ(changes, before);
    slider.Thickness = 8;
    slider.SetBoundsIfChanged({10, 20, 200, 40});
    // The bar is centred in the height: 20 + (40 - 8) / 2 = 36.
    EXPECT_EQ(slider.SliderRect(), (Rect{10, 36, 200, 8}));
    // Dragged, it follows the pointer and tells of the change.
    Gui::Dispatch(Mouse(GuiEventType::MouseDown, {16, 40}), [&] { slider.Draw(); });
    EXPECT_EQ(slider.Value(), 0);
}

TEST(GuiControlsTest, ToggleGroupsActAsRadioButtons) {
    GuiToggleGroup group;
    GuiToggle a("A");
    GuiToggle b("B");
    GuiToggle c("C");
    for (GuiToggle* toggle : {&a, &b, &c}) {
        toggle->SetGroup(&group);
    }
    b.SetValue(true);
    // Checking c unchecks b through the group; no toggle needs to know the others.
    c.SetValue(true);
    EXPECT_FALSE(a.Value());
    EXPECT_FALSE(b.Value());
    c.SetValue(false);
    EXPECT_TRUE(c.Value()) << "the checked one cannot be unchecked";
    // Out of the group, c is no longer touched when another one is checked.
    c.SetGroup(nullptr);
    a.SetValue(true);
    EXPECT_TRUE(c.Value());
    // Return (Activate) switches a toggle; the events come checked, then changed.
    std::string heard;
    GuiToggle lone;
    lone.Checked.Add([&](GuiControl&) { heard += "checked "; });
    lone.ValueChanged.Add([&](GuiControl&) { heard += "changed"; });
    EXPECT_TRUE(lone.HandleCommand({GuiCommand::Activate}));
    EXPECT_EQ(heard, "checked changed");
}

TEST(GuiControlsTest, TextFieldsTakeTypedTextAndTellOfRealChanges) {
    GuiTextField field;
    field.SetName("Note");
    field.SetBoundsIfChanged({0, 0, 200, 20});
    int changes = 0;
    field.TextChanged.Add([&](GuiControl&) { ++changes; });
    const auto draw = [&] { field.Draw(); };
    // The press gives the field the keyboard; without it the typed characters would not reach it.
    Gui::Dispatch(Mouse(GuiEventType::MouseDown, {5, 5}), draw);
    for (char c : std::string("ok")) {
        Gui::Dispatch(Typed(static_cast<char32_t>(c)), draw);
    }
    EXPECT_EQ(field.Text(), "ok");
    // One notice for each character. Setting the same text again adds none.
    EXPECT_EQ(changes, 2);
    field.SetText("ok");
    EXPECT_EQ(changes, 2);

    GuiPasswordField secret;
    secret.MaxLength = 3;
    secret.SetBoundsIfChanged({0, 30, 200, 20});
    Gui::Dispatch(Mouse(GuiEventType::MouseDown, {5, 35}), [&] { secret.Draw(); });
    for (char c : std::string("abcd")) {
        Gui::Dispatch(Typed(static_cast<char32_t>(c)), [&] { secret.Draw(); });
    }
    // The fourth character is beyond MaxLength and is dropped, the first three stay.
    EXPECT_EQ(secret.Text(), "abc");
}

TEST(GuiControlsTest, TabsAndPopupListsMoveTheSelectedFlagOfTheirItems) {
    GuiTabGroup tabs;
    std::vector<std::shared_ptr<GuiTabItem>> items;
    for (const char* text : {"One", "Two", "Three"}) {
        items.push_back(std::make_shared<GuiTabItem>(text));
        tabs.Items.Add(items.back());
    }
    // An item may be in the group once; adding it again is an error and not a silent skip.
    EXPECT_THROW(tabs.Items.Add(items[0]), std::logic_error);
    int changes = 0;
    tabs.SelectedIndexChanged.Add([&](GuiControl&) { ++changes; });
    tabs.SetSelectedIndex(1);
    EXPECT_TRUE(items[1]->IsSelected());
    // An index past the end is accepted and means that no item is chosen. It counts as a change
    // once, and setting it again does not.
    tabs.SetSelectedIndex(5);
    EXPECT_EQ(tabs.GetSelectedItem(), nullptr);
    EXPECT_FALSE(items[1]->IsSelected());
    tabs.SetSelectedIndex(5);
    EXPECT_EQ(changes, 2);
    // Null stands for the first item, not for no choice; the popup list below follows the same
    // rule.
    tabs.SelectItem(nullptr);
    EXPECT_TRUE(items[0]->IsSelected());
    // A click on a tab's button chooses it.
    tabs.Columns = 3;
    tabs.SetBoundsIfChanged({0, 0, 300, 20});
    // Three columns share 300 points, so x = 250 lies in the third, from 200 to 300.
    Click({250, 10}, [&] { tabs.Draw(); });
    EXPECT_EQ(tabs.SelectedIndex(), 2);
    // Taking a tab out numbers the rest again.
    tabs.Items.Remove(*items[0]);
    // A removed item gets the index -1, and the last one moves up from 2 to 1.
    EXPECT_EQ(items[0]->Index(), -1);
    EXPECT_EQ(items[2]->Index(), 1);

    GuiPopupList list;
    auto first = std::make_shared<GuiListItem>();
    auto second = std::make_shared<GuiListItem>();
    list.Items.Add(first);
    list.Items.Add(second);
    int selected = 0;
    second->Selected.Add([&](GuiChoiceItem&) { ++selected; });
    list.SetSelectedIndex(1);
    // The second call repeats the choice already made, so the item's event is raised once.
    list.SetSelectedIndex(1);
    EXPECT_EQ(selected, 1);
    list.SetSelectedItem(nullptr);
    EXPECT_TRUE(first->IsSelected());
    EXPECT_FALSE(second->IsSelected());
}

/// A list box of five labels 16 points high in a page, laid out and ready to draw.
struct ListFixture {
    GuiPage page{"List"};
    // This initialiser uses the page, so the page has to be declared before it.
    std::shared_ptr<GuiListBox> list = page.Content().Add(std::make_shared<GuiListBox>());
    std::vector<std::shared_ptr<GuiLabel>> items;

    ListFixture() {
        // Items of 16 points put item i at 16 * i from the top: y = 36 falls on item 2 and y = 70
        // on item 4.
        page.SetBoundsRect({0, 0, 200, 300});
        for (int i = 0; i < 5; ++i) {
            items.push_back(list->Add(std::make_shared<GuiLabel>("Item " + std::to_string(i))));
        }
    }
    void Pass(const GuiEvent& event) {
        Gui::Dispatch(event, [&] { page.Draw(); });
    }
    void ClickAt(float y, int modifiers = 0) {
        Pass(Mouse(GuiEventType::MouseDown, {50, y}, modifiers));
        Pass(Mouse(GuiEventType::MouseUp, {50, y}, modifiers));
    }
};

/// The list's double press is timed on the engine's clock.
class GuiListBoxTest : public test::EngineTest {};

TEST_F(GuiListBoxTest, ASinglePickHappensOnTheReleaseNearThePress) {
    ListFixture f;
    int changes = 0;
    f.list->SelectionChanged.Add([&](GuiControl&) { ++changes; });
    f.Pass(Mouse(GuiEventType::MouseDown, {50, 36}));
    EXPECT_EQ(f.list->SelectedIndex(), -1) << "nothing until the release";
    // y = 46 is still on item 2, which ends at 48, so it is the distance from the press that
    // spoils this pick. Five points, as tried next, are near enough.
    f.Pass(Mouse(GuiEventType::MouseUp, {50, 46}));
    EXPECT_EQ(f.list->SelectedIndex(), -1) << "10 points away on a 16-point item";
    f.Pass(Mouse(GuiEventType::MouseDown, {50, 36}));
    f.Pass(Mouse(GuiEventType::MouseUp, {50, 41}));
    EXPECT_EQ(f.list->SelectedIndex(), 2);
    EXPECT_EQ(f.page.FocusedControl(), f.list.get()) << "a pick focuses the list";
    int activated = 0;
    f.list->ItemActivated.Add([&](GuiControl&) { ++activated; });
    // No frame is run since the last pick, so the engine's clock has not moved and this press is
    // the second of a double one. It activates the item at once, without a release, and the
    // selection does not change again.
    f.Pass(Mouse(GuiEventType::MouseDown, {50, 36}));
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(changes, 1);

    // Commands step through the list; one at the end is used but changes nothing.
    EXPECT_TRUE(f.list->HandleCommand({GuiCommand::End}));
    EXPECT_TRUE(f.list->HandleCommand({GuiCommand::Down}));
    EXPECT_EQ(f.list->SelectedIndex(), 4);
    EXPECT_FALSE(f.list->HandleCommand({GuiCommand::Left}));
    // Asking for a list of chosen items is an error while the list takes single picks.
    EXPECT_THROW((void)f.list->SelectedItems(), std::logic_error);

    // An item taken out of the list leaves the selection at the next draw.
    f.list->Items().Remove(*f.items[4]);
    // The removal alone does not touch the selection; this empty pass makes the list draw and drop
    // the missing item.
    f.Pass({});
    EXPECT_EQ(f.list->SelectedIndex(), -1);
}

TEST_F(GuiListBoxTest, ExtendedPicksWidenWithShiftAndToggleWithControl) {
    ListFixture f;
    f.list->SelectionMode = GuiListSelectionMode::Extended;
    f.ClickAt(20, kModifierShift);
    EXPECT_TRUE(f.list->SelectedItems().empty()) << "Shift with nothing chosen chooses nothing";
    f.ClickAt(20);
    // Control adds item 4 to item 1, which was picked plainly before it.
    f.ClickAt(70, kModifierControl);
    f.ClickAt(40, kModifierShift); // item 2: the nearest chosen after it is 4
    const std::vector<GuiControl*> range{f.items[2].get(), f.items[3].get(), f.items[4].get()};
    // The pick at item 2 widens to the chosen item 4 and replaces the selection, so item 1 is no
    // longer in it.
    EXPECT_EQ(f.list->SelectedItems(), range);
    // On an item already chosen, Control takes it out again, leaving items 2 and 3.
    f.ClickAt(70, kModifierControl);
    EXPECT_EQ(f.list->SelectedItems().size(), 2u);
}

TEST(GuiPageTest, TheFocusMovesByTabOrderAndWrapsAround) {
    GuiPage page("Tabs");
    std::vector<std::shared_ptr<Focusable>> controls;
    for (int index : {1, 2, 3}) {
        controls.push_back(page.Content().Add(std::make_shared<Focusable>(index)));
    }
    // The focus starts on the last control in tab order, so the next step has to wrap to the
    // first.
    page.TryFocus(*controls[2]);
    EXPECT_TRUE(page.HandleCommand({GuiCommand::Next}, true));
    EXPECT_EQ(page.FocusedControl(), controls[0].get());
    EXPECT_TRUE(controls[0]->IsFocused());
    EXPECT_FALSE(controls[2]->IsFocused());
    EXPECT_FALSE(page.HandleCommand({GuiCommand::Right}, false));

    EXPECT_TRUE(page.Capture(*controls[0]));
    // A capture belongs to one control; another one is refused while it lasts.
    EXPECT_FALSE(page.Capture(*controls[1]));
    EXPECT_TRUE(page.HasCapture(*controls[0]));
    EXPECT_THROW(GuiPage(""), std::invalid_argument);
}

TEST(GuiPageTest, AWindowMovesOnlyByItsTitleStripOnceItMayBeDragged) {
    GuiWindow window("Tool");
    GuiWindow next("Other");
    // Window numbers are given out one after another, so two windows made in a row differ by one.
    // The title ends with the number.
    EXPECT_EQ(next.WindowId(), window.WindowId() + 1);
    EXPECT_TRUE(next.Title.text.ends_with(std::to_string(next.WindowId())));
    window.SetBoundsRect({100, 100, 200, 150});
    auto button = window.Content().Add(std::make_shared<GuiButton>("Inside"));
    // Kept at the top, the button's y shows exactly where the content begins.
    button->SetVerticalAlignment(GuiVerticalAlignment::Top);
    const auto pass = [&](GuiEvent event) { Gui::Dispatch(event, [&] { window.Draw(); }); };
    const auto drag = [&](Vector2 from, Vector2 to) {
        pass(Mouse(GuiEventType::MouseDown, from));
        pass(Mouse(GuiEventType::MouseDrag, to));
        pass(Mouse(GuiEventType::MouseUp, to));
    };
    // A pass with an empty event lays the window out before the mouse is used.
    pass({});
    EXPECT_EQ(button->Bounds().y, GuiWindow::kTitleHeight) << "in window coordinates, below the title";
    // y = 105 is 5 below the window's top and so on the title strip, but dragging is still off.
    drag({150, 105}, {170, 125});
    EXPECT_EQ(window.GetBoundsRect().x, 100);
    window.Draggable = true;
    // With dragging on, a press at y = 200 falls on the content and still moves nothing.
    drag({150, 200}, {170, 220});
    EXPECT_EQ(window.GetBoundsRect().x, 100);
    drag({150, 105}, {170, 125});
    // The window moves by the drag's own distance, (20, 20), and keeps its size.
    EXPECT_EQ(window.GetBoundsRect(), (Rect{120, 120, 200, 150}));
}

/// A page that may be asked to finish its steps later.
class SlowPage : public GuiPage {
public:
    using GuiPage::GuiPage;
    int framesToShow = 0;

protected:
    // Called once for each frame of showing, it returns true when done. With framesToShow at 2 it
    // returns false twice and true on the third call.
    bool OnShowing() override { return framesToShow-- <= 0; }
};

TEST(GuiPageTest, TheNavigatorServesOneRequestAFrameAndClosesAnOverlayThatHasAResult) {
    auto home = std::make_shared<SlowPage>("Home");
    auto dialog = std::make_shared<GuiPage>("Dialog");
    GuiPageNavigator navigator({home, dialog});
    // The page already belongs to the navigator above, and a second one may not take it. A single
    // page is no obstacle in itself, as the last line of this test shows.
    EXPECT_THROW(GuiPageNavigator({home}), std::invalid_argument);
    home->framesToShow = 2;
    navigator.PushMain("Home");
    navigator.Update();
    // Requests are queued and not carried out at once, so this one is made while the page is still
    // showing.
    navigator.PopMain();
    navigator.Update();
    EXPECT_EQ(navigator.TopMain(), home.get()) << "the pop waits for the page to finish showing";
    navigator.Update(); // the third frame of showing ends it, and the pop follows at once
    EXPECT_EQ(navigator.TopMain(), nullptr);

    int emptied = 0;
    navigator.Emptied.Add([&](GuiPageNavigator&) { ++emptied; });
    // The counter in the page has fallen below zero by now, so this time it finishes showing at
    // its first update.
    navigator.PushMain("Home");
    navigator.Update();
    navigator.PushOverlay("Dialog");
    navigator.Update();
    // The dialog is already up as an overlay, and asking for it as a main page is an error.
    EXPECT_THROW(navigator.PushMain("Dialog"), std::logic_error);
    GuiPage* closed = nullptr;
    home->OverlayClosed.Add([&](GuiPage&, GuiPage& page) { closed = &page; });
    // A result is what closes an overlay: the next update takes it down and tells the page beneath
    // it.
    dialog->Result = 1;
    navigator.Update();
    EXPECT_EQ(navigator.TopOverlay(), nullptr);
    EXPECT_EQ(closed, dialog.get());

    navigator.LastPageOverlayName = "Dialog";
    navigator.PopMain();
    navigator.Update();
    EXPECT_EQ(navigator.TopOverlay(), dialog.get()) << "the last page opens the overlay instead";
    // The overlay stands in for the end, so the notice of an empty navigator is not given.
    EXPECT_EQ(emptied, 0);
    EXPECT_FALSE(GuiPageNavigator({std::make_shared<GuiPage>("X")}).HandleCommand({GuiCommand::Down}, true));
}

} // namespace
} // namespace sitework

namespace sitework {
namespace {

TEST(GuiPickerTest, AValuePickerClampsItsChoiceAndWrapsOnlyWhenAsked) {
    // One text leaves nothing to choose between, so the picker refuses to be made.
    EXPECT_THROW(GuiItemSelector(false, std::vector<std::string>{"only"}), std::invalid_argument);
    const std::vector<std::string> texts{"Low", "Mid", "High"};
    GuiItemSelector picker(false, texts);
    int changes = 0;
    picker.SelectionChanged.Add([&](GuiControl&) { ++changes; });
    // -5 is pulled to 0, which is chosen already, so no change is told; 99 is pulled to the last
    // index, 2.
    picker.SetSelectedIndex(-5);
    EXPECT_EQ(changes, 0);
    picker.SetSelectedIndex(99);
    EXPECT_EQ(picker.SelectedIndex(), 2);
    EXPECT_EQ(picker.Label().Content.text, "High");
    // At the last item without wrapping this does nothing, and the count stays at the one change
    // made so far.
    picker.SelectNext();
    EXPECT_EQ(changes, 1);
    picker.Wraps = true;
    EXPECT_TRUE(picker.HandleCommand({GuiCommand::Right}));
    EXPECT_EQ(picker.SelectedIndex(), 0);
    EXPECT_FALSE(picker.HandleCommand({GuiCommand::Up}));
    picker.SetButtonSize(70);
    EXPECT_EQ(picker.ColumnDefinitions()[1].Length().GetValue(), 0);
    // Each of the two buttons is held to 50, which leaves the middle column 100 - 2 * 50 = 0.
    EXPECT_EQ(picker.ButtonSize(), 50);
    // Unlike the tab group and the popup list, the picker does not take null for its first item.
    EXPECT_THROW(picker.SelectItem(nullptr), std::invalid_argument);

    // In a page its buttons move the choice, and the page's focus shows its frame.
    GuiPage page("Picker");
    auto held = page.Content().Add(std::make_shared<GuiItemSelector>(false, texts));
    page.SetBoundsRect({0, 0, 300, 32});
    // x = 280 is at the right end of the 300 points, on the button that moves forward.
    Click({280, 16}, [&] { page.Draw(); });
    EXPECT_EQ(held->SelectedIndex(), 1);
    page.TryFocus(*held);
    EXPECT_TRUE(held->FocusFrame().IsVisible());
}

TEST(GuiPickerTest, ASplitterMovesTheBoundaryWithinTheLimitsOfBothSides) {
    const std::vector<float> none(3, 0.0f);
    const std::vector<float> wide(3, 1000.0f);
    std::vector<float> sizes{100, 5, 100};
    GuiGridSplitter::ResizeDefinitions(sizes, none, wide, 1, 1, 30);
    // What one side gains the other loses, 100 + 30 and 100 - 30; the bar itself keeps its 5.
    EXPECT_EQ(sizes, (std::vector<float>{130, 5, 70}));
    sizes = {100, 5, 100};
    GuiGridSplitter::ResizeDefinitions(sizes, {0, 0, 90}, wide, 1, 1, 30);
    // The right side may not go below 90, so only 10 of the 30 are moved.
    EXPECT_EQ(sizes, (std::vector<float>{110, 5, 90}));
    sizes = {100, 5, 100};
    GuiGridSplitter::ResizeDefinitions(sizes, none, wide, 0, 1, -30);
    EXPECT_EQ(sizes, (std::vector<float>{100, 35, 100})) << "a bar in the first column moves only the next one";

    // Dragged in its grid, it rewrites the lengths as shares of 1000.
    GuiPage page("Split");
    // Of 205 points the bar takes 5 and the automatic column 100, as wide as its child, which
    // leaves 100 to the weighted one. The bar then lies from 100 to 105, where the press at 101
    // finds it.
    page.SetBoundsRect({0, 0, 205, 50});
    GuiGridPanel& grid = page.Content();
    grid.ColumnDefinitions().Add(GuiLengthUnit::Proportional, 100);
    grid.ColumnDefinitions().Add(GuiLengthUnit::Fixed, 5);
    grid.ColumnDefinitions().Add(GuiLengthUnit::Auto, 0);
    auto bar = grid.Add(std::make_shared<GuiGridSplitter>());
    bar->ResizeColumns = true;
    bar->SetColumn(1);
    auto right = grid.Add(std::make_shared<Plain>(100, 16));
    right->SetColumn(2);
    const auto draw = [&] { page.Draw(); };
    Gui::Dispatch(Mouse(GuiEventType::MouseDown, {101, 10}), draw);
    EXPECT_TRUE(bar->IsCapturing());
    GuiEvent drag = Mouse(GuiEventType::MouseDrag, {131, 10});
    // The helper sets the position alone, but the splitter moves by the event's delta, so that is
    // filled in here.
    drag.delta = {30, 0};
    Gui::Dispatch(drag, draw);
    Gui::Dispatch(Mouse(GuiEventType::MouseUp, {131, 10}), draw);
    EXPECT_FALSE(bar->IsCapturing());
    EXPECT_EQ(grid.ColumnDefinitions()[1].Length(), GuiLength(5));
    // The drag turns the automatic column into a weighted one. The left share is 130 of the 200
    // points beside the bar, or 650 of 1000.
    EXPECT_TRUE(grid.ColumnDefinitions()[2].Length().IsProportional());
    EXPECT_NEAR(grid.ColumnDefinitions()[0].Length().GetValue(), 130.0f / 200 * 1000, 0.01f);

    // With no room on either side there are no shares to give, and the grid stays as it was.
    GuiGridPanel empty;
    empty.ColumnDefinitions().Add(GuiLengthUnit::Proportional, 1);
    empty.ColumnDefinitions().Add(GuiLengthUnit::Proportional, 1);
    auto lone = empty.Add(std::make_shared<GuiGridSplitter>());
    lone->ResizeColumns = true;
    lone->SetColumn(1);
    // The grid was never given bounds, so the sum to divide by would be zero; the lengths must
    // stay as they were.
    lone->Resize(-10, 0); // both columns stay at nothing
    EXPECT_EQ(empty.ColumnDefinitions()[0].Length(), GuiLength(GuiLengthUnit::Proportional, 1));
    // A splitter resizes the definitions of a grid, so another kind of container may not hold it.
    EXPECT_THROW(Holder().Add(std::make_shared<GuiGridSplitter>()), std::logic_error);
}

TEST(GuiPickerTest, TheFontScalerSizesItsStylesFromTheScreenAfterASettingChanged) {
    GuiFontScaler scaler;
    auto style = std::make_shared<GuiStyle>();
    scaler.Register(style, 0.05f);
    int told = 0;
    scaler.Changed.Add([&](GuiFontScaler&) { ++told; });
    scaler.Update(2048, 1536);
    EXPECT_FLOAT_EQ(scaler.BaseSize(), 358.4f);
    // 358.4 * 0.05 = 17.92, cut to 17 and not rounded.
    EXPECT_EQ(style->fontSize, 17);
    scaler.Update(1136, 640);
    EXPECT_EQ(style->fontSize, 17) << "a new screen alone changes nothing";
    // The changed setting is what makes the next update look at the screen again, now with its new
    // size.
    scaler.SetHeightWeight(1);
    scaler.Update(1136, 640);
    EXPECT_EQ(style->fontSize, 8);
    // Told twice for three updates: the one in the middle found no changed setting.
    EXPECT_EQ(told, 2);
}

} // namespace
} // namespace sitework

namespace sitework {
namespace {

/// The quads a drawing pass leaves, as rectangles in points from the top left of a 200 by 200 screen.
std::vector<Rect> DrawnRects(const std::function<void()>& draw) {
    // The painter has nothing to draw text with, so text leaves no quads and the result holds
    // images and backgrounds alone.
    engine::GuiContext context{engine::GuiTextPainter(nullptr, nullptr)};
    context.BeginFrame({200, 200}, 1);
    GuiEvent repaint;
    repaint.type = GuiEventType::Repaint;
    context.Run(repaint, draw);
    const std::shared_ptr<const engine::CanvasDrawList> list = context.EndFrame();
    std::vector<Rect> rects;
    // Four vertices make one quad, and the first and third are opposite corners. The draw list
    // counts y upwards, so the top edge is 200 less the larger y.
    for (std::size_t i = 0; i + 3 < list->vertices.size(); i += 4) {
        const Vector2 min = list->vertices[i].position;
        const Vector2 max = list->vertices[i + 2].position;
        rects.push_back({min.x, 200 - max.y, max.x - min.x, max.y - min.y});
    }
    return rects;
}

TEST(GuiControlsTest, ATiledImageCutsItsLastCopiesAtTheEdgesFromTheTopLeft) {
    GuiTiledImage tiles;
    tiles.Image = std::make_shared<Texture2D>(64, 32);
    tiles.SetBoundsIfChanged({0, 0, 100, 50});
    const std::vector<Rect> drawn = DrawnRects([&] { tiles.Draw(); });
    // Copies of 64 by 32 over 100 by 50 need two each way; the cut ones keep 100 - 64 = 36 in
    // width and 50 - 32 = 18 in height. They are drawn column by column.
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0], (Rect{0, 0, 64, 32}));
    EXPECT_EQ(drawn[1], (Rect{0, 32, 64, 18}));
    EXPECT_EQ(drawn[2], (Rect{64, 0, 36, 32}));
    EXPECT_EQ(drawn[3], (Rect{64, 32, 36, 18}));
    tiles.TileWidthFromTexture = false;
    tiles.TileHeightFromTexture = false;
    EXPECT_EQ(DrawnRects([&] { tiles.Draw(); }).size(), 1u) << "stretched once over the bounds";
}

TEST(GuiControlsTest, AnOutlinedLabelsCopiesStandOffByTheOutlineAndDrawBeforeIt) {
    GuiOutlinedLabel label("Depot");
    label.OutlineOffset = GuiEdges(2);
    label.SetBoundsIfChanged({10, 10, 80, 20});
    // A copy of the skin's style, so that the changes below do not reach other labels.
    auto style = std::make_shared<GuiStyle>(*Gui::skin().label);
    style->fontSize = 14;
    style->normal.background = Color::White(); // a quad for each copy, to find them by
    label.FontSizeDelta = 2;
    label.SetStyle(style);
    // The order matters: the four shifted copies come first and the label last, so that it covers
    // them.
    const std::vector<Rect> drawn = DrawnRects([&] { label.Draw(); });
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0], (Rect{8, 10, 80, 20}));  // left
    EXPECT_EQ(drawn[1], (Rect{10, 8, 80, 20}));  // upper
    EXPECT_EQ(drawn[2], (Rect{12, 10, 80, 20})); // right
    EXPECT_EQ(drawn[3], (Rect{10, 12, 80, 20})); // lower
    EXPECT_EQ(drawn[4], (Rect{10, 10, 80, 20})); // the label on top
    EXPECT_EQ(style->fontSize, 14) << "the copies have a style of their own";
}

TEST(GuiPanelTest, AScrollViewKeepsRoomForItsBarInsideThePaddingItReports) {
    GuiScrollView view;
    view.SetPadding(GuiEdges(2));
    EXPECT_EQ(view.Padding(), GuiEdges(2));
    view.SetBoundsIfChanged({0, 0, 100, 60});
    EXPECT_EQ(view.GetClientRect(), (Rect{2, 2, 96, 56}));
    // The view is at the start already, so the call reports that nothing moved.
    EXPECT_FALSE(view.SetScrollPosition({}));
    // 200 points of content in a client 56 high make the vertical bar necessary.
    auto tall = view.Add(std::make_shared<Plain>(50, 200));
    Gui::Dispatch({}, [&] { view.Draw(); });
    EXPECT_EQ(tall->Bounds().width, 50);
    EXPECT_GE(view.ViewRect().height, 200);
    // 96 - 16 = 80. The bar's room is taken from inside the view and does not show up in the
    // reported padding.
    EXPECT_EQ(view.ViewRect().width, 80) << "the client less the bar's 16";
}

} // namespace
} // namespace sitework
