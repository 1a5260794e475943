/// A horizontal strip of icon-and-value items with a width limit: the entries that fit are shown, and a marker says
/// when more did not. The career screens show machines' specifications and requirements with it.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace sitework {

class RectTransform;
class ValueListItem;

class ValueListView : public ManagedBehaviour {
public:
    /// Interface units between two items, and the room the overflow marker needs.
    static constexpr int kItemGap = 8;
    static constexpr int kMarkerWidth = 40;

    /// (kind, value): the kind packs a category flag in its low 32 bits and a kind number in its high 32 bits.
    using Entry = std::pair<std::int64_t, std::int32_t>;

    std::vector<Ref<ValueListItem>> items;
    Ref<RectTransform> overflowMarker;
    bool overflowEnabled = false;
    /// 0 or less: no limit.
    std::int32_t widthLimit = 0;

    static void DescribeFields(FieldTable<ValueListView>& fields);

    void SetEntries(const std::vector<Entry>& entries, bool showValues);
    /// The width taken by the items shown by the last `SetEntries`, gaps included.
    int GetUsedWidth() const { return usedWidth; }
    bool IsMarkerShown() const;

private:
    void SetMarker(bool shown);

    int usedWidth = 0;
};

} // namespace sitework
