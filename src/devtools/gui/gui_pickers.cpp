// Two composite controls on the grid panel: a value picker with previous and next buttons, and a splitter bar that
// moves the boundary between two columns or rows of its grid.
#include "devtools/gui/gui_pickers.h"

#include "devtools/gui/gui_page.h"
#include "engine_api/system/screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sitework {

// ---- item selector ----

GuiItemSelector::GuiItemSelector(bool vertical, std::span<const std::string> texts) : IsVertical(vertical) {
    // SetUp comes first because ShowSelection writes to the label it creates, and ShowSelection
    // comes after the count check because it reads the selected value.
    SetUp();
    for (const std::string& text : texts) {
        items.emplace_back(text);
    }
    if (items.size() < 2) {
        throw std::invalid_argument("a value picker needs two values at least");
    }
    ShowSelection();
}

GuiItemSelector::GuiItemSelector(bool vertical, std::vector<GuiContent> contents)
    : IsVertical(vertical), items(std::move(contents)) {
    SetUp();
    if (items.size() < 2) {
        throw std::invalid_argument("a value picker needs two values at least");
    }
    ShowSelection();
}

// Builds the parts as cells of the picker's own grid. It reads `IsVertical` but no values, so it
// can run before they are there.
void GuiItemSelector::SetUp() {
    background->SetCell(0, 0);
    // The span of 3 by 3 suits both orientations: only one axis gets definitions, the grid makes a
    // single cell of the other, and it cuts the span to that.
    focusFrame->SetCell(0, 0, 3, 3);
    focusFrame->SetVisibility(GuiVisibility::Hidden);
    previous = std::make_shared<GuiButton>("<");
    label = std::make_shared<GuiLabel>();
    next = std::make_shared<GuiButton>(">");
    if (IsVertical) {
        SetWidth(32);
        // In a vertical picker the next button is at the top and the previous one at the bottom,
        // so the upper arrow moves forward through the values.
        previous->Content.text = "v";
        next->Content.text = "^";
        // The three weights add up to 100 and so read as percentages; ButtonSize and SetButtonSize
        // rely on that.
        for (float share : {30.0f, 40.0f, 30.0f}) {
            RowDefinitions().Add(GuiLengthUnit::Proportional, share);
        }
        background->SetRowSpan(3);
        previous->SetCell(2, 0);
        label->SetCell(1, 0);
        next->SetCell(0, 0);
    } else {
        SetHeight(32);
        for (float share : {30.0f, 40.0f, 30.0f}) {
            ColumnDefinitions().Add(GuiLengthUnit::Proportional, share);
        }
        background->SetColumnSpan(3);
        previous->SetCell(0, 0);
        label->SetCell(0, 1);
        next->SetCell(0, 2);
    }
    // The skin's label style is copied before it is centred; changing it in place would centre
    // every label that shares it.
    auto centred = std::make_shared<GuiStyle>(*Gui::skin().label);
    centred->alignment = TextAnchor::Center;
    label->SetStyle(centred);
    Children().Add(background);
    Children().Add(focusFrame);
    Children().Add(previous);
    Children().Add(label);
    Children().Add(next);
    // The picker takes the focus as a whole, shows the frame and handles the commands, so its two
    // buttons are kept from taking it.
    previous->DisableFocus();
    next->DisableFocus();
    previous->Click.Add([this](GuiControl&) { SelectPrevious(); });
    next->Click.Add([this](GuiControl&) { SelectNext(); });
}

// The fields are copied into the label, so a later change to the value itself does not appear
// until the selection is shown again.
void GuiItemSelector::ShowSelection() {
    const GuiContent& shown = SelectedItem();
    label->Content.image = shown.image;
    label->Content.text = shown.text;
    label->Content.tooltip = shown.tooltip;
}

void GuiItemSelector::SetSelectedIndex(int index) {
    const int count = static_cast<int>(items.size());
    // An index out of range selects the nearest end: 9 among five values selects 4, and -1 selects
    // 0.
    const int clamped = std::clamp(index, 0, count - 1);
    // Selecting the current value again raises nothing. Otherwise the label is brought up to date
    // before the change is announced, so listeners find the picker in its new state.
    if (clamped != selectedIndex) {
        selectedIndex = clamped;
        ShowSelection();
        OnSelectionChanged();
    }
}

void GuiItemSelector::SelectItem(const GuiContent* content) {
    if (!content) {
        throw std::invalid_argument("which value?");
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Values are compared by address, so the pointer must lead to one of the picker's own
        // items. An equal copy is refused, and two values with the same text can still be told
        // apart.
        if (&items[i] == content) {
            SetSelectedIndex(static_cast<int>(i));
            return;
        }
    }
    throw std::invalid_argument("the value is not one of the picker's");
}

// At the first value it goes on to the last one if `Wraps` is set and otherwise does nothing;
// SelectNext mirrors this at the other end.
void GuiItemSelector::SelectPrevious() {
    if (selectedIndex > 0) {
        SetSelectedIndex(selectedIndex - 1);
    } else if (Wraps) {
        SetSelectedIndex(static_cast<int>(items.size()) - 1);
    }
}

void GuiItemSelector::SelectNext() {
    if (selectedIndex < static_cast<int>(items.size()) - 1) {
        SetSelectedIndex(selectedIndex + 1);
    } else if (Wraps) {
        SetSelectedIndex(0);
    }
}

float GuiItemSelector::ButtonSize() {
    return Axis()[0].Length().GetValue();
}

void GuiItemSelector::SetButtonSize(float percent) {
    // Above 50 the two buttons would leave the label a negative share. At 30 the middle gets 40,
    // at 50 it gets 0.
    const float p = std::clamp(percent, 0.0f, 50.0f);
    Axis()[0].SetLength(GuiLength(GuiLengthUnit::Proportional, p));
    Axis()[2].SetLength(GuiLength(GuiLengthUnit::Proportional, p));
    Axis()[1].SetLength(GuiLength(GuiLengthUnit::Proportional, 100 - 2 * p));
}

// There is no stored flag: the answer is read from the background's cell, so SetUp and the setter
// must keep to exactly these positions and spans.
bool GuiItemSelector::BoxSpansButtons() const {
    return IsVertical ? background->RowSpan() == 3 && background->Row() == 0
                      : background->ColumnSpan() == 3 && background->Column() == 0;
}

void GuiItemSelector::SetBoxSpansButtons(bool value) {
    if (value == BoxSpansButtons()) {
        return;
    }
    if (IsVertical) {
        background->SetRow(value ? 0 : 1);
        background->SetRowSpan(value ? 3 : 1);
    } else {
        background->SetColumn(value ? 0 : 1);
        background->SetColumnSpan(value ? 3 : 1);
    }
    OnLayoutChanged();
}

void GuiItemSelector::OnGotFocus() {
    // The frame is switched before the event is raised, so handlers see the picker as it will be
    // drawn.
    focusFrame->SetVisibility(GuiVisibility::Visible);
    GotFocus.Raise(*this);
}

void GuiItemSelector::OnLostFocus() {
    focusFrame->SetVisibility(GuiVisibility::Hidden);
    LostFocus.Raise(*this);
}

// Left and Right work the same in both orientations. They count as handled even when the selection
// is at an end and does not move, so the command goes no further.
bool GuiItemSelector::HandleCommand(const GuiInputCommand& command) {
    if (command.code == GuiCommand::Left) {
        SelectPrevious();
        return true;
    }
    if (command.code == GuiCommand::Right) {
        SelectNext();
        return true;
    }
    return false;
}

// ---- splitter ----

GuiGridSplitter::GuiGridSplitter() {
    SetMouseEventsEnabled(true);
}

void GuiGridSplitter::SetParent(IGuiElement* value) {
    // Null is let through, as it detaches the splitter. Another kind of parent is refused before
    // the base class stores it.
    if (value && !dynamic_cast<GuiGridPanel*>(value)) {
        throw std::logic_error("a splitter stands only in a grid");
    }
    GuiBox::SetParent(value);
}

void GuiGridSplitter::OnBoundsChanged() {
    GuiBox::OnBoundsChanged();
    // The area that can be grabbed is wider than the bar by `GripMargin` on both sides: a bar 4
    // wide with a margin of 3 is grabbed over 10. It is worked out only here, from the direction
    // that holds at that moment.
    hitArea = Bounds();
    if (ResizeColumns) {
        hitArea.x -= GripMargin;
        hitArea.width += 2 * GripMargin;
    } else {
        hitArea.y -= GripMargin;
        hitArea.height += 2 * GripMargin;
    }
}

void GuiGridSplitter::OnMouseDown(GuiMouseButtonEventArgs& args) {
    if (args.button == 1) {
        GuiPage* page = GetRoot();
        // A drag begins only if the page grants the capture; without a page the press is still
        // marked as handled, but nothing will move.
        capturing = page && page->Capture(*this);
        args.Handled = true;
    }
    GuiBox::OnMouseDown(args);
}

void GuiGridSplitter::OnMouseUp(GuiMouseButtonEventArgs& args) {
    if (args.button == 1) {
        if (capturing) {
            if (GuiPage* page = GetRoot()) {
                page->ReleaseCapture(*this);
            }
        }
        // Cleared even when the page is gone by now, so that a splitter taken out of the page does
        // not go on dragging.
        capturing = false;
        args.Handled = true;
    }
    GuiBox::OnMouseUp(args);
}

void GuiGridSplitter::OnMouseDrag(GuiMouseMoveEventArgs& args) {
    auto* grid = dynamic_cast<GuiGridPanel*>(Parent());
    // Movement with the pointer outside the grid is dropped and stays unhandled.
    if (capturing && grid && grid->Bounds().Contains(args.Position())) {
        Resize(args.deltaX, args.deltaY);
        args.Handled = true;
    }
    GuiBox::OnMouseDrag(args);
}

void GuiGridSplitter::HandleEvent(GuiEvent* e) {
    if (!e || !IsEnabled() || e->type == GuiEventType::Used) {
        return;
    }
    const Vector2 p = e->mousePosition;
    const int button = MapMouseButton(e->button);
    // While a drag is on, its events are taken here without a hit test, as the pointer often runs
    // ahead of the bar.
    if (capturing) {
        if (e->type == GuiEventType::MouseDown) {
            // A new press during a drag means that the release never arrived. A press off the bar
            // ends the drag; one on the bar lets it go on.
            if (!HitTest(p.x, p.y)) {
                if (GuiPage* page = GetRoot()) {
                    page->ReleaseCapture(*this);
                }
                capturing = false;
            }
            return;
        }
        if (e->type == GuiEventType::MouseDrag) {
            GuiMouseMoveEventArgs args(e->modifiers, button, p.x, p.y, e->delta.x, e->delta.y);
            OnMouseDrag(args);
            if (args.Handled) {
                e->Use();
            }
            return;
        }
        // `rawType` still tells of a release when the engine has changed the event's type, for
        // instance because it happened outside the window. Without it the splitter would go on
        // following the mouse.
        if (e->type == GuiEventType::MouseUp || e->rawType == GuiEventType::MouseUp) {
            GuiMouseButtonEventArgs args(e->modifiers, button, e->clickCount, p.x, p.y);
            OnMouseUp(args);
            if (args.Handled) {
                e->Use();
            }
            return;
        }
        GuiBox::HandleEvent(e);
        return;
    }
    // Tested against the widened area, so a press just beside the bar starts a drag as well.
    if (MouseEventsEnabled() && e->type == GuiEventType::MouseDown && hitArea.Contains(p) && button == 1) {
        GuiMouseButtonEventArgs args(e->modifiers, 1, e->clickCount, p.x, p.y);
        OnMouseDown(args);
        if (args.Handled) {
            e->Use();
        }
    }
    GuiBox::HandleEvent(e);
}

void GuiGridSplitter::Resize(float dx, float dy) {
    auto* grid = dynamic_cast<GuiGridPanel*>(Parent());
    if (!grid) {
        return;
    }
    GuiGridDefinitionCollection& definitions = ResizeColumns ? grid->ColumnDefinitions() : grid->RowDefinitions();
    const int index = ResizeColumns ? Column() : Row();
    const int span = ResizeColumns ? ColumnSpan() : RowSpan();
    const float delta = ResizeColumns ? dx : dy;
    const int n = definitions.Count();
    std::vector<float> sizes(static_cast<std::size_t>(n));
    std::vector<float> minimums(sizes.size());
    std::vector<float> maximums(sizes.size());
    for (int i = 0; i < n; ++i) {
        // The arranged size has the scale in it while lengths and limits do not, so it is divided
        // out before they are compared.
        sizes[static_cast<std::size_t>(i)] = definitions[i].ActualSize / Scale();
        minimums[static_cast<std::size_t>(i)] = definitions[i].MinSize;
        maximums[static_cast<std::size_t>(i)] = definitions[i].MaxSize;
    }
    ResizeDefinitions(sizes, minimums, maximums, index, span, delta);
    // The sum of all lengths that are not fixed, against which their new weights are taken.
    float sum = 0;
    for (int j = 0; j < n; ++j) {
        if (!definitions[j].Length().IsFixed()) {
            sum += sizes[static_cast<std::size_t>(j)];
        }
    }
    // Shares of nothing have no weights: the grid then stays as it was rather than half rewritten.
    bool anyShare = false;
    for (int j = 0; j < n; ++j) {
        anyShare = anyShare || !definitions[j].Length().IsFixed();
    }
    if (anyShare && !(sum > 0)) {
        return;
    }
    for (int k = 0; k < n; ++k) {
        const float size = sizes[static_cast<std::size_t>(k)];
        // Fixed entries stay fixed. All others, auto ones too, become shares whose weights add up
        // to 1000: sizes of 100 and 300 become 250 and 750. The division is reached only for
        // these, where the check above has made sure that the sum is positive.
        definitions[k].SetLength(definitions[k].Length().IsFixed()
                                     ? GuiLength(GuiLengthUnit::Fixed, size)
                                     : GuiLength(GuiLengthUnit::Proportional, size / sum * 1000));
    }
}

// Moves length between the entry before the splitter and the one after its span, leaving the
// splitter's own entries alone. Sizes 100, 5, 100 with the splitter at 1 and `d` of 20 become 120,
// 5, 80.
void GuiGridSplitter::ResizeDefinitions(std::vector<float>& size, const std::vector<float>& min,
                                        const std::vector<float>& max, int a, int span, float d) {
    const int n = static_cast<int>(size.size());
    const int s = std::max(span - 1, 0);
    const auto bounded = [&](int i, float value) {
        const auto k = static_cast<std::size_t>(i);
        value = std::max(value, min[k]);
        // The maximum is applied last, so it wins where it is below the minimum.
        return std::min(value, max[k]);
    };
    const int b = a - 1;
    if (a > 0 && a < n) {
        const float old = size[static_cast<std::size_t>(b)];
        const float updated = bounded(b, old + d);
        size[static_cast<std::size_t>(b)] = updated;
        // From here on `d` is what the entry before really took. If its maximum of 110 stops it
        // after 10 of the 20, the entry after gives up only 10.
        d = updated - old;
    }
    const int c = a + s < n ? a + s + 1 : n;
    // With nothing after the splitter, the change to the entry before it stands alone.
    if (c >= n) {
        return;
    }
    const float oldC = size[static_cast<std::size_t>(c)];
    const float newC = bounded(c, oldC - d);
    size[static_cast<std::size_t>(c)] = newC;
    // The entry after may hit a limit too, and the one before then returns the difference. If the
    // 100 can shrink only to 90, it gives 10 of the 20, and the 120 goes back to 110. Differences
    // of up to 0.9 are left as they are.
    if (a > 0 && std::abs(oldC - newC - d) > 0.9f) {
        size[static_cast<std::size_t>(b)] += (oldC - newC) - d;
    }
}

// ---- font scaler ----

void GuiFontScaler::Unregister(const GuiStylePtr& style) {
    // The style is matched by identity, and an unknown one is ignored. A style that is taken out
    // keeps the font size it was last given.
    const auto found = std::find_if(registrations.begin(), registrations.end(),
                                    [&](const auto& registration) { return registration.first == style; });
    if (found != registrations.end()) {
        registrations.erase(found);
    }
}

void GuiFontScaler::SetReserveFactor(float value) {
    reserveFactor = value;
    // Setters only mark the scaler, so several changes in a row cost one pass at the next Update.
    dirty = true;
}

void GuiFontScaler::SetWidthWeight(float value) {
    widthWeight = value;
    dirty = true;
}

void GuiFontScaler::SetHeightWeight(float value) {
    heightWeight = value;
    dirty = true;
}

void GuiFontScaler::Update(int screenWidth, int screenHeight) {
    // Sizes are worked out only after a setter has marked the scaler; different screen dimensions
    // alone do not start a pass.
    if (!dirty) {
        return;
    }
    // With weights of 0.1 each, a screen of 1920 by 1080 gives (192 + 108) * 0.1 = 30. A style
    // registered with a factor of 0.55 then gets 16.5, rounded down to 16.
    baseSize = (static_cast<float>(screenWidth) * widthWeight + static_cast<float>(screenHeight) * heightWeight) * 0.1f;
    for (const auto& [style, factor] : registrations) {
        if (style) {
            style->fontSize = std::floor(baseSize * factor);
        }
    }
    // Handlers run with the new sizes in place but with `dirty` still set, so a handler must not
    // call Update itself, or it would come back here.
    Changed.Raise(*this);
    dirty = false;
}

void GuiFontScaler::Update() {
    Update(Screen::Width(), Screen::Height());
}

} // namespace sitework
