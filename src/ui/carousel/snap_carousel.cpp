// Turns a scroll rect into a recycling list of any length: only the cells that meet the viewport exist, cells that
// scroll out wait in a hidden bin for other items, and spacers stand in for the rest.
#include "ui/carousel/snap_carousel.h"

#include "engine_api/canvas/layout_element.h"
#include "engine_api/canvas/linear_layout_group.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/widgets/scroll_rect.h"
#include "engine_api/canvas/widgets/scrollbar.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "ui/canvas/interface_root.h"
#include "ui/carousel/carousel_cell.h"
#include "ui/carousel/carousel_data_source.h"
#include "ui/carousel/easing.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {
// Keeps a scroll position in canvas units and maps it to cells through two running tables:
// cellSizes, where each size after the first includes the spacing before it, and cellEnds, their
// running sum. Init builds the content object, spacers and bin and has to come before the rest.
// ReloadData fills the tables through Rebuild; scroll events and tweens then move the position,
// and UpdateActiveRange decides whether UpdateVisibleCells must recycle and place cells. A looping
// list repeats its sizes and jumps by one whole copy near either end.
constexpr int kInterfaceLayer = 5;
}

// Replaces whatever content the scroll rect had with a container of its own. The scroll axis,
// spacing and padding have to be set before this call, since the layout group and the anchors are
// chosen from them here.
void SnapCarousel::Init() {
    ManagedBehaviour::Init();
    scrollRect = GetComponent<ScrollRect>();
    viewport = GetComponent<RectTransform>();
    if (const Ref<RectTransform> old = scrollRect->Content()) {
        DestroyImmediate(Ref<Object>(&old->GetGameObject()));
    }
    GameObject& content = GameObject::Create<RectTransform>("Carousel Content", &*viewport);
    content.SetLayer(kInterfaceLayer);
    container = &RectTransform::Of(content);
    HorizontalOrVerticalLayoutGroup& group =
        Vertical() ? static_cast<HorizontalOrVerticalLayoutGroup&>(content.AddComponent<VerticalLayoutGroup>())
                   : content.AddComponent<HorizontalLayoutGroup>();
    // Along the scroll axis both anchors coincide, so the size delta that Rebuild writes is the
    // content's length itself; across it the anchors stretch the content over the viewport.
    if (Vertical()) {
        container->SetAnchorMin({0.0f, 1.0f});
        container->SetAnchorMax({1.0f, 1.0f});
        container->SetPivot({0.5f, 1.0f});
    } else {
        container->SetAnchorMin({0.0f, 0.0f});
        container->SetAnchorMax({0.0f, 1.0f});
        // Pinned at its start, as a vertical one at its top: a list shorter than the view, which the scroll rect
        // leaves where it is, then starts at the view's edge rather than half its length before it.
        container->SetPivot({0.0f, 0.5f});
    }
    container->SetOffsetMin({});
    container->SetOffsetMax({});
    scrollRect->SetContent(container);
    scrollbar = Vertical() ? scrollRect->VerticalScrollbar() : scrollRect->HorizontalScrollbar();
    group.SetSpacing(spacing);
    group.SetPadding(padding);
    group.SetChildAlignment(TextAnchor::Center);
    // Forced expansion would hand spare room to the children, and cells would no longer lie where
    // cellEnds says they do.
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    scrollRect->SetHorizontal(!Vertical());
    scrollRect->SetVertical(Vertical());
    // The order of creation matters: the leading spacer is child 0 and the trailing one the last
    // child, and PlaceCell inserts cells between them by sibling index.
    leadingSpacer = &GameObject::Create<RectTransform>("Leading Spacer", &*container).AddComponent<LayoutElement>();
    trailingSpacer = &GameObject::Create<RectTransform>("Trailing Spacer", &*container).AddComponent<LayoutElement>();
    // The bin hangs on the carousel and not on the container, so the layout group does not count
    // the cells in it; being inactive, it hides them without touching their own active flags.
    GameObject& bin = GameObject::Create<RectTransform>("Recycled Cells", &GetTransform());
    recycleBin = &RectTransform::Of(bin);
    bin.SetActive(false);
    // Remembered here so that the first OnManagedUpdate does not take the initial sizes and modes
    // for changes.
    lastViewportSize = ViewportSize();
    lastPageSize = PageSize();
    lastLoop = loop;
    lastScrollbarMode = scrollbarMode;
}

// Zero without a parent rect, so that the comparison in OnManagedUpdate then sees no change.
Vector2 SnapCarousel::PageSize() const {
    const Ref<RectTransform> page = viewport->ParentRect();
    return page ? page->Size() : Vector2();
}

// The flag keeps the scroll handler from being added twice when this is called with the same value
// again. Turning off recycles the cells, which tells each one that it is no longer active; turning
// on places none by itself, so they return with the next reload or scroll.
void SnapCarousel::SetListening(bool on) {
    if (on) {
        if (!listening) {
            scrollRect->onValueChanged.Add({this, &SnapCarousel::OnScrollRectChanged});
        }
        listening = true;
        SubscribeUpdate(InterfaceRoot::UpdateChannel());
        SubscribeLateUpdate(InterfaceRoot::LateUpdateChannel());
    } else {
        if (listening) {
            scrollRect->onValueChanged.Remove({this, &SnapCarousel::OnScrollRectChanged});
        }
        listening = false;
        UnsubscribeUpdate();
        UnsubscribeLateUpdate();
        RecycleAll();
    }
}

void SnapCarousel::OnDestroy() {
    UnsubscribeAll();
}

// The reload waits for the next OnManagedUpdate. An explicit ReloadData before that clears the
// flag, so the list is not built twice.
void SnapCarousel::SetDataSource(Ref<ICarouselDataSource> source) {
    dataSource = source;
    reloadPending = true;
}

int SnapCarousel::CellCount() {
    return dataSource ? dataSource->GetCount(*this) : 0;
}

// Takes 0 as the start and 1 as the end on both axes; the scroll rect counts a vertical position
// from the bottom, so 0.25 is written as 0.75. Cells are recycled before the rebuild because
// UpdateVisibleCells would otherwise keep those still in range with their old item.
void SnapCarousel::ReloadData(float normalizedPosition) {
    reloadPending = false;
    lastPageSize = PageSize();
    RecycleAll();
    if (dataSource) {
        Rebuild(false);
    }
    if (Vertical()) {
        scrollRect->SetVerticalNormalizedPosition(1.0f - normalizedPosition);
    } else {
        scrollRect->SetHorizontalNormalizedPosition(normalizedPosition);
    }
}

void SnapCarousel::RefreshActiveCells() {
    for (const Ref<CarouselCell>& cell : activeCells) {
        cell->Refresh();
    }
}

void SnapCarousel::NotifyScrolling(bool scrolling) {
    for (const Ref<CarouselCell>& cell : activeCells) {
        cell->OnScrollingChanged(scrolling);
    }
}

// Prefers a recycled cell with the prefab's pool key and clones the prefab when there is none. The
// cell returned is in neither list and a recycled one still sits under the bin; PlaceCell
// registers and moves it once the data source has filled it.
Ref<CarouselCell> SnapCarousel::GetCell(const CarouselCell& prefab) {
    const auto found =
        std::find_if(recycledCells.begin(), recycledCells.end(),
                     [&prefab](const Ref<CarouselCell>& cell) { return cell && cell->poolKey == prefab.poolKey; });
    if (found != recycledCells.end()) {
        const Ref<CarouselCell> cell = *found;
        recycledCells.erase(found);
        return cell;
    }
    const Ref<CarouselCell> cell =
        Instantiate(Ref<CarouselCell>(const_cast<CarouselCell*>(&prefab)), Ref<Transform>(&*container));
    cell->carousel = this;
    cell->GetGameObject().SetActive(true);
    return cell;
}

// Destroys the cells instead of recycling them, so neither the recycling nor the visibility event
// is raised.
void SnapCarousel::ClearActive() {
    for (const Ref<CarouselCell>& cell : activeCells) {
        if (cell) {
            DestroyImmediate(Ref<Object>(&cell->GetGameObject()));
        }
    }
    activeCells.clear();
}

void SnapCarousel::ClearRecycled() {
    for (const Ref<CarouselCell>& cell : recycledCells) {
        if (cell) {
            DestroyImmediate(Ref<Object>(&cell->GetGameObject()));
        }
    }
    recycledCells.clear();
}

void SnapCarousel::ClearAll() {
    ClearActive();
    ClearRecycled();
}

float SnapCarousel::ViewportSize() const {
    const Vector2 size = viewport->Size();
    return Vertical() ? size.y : size.x;
}

// The distance the content can travel: 2000 units of content in a viewport of 500 leave 1500. Zero
// or less means that the content fits.
float SnapCarousel::ScrollLength() const {
    const Vector2 size = container->Size();
    return (Vertical() ? size.y : size.x) - ViewportSize();
}

float SnapCarousel::LeadingPadding() const {
    return static_cast<float>(Vertical() ? padding.top : padding.left);
}

// Measured to the start of the last cell and not to ScrollLength, so it can lie beyond the latter
// when that cell is shorter than the viewport.
float SnapCarousel::MaxScrollPosition() const {
    return std::max(0.0f, GetPositionOfCell(static_cast<int>(cellSizes.size()) - 1, CellEdge::Start));
}

// The distance between equal points of neighbouring copies, spacing included. With three items of
// 100, a spacing of 10 and a viewport of 300, it is 650 - 320 = 330. Zero means that there is
// nothing to wrap.
float SnapCarousel::CopyLength() const {
    if (!loop || cellEnds.empty() || loopStartIndex <= 0) {
        return 0.0f;
    }
    return cellEnds[static_cast<std::size_t>(loopEndIndex)] - cellEnds[static_cast<std::size_t>(loopStartIndex - 1)];
}

// Recomputes sizes, ends, content length and wrap limits. With keepPosition the old scroll
// position is set again, clamped to the new range; otherwise the list goes to its start, which for
// a loop is the middle copy. Active cells still in range are not fetched again.
void SnapCarousel::Rebuild(bool keepPosition) {
    const float remembered = scrollPosition;
    cellSizes.clear();
    const int count = CellCount();
    float total = 0.0f;
    for (int i = 0; i < count; ++i) {
        // Counting the spacing into every size but the first makes the ends plain sums: three
        // items of 100 with a spacing of 10 give sizes 100, 110, 110 and ends 100, 210, 320.
        const float size = dataSource->GetItemSize(*this, i) + (i > 0 ? spacing : 0.0f);
        cellSizes.push_back(size);
        total += size;
    }
    const auto repeat = [this](std::size_t times) {
        const std::size_t n = cellSizes.size();
        for (std::size_t k = 0; k < times; ++k) {
            for (std::size_t i = 0; i < n; ++i) {
                // The first item of a copy follows another cell, so unlike the original it needs
                // the spacing in front of it.
                cellSizes.push_back(cellSizes[i] + (i == 0 ? spacing : 0.0f));
            }
        }
    };
    // Without items, or items of no size, there is nothing to repeat.
    if (loop && !cellSizes.empty() && total > 0.0f) {
        // One copy has to fill the viewport, or a jump would show its edge. A total of 320 in a
        // viewport of 500 is extended by ceil(500 / 320) = 2 repeats, so three items become nine
        // entries per copy.
        if (total < ViewportSize()) {
            repeat(static_cast<std::size_t>(std::ceil(ViewportSize() / total)));
        }
        // The entries so far form the first copy and the next two follow it; the indices mark the
        // middle one. With three entries per copy it spans cells 3 to 5 of 9.
        loopStartIndex = static_cast<int>(cellSizes.size());
        loopEndIndex = 2 * loopStartIndex - 1;
        repeat(2);
    }
    cellEnds.resize(cellSizes.size());
    float end = 0.0f;
    for (std::size_t i = 0; i < cellSizes.size(); ++i) {
        end += cellSizes[i];
        cellEnds[i] = end;
    }
    Vector2 size = container->SizeDelta();
    const float length = (cellEnds.empty() ? 0.0f : cellEnds.back()) +
                         static_cast<float>(Vertical() ? padding.Vertical() : padding.Horizontal());
    (Vertical() ? size.y : size.x) = length;
    container->SetSizeDelta(size);
    if (loop && loopStartIndex > 0 && !cellEnds.empty()) {
        // With items of 100, a spacing of 10, a viewport of 300 and no padding, the middle copy
        // starts at 335 and ends at 355, which puts the wrap limits at 35 and 655.
        loopStartPosition = GetPositionOfCell(loopStartIndex, CellEdge::Start) + spacing * 0.5f;
        loopEndPosition = GetPositionOfCell(loopEndIndex, CellEdge::End) - ViewportSize() + spacing * 0.5f;
        wrapLowLimit = loopStartPosition - ViewportSize();
        wrapHighLimit = loopEndPosition + ViewportSize();
    }
    UpdateVisibleCells();
    float position = remembered;
    if (!keepPosition) {
        position = loop ? loopStartPosition : 0.0f;
    }
    // A clamped value is at least 0, so it cannot equal -1 and SetScrollPosition does not return
    // early. The content's length may have changed, and the same position then needs a new
    // normalized value.
    scrollPosition = -1.0f; // written afresh whatever it was
    SetScrollPosition(position);
    ApplyScrollbarMode();
}

// A cell starts one spacing after the end of the previous one: with ends 100, 210, 320, a spacing
// of 10 and a padding of 20, cell 1 runs from 130 to 230. Starts at or below index 0 give the
// padding alone, and an index past the last cell gives the end of the last but one.
float SnapCarousel::GetPositionOfCell(int cellIndex, CellEdge edge) const {
    if (cellEnds.empty()) {
        return 0.0f;
    }
    float position = 0.0f;
    if (edge == CellEdge::Start && cellIndex <= 0) {
        position = 0.0f;
    } else if (cellIndex >= static_cast<int>(cellEnds.size())) {
        position = cellEnds.size() >= 2 ? cellEnds[cellEnds.size() - 2] : cellEnds.back();
    } else if (edge == CellEdge::End) {
        position = cellEnds[static_cast<std::size_t>(std::max(cellIndex, 0))];
    } else {
        position = cellEnds[static_cast<std::size_t>(cellIndex - 1)] + spacing;
    }
    return position + LeadingPadding();
}

// In a loop this is the second run of the items, so item 1 of 3 is looked up as cell 4.
float SnapCarousel::GetPositionOfItem(int dataIndex, CellEdge edge) {
    return GetPositionOfCell(loop ? dataIndex + CellCount() : dataIndex, edge);
}

// Binary search for the first cell that ends at or after the position. Spacing belongs to the cell
// behind it: with ends 100, 210, 320 and no padding, 105 finds cell 1. A position past the end
// gives the last cell, and an empty table gives 0, so callers test for emptiness themselves.
int SnapCarousel::GetCellAt(float position) const {
    int lo = 0;
    int hi = static_cast<int>(cellEnds.size()) - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (position <= cellEnds[static_cast<std::size_t>(mid)] + LeadingPadding()) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return std::max(lo, 0);
}

// Moves the list from code: 300 of a scroll length of 1500 is written as 0.2, or as 0.8 on a
// vertical list. Cells are not touched here; the pending flag leaves them to UpdateActiveRange.
void SnapCarousel::SetScrollPosition(float value) {
    value = std::clamp(value, 0.0f, MaxScrollPosition());
    if (value == scrollPosition) {
        return;
    }
    scrollPosition = value;
    // Content that fits the viewport does not scroll: it stays at the start.
    const float length = ScrollLength();
    const float normalized = length > 0.0f ? value / length : 0.0f;
    if (Vertical()) {
        scrollRect->SetVerticalNormalizedPosition(1.0f - normalized);
    } else {
        scrollRect->SetHorizontalNormalizedPosition(normalized);
    }
    refreshPending = true;
}

void SnapCarousel::SetLoop(bool value) {
    if (value == loop) {
        return;
    }
    const float remembered = scrollPosition;
    loop = value;
    Rebuild(false);
    // The looped start lies loopStartPosition units into the content, so the offset is added or
    // taken away to stay at the same item. Switching off relies on the value from the last looped
    // build, which Rebuild leaves alone without a loop.
    SetScrollPosition(loop ? remembered + loopStartPosition : remembered - loopStartPosition);
    ApplyScrollbarMode();
}

void SnapCarousel::SetScrollbarMode(ScrollbarMode mode) {
    scrollbarMode = mode;
    ApplyScrollbarMode();
}

Vector2 SnapCarousel::Velocity() const {
    return scrollRect->Velocity();
}

float SnapCarousel::AxisVelocity() const {
    const Vector2 velocity = scrollRect->Velocity();
    return Vertical() ? velocity.y : velocity.x;
}

void SnapCarousel::SetAxisVelocity(float value) {
    scrollRect->SetVelocity(Vertical() ? Vector2{0.0f, value} : Vector2{value, 0.0f});
}

// Folds the repeated cells back to items: cell 7 of a three-item loop is item 1. Without items the
// cell index is returned as it is.
int SnapCarousel::FirstActiveDataIndex() const {
    const int count = dataSource ? dataSource->GetCount(const_cast<SnapCarousel&>(*this)) : 0;
    return count > 0 ? firstActiveIndex % count : firstActiveIndex;
}

int SnapCarousel::LastActiveDataIndex() const {
    const int count = dataSource ? dataSource->GetCount(const_cast<SnapCarousel&>(*this)) : 0;
    return count > 0 ? lastActiveIndex % count : lastActiveIndex;
}

// The way in for movement that comes from the scroll rect. The position is taken over unclamped,
// so it can leave the range while the content is pulled past an end. Listeners of onScrolled run
// before the cells are brought up to date.
void SnapCarousel::OnScrollRectChanged(Vector2 normalized) {
    scrollPosition = (Vertical() ? 1.0f - normalized.y : normalized.x) * ScrollLength();
    refreshPending = true;
    onScrolled(*this, normalized);
    if (snapEnabled && !snapRunning && std::abs(AxisVelocity()) <= snapSpeedThreshold) {
        Snap();
    }
    UpdateActiveRange();
}

// The order counts: a pending reload comes first, so that a listener told of a new page size finds
// a built list, and layout changes are settled before the scrolling state is reported.
void SnapCarousel::OnManagedUpdate() {
    if (reloadPending) {
        ReloadData(0.0f);
    }
    if (const Vector2 page = PageSize(); page != lastPageSize) {
        lastPageSize = page;
        onPageResized(*this);
    }
    // The number of repeats and the wrap limits depend on the viewport, so a looping list is
    // rebuilt when that changes. The second test catches a loop field that was set directly.
    if ((loop && lastViewportSize != ViewportSize()) || loop != lastLoop) {
        Rebuild(true);
        lastViewportSize = ViewportSize();
        lastLoop = loop;
    }
    if (lastScrollbarMode != scrollbarMode) {
        ApplyScrollbarMode();
        lastScrollbarMode = scrollbarMode;
    }
    const float velocity = AxisVelocity();
    // Reports only the change between moving and resting, not every frame of movement.
    if (velocity != 0.0f && !isScrolling) {
        isScrolling = true;
        onScrollingChanged(*this, true);
    } else if (velocity == 0.0f && isScrolling) {
        isScrolling = false;
        onScrollingChanged(*this, false);
    }
    if (!IsSubscribed(kLateUpdateSubscribed)) {
        OnManagedLateUpdate(); // a host without a late channel
    }
}

void SnapCarousel::OnManagedLateUpdate() {
    // Positions set from code, as by a tween, reach the cells here, once however many times the
    // position was set.
    if (refreshPending) {
        UpdateActiveRange();
    }
}

void SnapCarousel::UpdateActiveRange() {
    refreshPending = false;
    // A wrap moves by one whole copy, so that the content under the viewport is the same before and after.
    const float copy = CopyLength();
    if (loop && copy > 0.0f) {
        if (scrollPosition < wrapLowLimit) {
            // The velocity is read before the jump and written back after it, so a fling carries
            // on at its speed. With a copy of 330, a position of 34 below the limit 35 becomes
            // 364.
            const Vector2 velocity = Velocity();
            SetScrollPosition(scrollPosition + copy);
            scrollRect->SetVelocity(velocity);
        } else if (scrollPosition > wrapHighLimit) {
            const Vector2 velocity = Velocity();
            SetScrollPosition(scrollPosition - copy);
            scrollRect->SetVelocity(velocity);
        }
    }
    const int first = GetCellAt(scrollPosition);
    const int last = GetCellAt(scrollPosition + ViewportSize());
    // RecycleAll leaves the range at 0 to 0, which can equal the new one; the test for active
    // cells makes sure that an emptied list is filled again.
    if (first == firstActiveIndex && last == lastActiveIndex && !activeCells.empty()) {
        return;
    }
    UpdateVisibleCells();
}

// Recycles the cells outside the new range, keeps those inside untouched and adds the missing ones
// at either end. It relies on activeCells being in ascending cell order, since it compares against
// the first and last kept index only.
void SnapCarousel::UpdateVisibleCells() {
    if (cellEnds.empty()) {
        RecycleAll();
        return;
    }
    const int first = GetCellAt(scrollPosition);
    const int last = GetCellAt(scrollPosition + ViewportSize());
    std::vector<int> kept;
    // Recycle erases the entry at i and the next one moves into its place, so i advances only past
    // a kept cell.
    for (std::size_t i = 0; i < activeCells.size();) {
        const Ref<CarouselCell> cell = activeCells[i];
        if (cell->cellIndex < first || cell->cellIndex > last) {
            Recycle(cell);
        } else {
            kept.push_back(cell->cellIndex);
            ++i;
        }
    }
    if (kept.empty()) {
        for (int i = first; i <= last; ++i) {
            PlaceCell(i, false);
        }
    } else {
        // Counts down because each cell goes in at the front: with 5 and 6 kept of a range from 3
        // to 6, placing 4 and then 3 gives 3, 4, 5, 6.
        for (int i = last; i >= first; --i) {
            if (i < kept.front()) {
                PlaceCell(i, true);
            }
        }
        for (int i = first; i <= last; ++i) {
            if (i > kept.back()) {
                PlaceCell(i, false);
            }
        }
    }
    // Has to precede UpdateSpacers, which reads both indices.
    firstActiveIndex = first;
    lastActiveIndex = last;
    UpdateSpacers();
}

void SnapCarousel::SetMinSize(LayoutElement& element, float size) const {
    if (Vertical()) {
        element.SetMinHeight(size);
    } else {
        element.SetMinWidth(size);
    }
}

// Fetches the cell from the data source and puts it at one end of the active ones. When the source
// returns no cell, that index stays unfilled.
void SnapCarousel::PlaceCell(int cellIndex, bool atFront) {
    const int count = CellCount();
    if (count <= 0) {
        return;
    }
    const int dataIndex = cellIndex % count;
    const Ref<CarouselCell> cell = dataSource->GetItemCell(*this, dataIndex, cellIndex);
    if (!cell) {
        return;
    }
    cell->cellIndex = cellIndex;
    cell->dataIndex = dataIndex;
    cell->active = true;
    Transform& transform = cell->GetTransform();
    transform.SetParent(Ref<Transform>(&*container), false);
    transform.SetLocalScale(Vector3::One());
    Ref<LayoutElement> element = cell->GetComponent<LayoutElement>();
    if (!element) {
        element = &cell->GetGameObject().AddComponent<LayoutElement>();
    }
    // The layout group adds the spacing itself, so a table size of 110 with a spacing of 10
    // becomes a minimum size of 100.
    SetMinSize(*element, cellSizes[static_cast<std::size_t>(cellIndex)] - (cellIndex > 0 ? spacing : 0.0f));
    if (atFront) {
        activeCells.insert(activeCells.begin(), cell);
        transform.SetSiblingIndex(1);
    } else {
        activeCells.push_back(cell);
        // The cell is already a child and counted: two spacers, two older cells and this one make
        // 5, and index 3 places it just before the trailing spacer.
        transform.SetSiblingIndex(container->ChildCount() - 2);
    }
    // Raised last, so that handlers find the cell parented, indexed and marked active.
    onCellVisibilityChanged(*cell);
}

// The first event finds the cell still active with its indices; the second comes after they are
// reset, so its listeners see an inactive cell.
void SnapCarousel::Recycle(Ref<CarouselCell> cell) { // by value: it may name an entry of the list it leaves
    onCellRecycling(*cell);
    activeCells.erase(std::remove(activeCells.begin(), activeCells.end(), cell), activeCells.end());
    recycledCells.push_back(cell);
    cell->GetTransform().SetParent(Ref<Transform>(&*recycleBin), false);
    cell->dataIndex = 0;
    cell->cellIndex = 0;
    cell->active = false;
    onCellVisibilityChanged(*cell);
}

void SnapCarousel::RecycleAll() {
    while (!activeCells.empty()) {
        Recycle(activeCells.front());
    }
    firstActiveIndex = 0;
    lastActiveIndex = 0;
}

// Gives the spacers the length of the cells that are not there. With ends 100, 210, 320, 430 and
// cell 3 first, the leading one is 430 - 110 = 320, and the group's spacing of 10 then puts the
// cell at 330, where GetPositionOfCell has it. A spacer of no length is switched off so that it
// brings no spacing.
void SnapCarousel::UpdateSpacers() {
    if (cellEnds.empty()) {
        return;
    }
    const auto first = static_cast<std::size_t>(firstActiveIndex);
    const auto last = static_cast<std::size_t>(lastActiveIndex);
    const float leading = cellEnds[first] - cellSizes[first];
    const float trailing = cellEnds.back() - cellEnds[last];
    SetMinSize(*leadingSpacer, leading);
    SetMinSize(*trailingSpacer, trailing);
    leadingSpacer->GetGameObject().SetActive(leading > 0.0f);
    trailingSpacer->GetGameObject().SetActive(trailing > 0.0f);
}

void SnapCarousel::ApplyScrollbarMode() {
    if (!scrollbar || cellEnds.empty()) {
        return;
    }
    // A loop has no end to show, so it is treated like content that fits: the bar appears only in
    // the Always mode.
    const bool fits = cellEnds.back() < ViewportSize() || loop;
    scrollbar->GetGameObject().SetActive(fits ? scrollbarMode == ScrollbarMode::Always
                                              : scrollbarMode != ScrollbarMode::Never);
}

void SnapCarousel::Snap() {
    const int count = CellCount();
    if (count <= 0 || cellEnds.empty()) {
        return;
    }
    // Set before the scroll rect is touched, so that a scroll change raised meanwhile does not
    // start a second snap.
    snapRunning = true;
    SetAxisVelocity(0.0f);
    savedInertia = scrollRect->HasInertia();
    scrollRect->SetInertia(false);
    // The cell under this point is the one snapped to: position 400, a viewport of 300 and a probe
    // of 0.5 look at 550.
    const float probe = scrollPosition + ViewportSize() * Mathf::Clamp01(snapProbe);
    snapCellIndex = GetCellAt(probe);
    snapDataIndex = snapCellIndex % count;
    ScrollToItem(snapDataIndex, snapAnchor, snapCellPivot, snapIncludeSpacing, snapTween, snapDuration,
                 {this, &SnapCarousel::OnSnapFinished});
}

// The flag and the inertia are restored before the event, so a listener finds the scroll rect as
// it was before the snap.
void SnapCarousel::OnSnapFinished() {
    snapRunning = false;
    scrollRect->SetInertia(savedInertia);
    onSnapped(*this, snapCellIndex, snapDataIndex);
}

// Brings the point cellPivot of the item to the point viewportAnchor of the viewport, both as
// shares. An item starting at 220 with size 100, a viewport of 300 and 0.5 for both gives 220 + 50
// - 150 = 120, which centres it. Without items nothing starts and onDone is not called.
void SnapCarousel::ScrollToItem(int dataIndex, float viewportAnchor, float cellPivot, bool includeSpacing,
                                CarouselTween tween, float duration, Action onDone) {
    const int count = CellCount();
    if (count <= 0) {
        return;
    }
    float shift = 0.0f;
    if (cellPivot != 0.0f) {
        float size = dataSource->GetItemSize(*this, dataIndex);
        if (includeSpacing) {
            size += spacing;
            if (dataIndex > 0 && dataIndex < count - 1) {
                size += spacing;
            }
        }
        shift = size * cellPivot;
    }
    shift -= ViewportSize() * viewportAnchor;
    float target = 0.0f;
    if (!loop) {
        target = GetPositionOfItem(dataIndex, CellEdge::Start) + shift;
    } else {
        float best = 0.0f;
        float bestDistance = 0.0f;
        // Looks at the item in the first three runs of the list, cells 1, 4 and 7 for item 1 of 3,
        // and takes the one nearest to the current position.
        for (int k = 0; k < 3; ++k) {
            const float candidate = GetPositionOfCell(dataIndex + k * count, CellEdge::Start) + shift;
            const float distance = std::abs(candidate - scrollPosition);
            // A later copy wins a tie.
            if (k == 0 || distance <= bestDistance) {
                best = candidate;
                bestDistance = distance;
            }
        }
        target = best;
    }
    const float limit = MaxScrollPosition();
    target = std::clamp(target, 0.0f, limit);
    if (includeSpacing) {
        // The widened size begins one spacing before the cell, so the target moves back by that
        // much: for a middle item at 220 with size 120, 220 + 60 - 150 - 10 is again 120.
        target = std::clamp(target - spacing, 0.0f, limit);
    }
    // The running tween is stopped first, or two coroutines would write the position in turn.
    tweenRoutine.Stop();
    tweenRoutine = StartCoroutine(ScrollAnimation(scrollPosition, target, tween, duration, std::move(onDone)));
}

// Each frame is computed from the fixed ends and the elapsed share, which stays below 1; the write
// after the loop supplies the exact target. An Immediate tween or a duration of zero goes straight
// there, and listeners then hear false without a true before it.
Routine SnapCarousel::ScrollAnimation(float from, float to, CarouselTween tween, float duration, Action onDone) {
    if (tween != CarouselTween::Immediate && duration > 0.0f) {
        // Left-over movement would otherwise work against the tween.
        scrollRect->StopMovement();
        isTweening = true;
        onTweeningChanged(*this, true);
        tweenElapsed = 0.0f;
        const float copy = CopyLength();
        while (tweenElapsed < duration) {
            float position = Easing::Evaluate(tween, from, to, tweenElapsed / duration);
            // Keeps the position inside the wrap limits while the tween runs past them. The shift
            // applies to this frame's value only, since the next one is evaluated afresh.
            if (loop && copy > 0.0f && to > from && position > wrapHighLimit) {
                position -= copy;
            } else if (loop && copy > 0.0f && to < from && position < wrapLowLimit) {
                position += copy;
            }
            SetScrollPosition(position);
            // Unscaled time lets the tween go on while the game's time is slowed or paused.
            tweenElapsed += Time::UnscaledDeltaTime();
            co_await NextFrame();
        }
    }
    SetScrollPosition(to);
    // Runs while isTweening is still true; the end of the tween is reported after it.
    onDone();
    isTweening = false;
    onTweeningChanged(*this, false);
}

// Lists the settings only; positions, tables and cells are rebuilt at run time and are left out.
void SnapCarousel::DescribeFields(FieldTable<SnapCarousel>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("direction", &SnapCarousel::direction);
    fields.Add("spacing", &SnapCarousel::spacing);
    fields.Add("padding", &SnapCarousel::padding);
    fields.Add("loop", &SnapCarousel::loop);
    fields.Add("scrollbarMode", &SnapCarousel::scrollbarMode);
    fields.Add("snapEnabled", &SnapCarousel::snapEnabled);
    fields.Add("snapSpeedThreshold", &SnapCarousel::snapSpeedThreshold);
    fields.Add("snapProbe", &SnapCarousel::snapProbe);
    fields.Add("snapAnchor", &SnapCarousel::snapAnchor);
    fields.Add("snapCellPivot", &SnapCarousel::snapCellPivot);
    fields.Add("snapIncludeSpacing", &SnapCarousel::snapIncludeSpacing);
    fields.Add("snapTween", &SnapCarousel::snapTween);
    fields.Add("snapDuration", &SnapCarousel::snapDuration);
}

SITEWORK_COMPONENT(SnapCarousel);

} // namespace sitework
