// The layout containers of the toolkit: stack, flow, uniform grid, dock, grid with row and column definitions, free
// placement, a clipped group and a scroll view.
#include "devtools/gui/gui_panels.h"

#include <algorithm>

namespace sitework {

// ---- stack ----

namespace {

/// Where a child stands across the stack: the top or left, the middle, the bottom or right, or the whole breadth.
enum class CrossAlignment { Start = 0, Center = 1, End = 2, Stretch = 3 };

/// Any other value leaves the child at the start of the area across the stack, as its slot began.
CrossAlignment CrossAlignmentOf(GuiVerticalAlignment alignment) {
    return static_cast<CrossAlignment>(alignment);
}

CrossAlignment CrossAlignmentOf(GuiHorizontalAlignment alignment) {
    return static_cast<CrossAlignment>(alignment);
}

// The casts above carry the number straight over, so the two engine-facing enums must give the far
// end and the stretch the same numbers as CrossAlignment. Renumbering either of them there stops
// the build here instead of aligning children wrongly.
static_assert(static_cast<int>(GuiVerticalAlignment::Bottom) == static_cast<int>(CrossAlignment::End) &&
              static_cast<int>(GuiHorizontalAlignment::Right) == static_cast<int>(CrossAlignment::End) &&
              static_cast<int>(GuiVerticalAlignment::Stretch) == static_cast<int>(CrossAlignment::Stretch) &&
              static_cast<int>(GuiHorizontalAlignment::Stretch) == static_cast<int>(CrossAlignment::Stretch));

} // namespace

float GuiStackPanel::MeasureWidth(const Rect& available) {
    return MeasureAlong(GuiOrientation::Horizontal, available, widthExtent);
}

float GuiStackPanel::MeasureHeight(const Rect& available) {
    return MeasureAlong(GuiOrientation::Vertical, available, heightExtent);
}

// The result is kept per axis and returned again whatever `available` is, until OnLayoutChanged or
// an arrangement marks it stale. A collapsed panel answers zero without touching the kept value,
// so that value still stands when the panel is shown again.
float GuiStackPanel::MeasureAlong(GuiOrientation axis, const Rect& available, Extent& extent) {
    if (Visibility() == GuiVisibility::Collapsed) {
        return 0;
    }
    if (!extent.stale) {
        return extent.measured;
    }
    const bool horizontal = axis == GuiOrientation::Horizontal;
    const float own = horizontal ? Width() : Height();
    float size = own;
    // Only the stack's own axis looks at the children; across it the panel reports its set size.
    // Along it, children of 40 and 60 with margins adding up to 5 each give 110, which beats an
    // own size of 100 but loses to one of 200.
    if (Orientation() == axis) {
        float sum = 0;
        for (int i = 0; i < Children().Count(); ++i) {
            GuiControl& child = Children()[i];
            // A collapsed child adds neither its length nor its margins.
            if (child.Visibility() != GuiVisibility::Collapsed) {
                sum += horizontal ? child.MeasureWidth(available) + child.Margin().Horizontal()
                                  : child.MeasureHeight(available) + child.Margin().Vertical();
            }
        }
        size = std::max(sum, own);
    }
    extent.measured = size;
    extent.stale = false;
    return size;
}

// Both axes are marked before the base class is told, so that anything it sets off measures the
// children afresh rather than reading the old sums.
void GuiStackPanel::OnLayoutChanged() {
    widthExtent.stale = true;
    heightExtent.stale = true;
    GuiContainer::OnLayoutChanged();
}

// Arranging hands the children a new scale and new bounds, so the sizes kept from before are
// dropped afterwards. An orientation that is neither of the two moves no child but still drops
// them.
void GuiStackPanel::ArrangeChildren() {
    if (Orientation() == GuiOrientation::Vertical || Orientation() == GuiOrientation::Horizontal) {
        ArrangeAlong(Orientation());
    }
    widthExtent.stale = true;
    heightExtent.stale = true;
}

// One body serves rows and columns. `area` is the part of the client not yet used: each child is
// cut from its front, then aligned across it. In a column of height 100 at scale 1, a child 30
// high with margins of 5 stands at 5, and the next child starts from an area at 40 that is 60
// high.
void GuiStackPanel::ArrangeAlong(GuiOrientation axis) {
    // A rectangle's position and length along the stack, and across it.
    const bool horizontal = axis == GuiOrientation::Horizontal;
    // Pointers to members pick x and width or y and height once, so the arithmetic below needs no
    // test of the orientation.
    float Rect::* const at = horizontal ? &Rect::x : &Rect::y;
    float Rect::* const length = horizontal ? &Rect::width : &Rect::height;
    float Rect::* const crossAt = horizontal ? &Rect::y : &Rect::x;
    float Rect::* const crossLength = horizontal ? &Rect::height : &Rect::width;
    const float s = Scale();
    // Across the stack the two orientations differ in two ways: only a row scales the margin of a child aligned to
    // its start (the top), and only a row pulls a child that overhangs its far edge back inside.
    const float startMarginScale = horizontal ? s : 1.0f;
    const bool keepInside = horizontal;
    Rect area = GetClientRect();
    Children().ForEach([&](GuiControl& c) {
        const GuiEdges m = c.Margin();
        const float lead = horizontal ? m.Left : m.Top;
        const float trail = horizontal ? m.Right : m.Bottom;
        const float crossLead = horizontal ? m.Top : m.Left;
        const float crossTrail = horizontal ? m.Bottom : m.Right;
        c.SetScale(s);
        Rect slot = area;
        // The far end is taken before the area's start moves, as the length left is worked out
        // from it.
        const float end = area.*at + area.*length;
        slot.*at = area.*at + lead * s;
        slot.*length = (horizontal ? c.MeasureWidth(area) : c.MeasureHeight(area)) * s;
        area.*at = slot.*at + slot.*length + trail * s;
        // The length left stops at zero when the children overrun the client: with the end at 100
        // and the next start at 120 it is 0, not -20. Later children are still placed, one after
        // another beyond the end.
        area.*length = std::max(end, area.*at) - area.*at;
        // This measurement already sees the area without the child's own piece, since the two
        // lines above have moved it on.
        slot.*crossLength = (horizontal ? c.MeasureHeight(area) : c.MeasureWidth(area)) * s;
        const float from = area.*crossAt;
        const float to = area.*crossAt + area.*crossLength;
        float& start = slot.*crossAt;
        // `start` refers into the slot and this reads the slot on every call, so the checks below
        // see each move and each new length at once.
        const auto slotEnd = [&] { return slot.*crossAt + slot.*crossLength; };
        switch (horizontal ? CrossAlignmentOf(c.VerticalAlignment()) : CrossAlignmentOf(c.HorizontalAlignment())) {
        case CrossAlignment::Start: start = from + crossLead * startMarginScale; break;
        case CrossAlignment::Center:
            // A child broader than the area starts at the near edge instead of overhanging both
            // sides evenly.
            start = std::max(from, from + (area.*crossLength - slot.*crossLength) * 0.5f);
            if (start < from + crossLead) {
                // The middle lies inside the near margin, so the child moves to the margin's end,
                // but no further than the far edge allows. In an area of 100, a child of 90 with a
                // near margin of 20 would centre at 5; it goes to 10, the smaller of 20 and 10.
                start = std::min(from + crossLead, to - slot.*crossLength);
            } else if (slotEnd() > to - crossTrail) {
                // The far margin pushes the child back, though not past its near margin, or past
                // the middle if that comes first. In an area of 100, a child of 80 with a far
                // margin of 15 and no near one moves from 10 to 5.
                start = std::max(to - slot.*crossLength - crossTrail, std::min(start, from + crossLead));
            }
            break;
        case CrossAlignment::End: start = to - slot.*crossLength - crossTrail; break;
        case CrossAlignment::Stretch:
            // The measured breadth is replaced by the area's breadth less both margins.
            slot.*crossLength = area.*crossLength - (crossLead + crossTrail);
            start = from + crossLead;
            // The far end comes out at `to - crossTrail`, so apart from rounding this is reached
            // only with a negative far margin; the child is then moved back by the overhang and
            // keeps its length.
            if (slotEnd() > to) {
                start = to - slot.*crossLength;
            }
            break;
        }
        // This comes after the alignment and overrides it, margins included. A child taller than
        // its row ends up overhanging the top: one of 60 in a row of 50 starts at -10.
        if (keepInside && slotEnd() > to) {
            start = to - slot.*crossLength;
        }
        c.SetBoundsIfChanged(slot);
    });
}

// ---- flow ----

bool GuiFlowPanel::ContainsRect(const Rect& outer, const Rect& inner) {
    // Edges that touch count as inside, so a rectangle contains itself.
    return inner.XMin() >= outer.XMin() && inner.YMin() >= outer.YMin() && inner.XMax() <= outer.XMax() &&
           inner.YMax() <= outer.YMax();
}

void GuiFlowPanel::ArrangeChildren() {
    const Rect client = GetClientRect();
    const float s = Scale();
    float x = client.x;
    float y = client.y;
    // The farthest edge reached by any cell so far, across the direction of flow. It is where the
    // next line begins, so one tall child pushes the whole following row down.
    float lineEnd = IsVertical ? client.x : client.y;
    Children().ForEach([&](GuiControl& c) {
        c.SetScale(s);
        const GuiEdges m = c.Margin();
        const float w = c.MeasureWidth(client);
        const float h = c.MeasureHeight(client);
        Rect cell{x, y, (m.Horizontal() + w) * s, (m.Vertical() + h) * s};
        if (!IsVertical) {
            // With a client 100 wide and cells of 40, the first two stand at 0 and 40; the third
            // would end at 120 and goes to the start of the next row. A first child that is too
            // wide leaves no empty row above it, because `lineEnd` is still the client's top.
            if (cell.XMax() > client.XMax()) {
                cell.x = client.x;
                cell.y = lineEnd;
                // The cursor moves along with the cell, so the children that follow stay on the
                // new row.
                y = lineEnd;
            }
            x = cell.XMax();
            lineEnd = std::max(cell.YMax(), lineEnd);
        } else {
            // The same wrap turned by a quarter: a column that is full sends the cell to the top,
            // beside the widest cell so far.
            if (cell.YMax() > client.YMax()) {
                cell.y = client.y;
                cell.x = lineEnd;
                x = lineEnd;
            }
            y = cell.YMax();
            lineEnd = std::max(cell.XMax(), lineEnd);
        }
        c.SetBoundsIfChanged({cell.x + m.Left, cell.y + m.Top, w, h});
    });
}

void GuiFlowPanel::OnDraw() {
    const Rect own = Bounds();
    Children().ForEach([&](GuiControl& c) {
        // The test is against the panel's whole bounds and not the client rectangle that the
        // children were lined up in. A child that sticks out by any amount is left out entirely,
        // not cut.
        if (ContainsRect(own, c.Bounds())) {
            c.Draw();
        }
    });
}

// ---- uniform grid ----

void GuiUniformGrid::ArrangeChildren() {
    const Rect client = GetClientRect();
    // At least one row and column are assumed, which keeps the divisions below away from zero and
    // gives the clamps a valid range.
    const int rows = std::max(Rows, 1);
    const int columns = std::max(Columns, 1);
    const float cellWidth = client.width / static_cast<float>(columns);
    const float cellHeight = client.height / static_cast<float>(rows);
    const auto cell = [&](int i, int j) {
        // The indices passed in are clamped already, so this holds only when `Rows` or `Columns`
        // is below one. Such a grid has no cells, and its children get an empty rectangle.
        if (i >= Rows || j >= Columns) {
            return Rect{};
        }
        return Rect{client.x + cellWidth * static_cast<float>(j), client.y + cellHeight * static_cast<float>(i),
                    cellWidth, cellHeight};
    };
    Children().ForEach([&](GuiControl& c) {
        // A child addressed outside the grid lands in the nearest cell: row 7 of a grid with three
        // rows is row 2.
        const int r = std::clamp(c.Row(), 0, rows - 1);
        const int k = std::clamp(c.Column(), 0, columns - 1);
        Rect slot = cell(r, k);
        if (c.RowSpan() >= 2) {
            // The span is cut at the last row and the height taken from edge to edge. In three
            // rows, a child in row 1 that spans 5 covers rows 1 and 2.
            const Rect last = cell(std::min(r + c.RowSpan() - 1, rows - 1), k);
            slot.height = last.YMax() - slot.y;
        }
        if (c.ColumnSpan() >= 2) {
            const Rect last = cell(r, std::min(k + c.ColumnSpan() - 1, columns - 1));
            slot.width = last.XMax() - slot.x;
        }
        GuiControl::Place(c, slot);
    });
}

// ---- dock ----

void GuiDockPanel::ArrangeChildren() {
    // What the children so far have left over. Each docked child cuts its cell from one side, so
    // the order of the children decides who gets the corners.
    Rect remaining = GetClientRect();
    const float s = Scale();
    const int count = Children().Count();
    int index = 0;
    Children().ForEach([&](GuiControl& c) {
        // The index advances before the early return below, so it counts every child visited.
        const bool last = index++ == count - 1;
        // Once either dimension is used up, the children that remain get this empty rectangle and
        // are not measured.
        if (remaining.width == 0 || remaining.height == 0) {
            c.SetBoundsIfChanged(remaining);
            return;
        }
        c.SetScale(s);
        const GuiEdges m = c.Margin();
        Rect cell = remaining;
        // The filling child takes the whole rest, whatever its `Dock` and its own size are.
        if (!(last && LastChildFill)) {
            const float w = (c.MeasureWidth(remaining) + m.Horizontal()) * s;
            const float h = (c.MeasureHeight(remaining) + m.Vertical()) * s;
            switch (c.Dock()) {
            case 0: // left
                // A child wider than the rest is cut to it. From a rest of 0 to 100, a width of 30
                // gives the cell 0 to 30 and leaves 30 to 100.
                cell.width = std::min(w, remaining.width);
                remaining.width -= cell.width;
                remaining.x = cell.XMax();
                break;
            case 1: // top
                cell.height = std::min(h, remaining.height);
                remaining.height -= cell.height;
                remaining.y = cell.YMax();
                break;
            case 2: { // right
                // The cell is measured back from the right edge but never starts before the rest
                // does. With a rest from 30 to 100 and a width of 90, the left edge is 30 rather
                // than 10, and nothing is left for later children.
                const float left = std::max(remaining.XMax() - w, remaining.x);
                cell.x = left;
                cell.width = remaining.XMax() - left;
                remaining.width = left - remaining.x;
                break;
            }
            case 3: { // bottom
                const float top = std::max(remaining.YMax() - h, remaining.y);
                cell.y = top;
                cell.height = remaining.YMax() - top;
                remaining.height = top - remaining.y;
                break;
            }
            // Any other value gives the child the whole rest and takes nothing from it, so the
            // next child is laid over the same area.
            default: break;
            }
        }
        c.SetBoundsIfChanged(
            {cell.x + m.Left, cell.y + m.Top, cell.width - m.Horizontal(), cell.height - m.Vertical()});
    });
}

// ---- grid ----

void GuiGridDefinition::SetLength(const GuiLength& value) {
    // Setting an equal length raises nothing and so costs no new layout. `MinSize` and `MaxSize`
    // are plain fields: changing them raises nothing either, and they count from the next
    // arrangement on.
    if (!(value == length)) {
        length = value;
        Changed.Raise(*this);
    }
}

// Looks for the very same object; another definition with equal values is not contained.
bool GuiGridDefinitionCollection::Contains(const GuiGridDefinition& definition) const {
    return std::any_of(items.begin(), items.end(),
                       [&](const DefinitionPtr& item) { return item.get() == &definition; });
}

void GuiGridDefinitionCollection::Add(DefinitionPtr definition) {
    // A null or a definition already present is ignored without raising `Changed`. A second entry
    // for the same object would subscribe to it twice and report each of its changes twice.
    if (!definition || Contains(*definition)) {
        return;
    }
    // `subscriptions` runs parallel to `items`: the same index holds a definition and the handler
    // added to it, so the two must grow and shrink together. The handler keeps `this`, so the
    // collection has to stay at its address while it holds definitions.
    subscriptions.push_back(definition->Changed.Add([this](GuiGridDefinition&) { Changed.Raise(*this); }));
    items.push_back(std::move(definition));
    Changed.Raise(*this);
}

GuiGridDefinition& GuiGridDefinitionCollection::Add(GuiLengthUnit unit, float value) {
    auto definition = std::make_shared<GuiGridDefinition>();
    // The length is set while nobody listens yet, so the grid hears of one change, the adding, and
    // not of two. The reference returned is kept alive by the collection's shared pointer, so it
    // should not be used after the definition is removed unless someone else holds it too.
    definition->SetLength(GuiLength(unit, value));
    Add(definition);
    return *definition;
}

bool GuiGridDefinitionCollection::Remove(const GuiGridDefinition& definition) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == &definition) {
            // The handler is taken off while the entry still holds the definition. Erasing may
            // destroy the object, and with it what the argument refers to, so `definition` is not
            // read after that.
            items[i]->Changed.Remove(subscriptions[i]);
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            subscriptions.erase(subscriptions.begin() + static_cast<std::ptrdiff_t>(i));
            Changed.Raise(*this);
            return true;
        }
    }
    return false;
}

// Definitions may be shared and outlive the collection's hold on them, so each one drops its
// handler first. `Changed` is raised even when there was nothing to clear.
void GuiGridDefinitionCollection::Clear() {
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->Changed.Remove(subscriptions[i]);
    }
    items.clear();
    subscriptions.clear();
    Changed.Raise(*this);
}

GuiGridPanel::GuiGridPanel() {
    // A change of one definition travels through its collection to here and becomes a new layout
    // of the grid.
    columns.Changed.Add([this](GuiGridDefinitionCollection&) { OnLayoutChanged(); });
    rows.Changed.Add([this](GuiGridDefinitionCollection&) { OnLayoutChanged(); });
}

std::vector<Rect> GuiGridPanel::SizeRows() {
    return Size(rows, true);
}

std::vector<Rect> GuiGridPanel::SizeColumns() {
    return Size(columns, false);
}

// The definitions before `index` must already have their lengths in `rects`. Proportional ones
// stand at zero at that point, so a child spanning a proportional row and then an auto row asks
// the auto row for its whole need.
float GuiGridPanel::AutoLength(int index, const std::vector<Rect>& rects, bool vertical, const Rect& client, float s) {
    float size = 0;
    for (int k = 0; k < Children().Count(); ++k) {
        GuiControl& child = Children()[k];
        const int at = vertical ? child.Row() : child.Column();
        const int span = vertical ? child.RowSpan() : child.ColumnSpan();
        const GuiEdges m = child.Margin();
        const float need = ((vertical ? child.MeasureHeight(client) : child.MeasureWidth(client)) +
                            (vertical ? m.Vertical() : m.Horizontal())) *
                           s;
        // Children are matched by the row or column they name, before any clamping, and a span of
        // zero counts as one.
        if (at == index && span <= 1) {
            size = std::max(size, need);
        } else if (span >= 2 && at + span - 1 == index) {
            float spanned = 0;
            for (int j = at; j < index; ++j) {
                const Rect& before = rects[static_cast<std::size_t>(j)];
                spanned += vertical ? before.height : before.width;
            }
            size = std::max(size, need - spanned);
        }
    }
    return size;
}

// Works in two passes: fixed and auto lengths first, in order, then the proportional ones from
// what is left. Only after that are the final starts known. The result has at least one rectangle,
// so ArrangeChildren can clamp to the last index.
std::vector<Rect> GuiGridPanel::Size(GuiGridDefinitionCollection& definitions, bool vertical) {
    const Rect client = GetClientRect();
    const float s = Scale();
    const int n = definitions.Count();
    std::vector<Rect> rects(static_cast<std::size_t>(std::max(1, n)));
    // Without definitions the whole client is the only row or column.
    if (n == 0) {
        rects[0] = client;
        return rects;
    }
    // Along the axis: start and length of a rectangle, and of the client.
    const auto start = [&](Rect& r) -> float& { return vertical ? r.y : r.x; };
    const auto length = [&](Rect& r) -> float& { return vertical ? r.height : r.width; };
    const float clientStart = vertical ? client.y : client.x;
    const float clientLength = vertical ? client.height : client.width;
    const float clientEnd = clientStart + clientLength;
    // The maximum counts only when it is greater than the minimum. With a minimum of 50 and a
    // maximum of 20, a size of 80 stays 80, and one of 30 becomes 50.
    const auto bound = [](GuiGridDefinition& d, float size) {
        if (size < d.MinSize) {
            return d.MinSize;
        }
        if (d.MaxSize > d.MinSize && size > d.MaxSize) {
            return d.MaxSize;
        }
        return size;
    };
    float fixedTotal = 0;
    float starTotal = 0;
    for (int i = 0; i < n; ++i) {
        Rect& r = rects[static_cast<std::size_t>(i)];
        // These starts are provisional, as proportional entries still have no length; they serve
        // to cut lengths at the client's end.
        start(r) = i == 0
                       ? clientStart
                       : start(rects[static_cast<std::size_t>(i - 1)]) + length(rects[static_cast<std::size_t>(i - 1)]);
        GuiGridDefinition& d = definitions[i];
        switch (d.Length().Unit()) {
        // A fixed length is scaled but not held to the minimum and maximum.
        case GuiLengthUnit::Fixed: length(r) = d.Length().GetValue() * s; break;
        case GuiLengthUnit::Auto: length(r) = bound(d, AutoLength(i, rects, vertical, client, s)); break;
        case GuiLengthUnit::Proportional:
            // A weight below one counts as one in the total, so weights of zero still leave
            // something to divide by.
            starTotal += std::max(d.Length().GetValue(), 1.0f);
            length(r) = 0;
            break;
        }
        // Whatever runs past the client is cut: in a client of 100, fixed lengths of 70 and 50
        // become 70 and 30.
        if (start(r) + length(r) > clientEnd) {
            length(r) = clientEnd - start(r);
        }
        fixedTotal += length(r);
    }
    // With 100 in all, 40 of it taken, and weights of 1 and 2, a share is 20 and the two get 20
    // and 40. What a limit adds or takes is not spread over the others, so the sum can differ from
    // the client. With nothing left over, proportional entries stay at zero, even those with a
    // minimum.
    if (starTotal > 0 && clientLength - fixedTotal > 0) {
        const float share = (clientLength - fixedTotal) / starTotal;
        for (int i = 0; i < n; ++i) {
            GuiGridDefinition& d = definitions[i];
            if (d.Length().IsProportional()) {
                length(rects[static_cast<std::size_t>(i)]) = bound(d, share * d.Length().GetValue());
            }
        }
    }
    float at = clientStart;
    for (int i = 0; i < n; ++i) {
        Rect& r = rects[static_cast<std::size_t>(i)];
        start(r) = at;
        at += length(r);
        // Across the axis the rectangle covers the client.
        if (vertical) {
            r.x = client.x;
            r.width = client.width;
        } else {
            r.y = client.y;
            r.height = client.height;
        }
        // The size is recorded with the scale in it; whoever compares it with `MinSize` or a fixed
        // length has to divide by the scale first, as the splitter does.
        definitions[i].ActualSize = length(r);
    }
    return rects;
}

void GuiGridPanel::ArrangeChildren() {
    const std::vector<Rect> rowRects = SizeRows();
    const std::vector<Rect> columnRects = SizeColumns();
    const int rowCount = static_cast<int>(rowRects.size());
    const int columnCount = static_cast<int>(columnRects.size());
    const auto cell = [&](int r, int c) {
        const Rect& row = rowRects[static_cast<std::size_t>(r)];
        const Rect& column = columnRects[static_cast<std::size_t>(c)];
        return Rect{column.x, row.y, column.width, row.height};
    };
    Children().ForEach([&](GuiControl& child) {
        child.SetScale(Scale());
        // Both vectors have one entry at least, so the range is valid and a child that names a
        // missing row stands in the last one.
        const int r = std::clamp(child.Row(), 0, rowCount - 1);
        const int c = std::clamp(child.Column(), 0, columnCount - 1);
        Rect slot = cell(r, c);
        if (child.RowSpan() > 1) {
            // The span ends at the last row at most, and the height runs from the top of the first
            // cell to the bottom of the last.
            const int last = std::clamp(r + child.RowSpan() - 1, 0, rowCount - 1);
            slot.height = cell(last, c).YMax() - slot.y;
        }
        if (child.ColumnSpan() > 1) {
            const int last = std::clamp(c + child.ColumnSpan() - 1, 0, columnCount - 1);
            slot.width = cell(r, last).XMax() - slot.x;
        }
        GuiControl::Place(child, slot);
    });
}

// ---- free placement ----

void GuiCanvas::ArrangeChildren() {
    Rect client = GetClientRect();
    // Padding or a small panel may leave less than nothing; the children are then measured against
    // an empty area instead of a negative one.
    client.width = std::max(client.width, 0.0f);
    client.height = std::max(client.height, 0.0f);
    const float s = Scale();
    Children().ForEach([&](GuiControl& child) {
        child.SetScale(s);
        const GuiEdges m = child.Margin();
        // Position and margin are both scaled before the client's corner is added: X of 10 with a
        // left margin of 5 at scale 2 puts the child 30 to the right of the corner.
        child.SetBoundsIfChanged({client.x + (child.X() + m.Left) * s, client.y + (child.Y() + m.Top) * s,
                                  child.MeasureWidth(client) * s, child.MeasureHeight(client) * s});
    });
}

void GuiClipGroup::ArrangeChildren() {
    // Inside the group the corner of its client area is the origin.
    const GuiEdges p = Padding();
    const float s = Scale();
    // Only the size is taken from the bounds, never the position, as BeginGroup moves the origin.
    // A group at 200, 100 with padding of 4 places its children from 4, 4; adding its position
    // here would shift them twice.
    const Rect client{p.Left, p.Top, std::max(0.0f, Bounds().width - p.Horizontal()),
                      std::max(0.0f, Bounds().height - p.Vertical())};
    Children().ForEach([&](GuiControl& child) {
        child.SetScale(s);
        const GuiEdges m = child.Margin();
        child.SetBoundsIfChanged({client.x + (child.X() + m.Left) * s, client.y + (child.Y() + m.Top) * s,
                                  child.MeasureWidth(client) * s, child.MeasureHeight(client) * s});
    });
}

void GuiClipGroup::OnDraw() {
    const Rect b = Bounds();
    // From here to EndGroup coordinates count from the group's corner and drawing is cut at its
    // edges. The two calls must stay paired, and for the same reason the box is drawn at 0, 0.
    Gui::BeginGroup(b);
    // A group without content, and whose style has neither a visible background nor a visible
    // border, draws no box.
    if (Content || (Style && (Style->normal.background.a > 0 || Style->normal.border.a > 0))) {
        Gui::Box({0, 0, b.width, b.height}, Content.value_or(GuiContent()), Style);
    }
    Children().ForEach([&](GuiControl& child) { child.Draw(); });
    Gui::EndGroup();
}

// ---- scroll view ----

GuiScrollView::GuiScrollView() {
    const GuiEdges given = Padding();
    scrollbarSize = 16;
    SetPadding(given);
    // The net effect is the default padding plus 16 on the right in the base class, which
    // Padding() reports as the default again.
    SetPadding(GuiEdges());
}

// The base class stores the padding with the bar's width added on the right. Given 4 and a bar of
// 16, it holds 20; callers read 4, while layout reads 20 and keeps the children clear of the bar.
// Writing back a value read during layout would add the bar twice.
GuiEdges GuiScrollView::Padding() const {
    GuiEdges stored = GuiContainer::Padding();
    if (!inLayout) {
        stored.Right -= scrollbarSize;
    }
    return stored;
}

void GuiScrollView::SetPadding(const GuiEdges& value) {
    GuiEdges stored = value;
    stored.Right += scrollbarSize;
    GuiContainer::SetPadding(stored);
}

bool GuiScrollView::SetScrollPosition(Vector2 value) {
    if (value != scrollPosition) {
        scrollPosition = value;
        return true;
    }
    return false;
}

void GuiScrollView::SetScrollbarSize(float value) {
    // The padding is read while the old width still applies. With 20 stored and the bar going from
    // 16 to 10, it reads 4 and stores 14; read after the change it would come out as 10.
    const GuiEdges given = Padding();
    scrollbarSize = value;
    SetPadding(given);
}

void GuiScrollView::ArrangeChildren() {
    const Rect client = GetClientRect();
    Children().ForEach([&](GuiControl& child) {
        child.SetScale(Scale());
        const GuiEdges m = child.Margin();
        // The scroll position is left out here, since the engine's scroll view shifts the children
        // as they are drawn.
        child.SetBoundsIfChanged({client.x + child.X() + m.Left, client.y + child.Y() + m.Top,
                                  child.MeasureWidth(client), child.MeasureHeight(client)});
    });
}

void GuiScrollView::OnDraw() {
    // The flag is set for the layout alone, so that Padding() includes the bar's room just then.
    inLayout = true;
    UpdateLayout();
    inLayout = false;
    // Read after the flag is cleared, so the bar's own strip belongs to the rectangle given to the
    // engine.
    const Rect position = GetClientRect();
    const Rect& content = ContentExtent();
    viewRect = content;
    // The view fills at least the space beside the bar: in 200 with a bar of 16, content 150 wide
    // gives 184, and content 300 wide gives 300.
    viewRect.width = std::max(position.width - scrollbarSize, content.width);
    viewRect.height = std::max(position.height, content.height);
    // Custom bar styles count only as a pair; one alone is ignored and both are passed as null.
    const bool styled = HorizontalScrollbarStyle && VerticalScrollbarStyle;
    // The engine returns the position after the user's input, which is kept for the next draw. The
    // children must be drawn before EndScrollView closes the area.
    SetScrollPosition(Gui::BeginScrollView(position, scrollPosition, viewRect, AlwaysShowHorizontal, AlwaysShowVertical,
                                           styled ? HorizontalScrollbarStyle : nullptr,
                                           styled ? VerticalScrollbarStyle : nullptr));
    GuiContainer::OnDraw();
    Gui::EndScrollView(HandleScrollWheel);
}

} // namespace sitework
