/// One item of a value strip: an icon of the entry's kind, an icon of its category and, when there is one to show,
/// its value. Filling it tells how wide it is.
#pragma once

#include "foundation/core/managed_behaviour.h"
#include "ui/icons/icon_id.h"

#include <cstdint>

namespace sitework {

class GameObject;
class Image;
class Text;

class ValueListItem : public ManagedBehaviour {
public:
    /// Interface units of an item with its value, and of one with its icons alone.
    static constexpr int kWidthWithValue = 128;
    static constexpr int kWidthWithoutValue = 64;

    Ref<Image> kindIcon;
    Ref<Image> categoryIcon;
    Ref<GameObject> valueObject;
    Ref<Text> valueText;

    static void DescribeFields(FieldTable<ValueListItem>& fields);

    /// The kind packs the category flag in its low 32 bits and the kind number in its high 32 bits. Returns the
    /// item's width.
    int Fill(std::int64_t kind, std::int32_t value, bool showValue);
    void SetVisible(bool visible);

    /// The interface's icon numbers for a kind number and for a category flag.
    static IconId KindIconId(std::int32_t kindNumber);
    static IconId CategoryIconId(std::int32_t categoryFlag);
};

} // namespace sitework
