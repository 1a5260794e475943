/// A horizontal strip of equally spaced pages that glides to the page nearest a reference point whenever the player
/// is not dragging it. The scroll list forwards its drag begin and end to `dragging`.
#pragma once

#include "foundation/core/managed_behaviour.h"
#include "ui/widgets/page_snapper.h"

#include <vector>

namespace sitework {

class RectTransform;

class PageSnapScroller : public ManagedBehaviour, public IPageSnapper {
public:
    void Init() override;
    void InitializeSnapper() override { Init(); }
    /// While set the strip stays where the drag puts it.
    void SetDragging(bool value) override { dragging = value; }
    /// Glides the strip's x toward `targetX`, a share of the way each frame.
    void MoveContentTo(float targetX);

    int NearestIndex() const { return nearestIndex; }
    int ItemSpacing() const { return itemSpacing; }

    /// Moved along x.
    Ref<RectTransform> content;
    /// The point that a page snaps to.
    Ref<RectTransform> reference;
    std::vector<Ref<RectTransform>> items;
    /// Share of the remaining way per second of unscaled time.
    float snapSpeed = 20.0f;
    bool dragging = false;

    static void DescribeFields(FieldTable<PageSnapScroller>& fields);

protected:
    void OnManagedUpdate() override;

private:
    std::vector<float> distances;
    int itemSpacing = 0;
    int nearestIndex = 0;
};

} // namespace sitework
