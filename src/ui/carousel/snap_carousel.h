/// Turns a scroll rect into a recycling list of any length: only the cells that meet the viewport exist, cells that
/// scroll out wait in a hidden bin for other items, and spacers stand in for the rest. It can loop, repeating the
/// items endlessly both ways, snap an item to a place in the viewport when a fling slows down, and animate its
/// position along the carousel curves.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/rect.h"
#include "engine_api/math/vector2.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/resources/enum_names.h"
#include "foundation/core/managed_behaviour.h"
#include "ui/carousel/carousel_tween.h"

#include <cstdint>
#include <vector>

namespace sitework {

class CarouselCell;
class ICarouselDataSource;
class LayoutElement;
class RectTransform;
class ScrollRect;
class Scrollbar;

enum class CarouselDirection : std::int32_t { Vertical = 0, Horizontal = 1 };
SITEWORK_ENUM_NAMES(CarouselDirection, Vertical, Horizontal);
enum class ScrollbarMode : std::int32_t { WhenNeeded = 0, Always = 1, Never = 2 };
SITEWORK_ENUM_NAMES(ScrollbarMode, WhenNeeded, Always, Never);
enum class CellEdge : std::int32_t { Start = 0, End = 1 };
SITEWORK_ENUM_NAMES(CellEdge, Start, End);

class SnapCarousel : public ManagedBehaviour {
public:
    /// Builds the content under the scroll rect of the same object.
    void Init() override;
    /// Owners listen while they are shown; not listening recycles every cell.
    void SetListening(bool on);

    Ref<ICarouselDataSource> DataSource() const { return dataSource; }
    /// The reload follows in the next update.
    void SetDataSource(Ref<ICarouselDataSource> source);
    /// 0 is the start along either axis.
    void ReloadData(float normalizedPosition = 0.0f);
    void RefreshActiveCells();
    void NotifyScrolling(bool scrolling);
    /// A recycled cell of the prefab's pool key, or a new one.
    Ref<CarouselCell> GetCell(const CarouselCell& prefab);
    void ClearActive();
    void ClearRecycled();
    void ClearAll();

    /// From the start of the content to the viewport's start edge.
    float ScrollPosition() const { return scrollPosition; }
    void SetScrollPosition(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    void ToggleLoop() { SetLoop(!loop); }
    ScrollbarMode GetScrollbarMode() const { return scrollbarMode; }
    void SetScrollbarMode(ScrollbarMode mode);
    Vector2 Velocity() const;
    float AxisVelocity() const;
    void SetAxisVelocity(float value);

    bool IsScrolling() const { return isScrolling; }
    bool IsTweening() const { return isTweening; }
    int FirstActiveIndex() const { return firstActiveIndex; }
    int LastActiveIndex() const { return lastActiveIndex; }
    int FirstActiveDataIndex() const;
    int LastActiveDataIndex() const;
    int CellCount();
    /// Cells in the built content, the loop's copies included.
    int BuiltCellCount() const { return static_cast<int>(cellSizes.size()); }
    Ref<ScrollRect> GetScrollRect() const { return scrollRect; }
    float ViewportSize() const;
    float ScrollLength() const;
    const std::vector<Ref<CarouselCell>>& ActiveCells() const { return activeCells; }
    int LoopStartIndex() const { return loopStartIndex; }

    float GetPositionOfCell(int cellIndex, CellEdge edge) const;
    float GetPositionOfItem(int dataIndex, CellEdge edge);
    int GetCellAt(float position) const;

    void ScrollToItem(int dataIndex, float viewportAnchor, float cellPivot, bool includeSpacing, CarouselTween tween,
                      float duration, Action onDone = {});
    void Snap();

    CarouselDirection direction = CarouselDirection::Vertical;
    float spacing = 0.0f;
    RectOffset padding;
    bool loop = false;
    ScrollbarMode scrollbarMode = ScrollbarMode::WhenNeeded;
    bool snapEnabled = false;
    float snapSpeedThreshold = 0.0f;
    float snapProbe = 0.5f;
    float snapAnchor = 0.5f;
    float snapCellPivot = 0.5f;
    bool snapIncludeSpacing = false;
    CarouselTween snapTween = CarouselTween::QuadOut;
    /// Seconds.
    float snapDuration = 0.25f;

    Delegate<void(CarouselCell&)> onCellVisibilityChanged;
    Delegate<void(CarouselCell&)> onCellRecycling;
    Delegate<void(SnapCarousel&, Vector2)> onScrolled;
    Delegate<void(SnapCarousel&, int, int)> onSnapped;
    Delegate<void(SnapCarousel&, bool)> onScrollingChanged;
    Delegate<void(SnapCarousel&, bool)> onTweeningChanged;
    /// Raised in the update of a frame in which the rectangle that holds the carousel has another size than in the
    /// last, as when the window changes its shape.
    Delegate<void(SnapCarousel&)> onPageResized;

    static void DescribeFields(FieldTable<SnapCarousel>& fields);

protected:
    void OnManagedUpdate() override;
    void OnManagedLateUpdate() override;
    void OnDestroy() override;

private:
    bool Vertical() const { return direction == CarouselDirection::Vertical; }
    /// The size of the rectangle that holds the carousel's own.
    Vector2 PageSize() const;
    float LeadingPadding() const;
    float MaxScrollPosition() const;
    /// The length of one copy of the items in a looping carousel.
    float CopyLength() const;
    void Rebuild(bool keepPosition);
    void OnScrollRectChanged(Vector2 normalized);
    void UpdateActiveRange();
    void UpdateVisibleCells();
    void PlaceCell(int cellIndex, bool atFront);
    void Recycle(Ref<CarouselCell> cell);
    void RecycleAll();
    void UpdateSpacers();
    void ApplyScrollbarMode();
    void SetMinSize(LayoutElement& element, float size) const;
    void OnSnapFinished();
    Routine ScrollAnimation(float from, float to, CarouselTween tween, float duration, Action onDone);

    Ref<ScrollRect> scrollRect;
    Ref<RectTransform> viewport;
    Ref<Scrollbar> scrollbar;
    Ref<RectTransform> container;
    Ref<ICarouselDataSource> dataSource;
    bool reloadPending = false;
    bool refreshPending = false;
    bool listening = false;
    std::vector<Ref<CarouselCell>> recycledCells;
    Ref<LayoutElement> leadingSpacer;
    Ref<LayoutElement> trailingSpacer;
    Ref<RectTransform> recycleBin;
    std::vector<float> cellSizes;
    std::vector<float> cellEnds;
    float scrollPosition = 0.0f;
    std::vector<Ref<CarouselCell>> activeCells;
    int firstActiveIndex = 0;
    int lastActiveIndex = 0;
    int loopStartIndex = 0;
    int loopEndIndex = 0;
    float loopStartPosition = 0.0f;
    float loopEndPosition = 0.0f;
    float wrapLowLimit = 0.0f;
    float wrapHighLimit = 0.0f;
    float lastViewportSize = 0.0f;
    Vector2 lastPageSize;
    bool lastLoop = false;
    int snapCellIndex = 0;
    int snapDataIndex = 0;
    bool snapRunning = false;
    bool savedInertia = true;
    ScrollbarMode lastScrollbarMode = ScrollbarMode::WhenNeeded;
    bool isScrolling = false;
    bool isTweening = false;
    float tweenElapsed = 0.0f;
    Coroutine tweenRoutine;
};

} // namespace sitework
