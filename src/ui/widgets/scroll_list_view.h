/// The scrolling list of the menus, dialogs and HUD: a scroll rect over an ordered list of rows that windows fill,
/// empty, fit to their rows up to a largest size and scroll to either end. Inside a scroll view that runs the other
/// way it hands a drag across its own direction to that view, so that both can be dragged.
#pragma once

#include "engine_api/canvas/widgets/scroll_rect.h"

#include <vector>

namespace sitework {

class IPageSnapper;
class RectTransform;

class ScrollListView : public ScrollRect {
public:
    /// Once, before the first row is added.
    void Initialize();
    void AddItem(Ref<RectTransform> item, bool reparent);
    /// Without `destroy` the rows stay in the scene for the caller to pool.
    void Clear(bool destroy);
    /// As tall, or as wide, as its rows, up to the largest size when one is set; all rows are the first one's size.
    void FitVertical();
    void FitHorizontal();
    /// Deferred, a frame later, once rows added now are laid out.
    void ScrollToStart(bool immediate);
    void ScrollToEnd(bool immediate);

    const std::vector<Ref<RectTransform>>& Items() const { return items; }
    Vector2 FittedSize() const { return fittedSize; }
    bool IsRoutingToParent() const { return routingToParent; }

    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

    float maxHeight = 0.0f;
    float maxWidth = 0.0f;
    Ref<IPageSnapper> snapController;
    Ref<ScrollRect> parentScroll;

    static void DescribeFields(FieldTable<ScrollListView>& fields);

private:
    static Routine ScrollLater(Ref<ScrollListView> list, Vector2 position);

    Ref<RectTransform> rectTransform;
    Ref<RectTransform> contentRect;
    float spacing = 0.0f;
    Vector2 fittedSize;
    bool hasSnapController = false;
    bool hasParentScroll = false;
    std::vector<Ref<RectTransform>> items;
    bool routingToParent = false;
    bool initialized = false;
};

} // namespace sitework
