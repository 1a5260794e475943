// One item of a value strip: an icon of the entry's kind, an icon of its category and, when there is one to show, its
// value.
#include "ui/widgets/value_list_item.h"

#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/canvas/interface_root.h"
#include "ui/icons/icon_id.h"

#include <fmt/format.h>

namespace sitework {

// Turns one packed entry into what the item shows: Fill splits the 64-bit kind into two numbers,
// looks up a sprite for each through KindIconId and CategoryIconId, and returns the width for the
// caller to lay out with. Fill switches only the value's object on or off; whether the item itself
// is seen is left to SetVisible, so an item can be filled and measured before it is shown.
void ValueListItem::DescribeFields(FieldTable<ValueListItem>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("kindIcon", &ValueListItem::kindIcon);
    fields.Require("categoryIcon", &ValueListItem::categoryIcon);
    fields.Require("valueObject", &ValueListItem::valueObject);
    fields.Require("valueText", &ValueListItem::valueText);
}
SITEWORK_COMPONENT(ValueListItem);

IconId ValueListItem::KindIconId(std::int32_t kindNumber) {
    switch (kindNumber) {
    case 2: return IconId::ValueKind2;
    case 4: return IconId::ValueKind4;
    case 8: return IconId::ValueKind8;
    default: return IconId::ValueKindOther;
    }
}

IconId ValueListItem::CategoryIconId(std::int32_t categoryFlag) {
    // The whole number is compared, not its single bits: a combination such as 24 (8 and 16)
    // matches no case and gets FeatureOther.
    switch (categoryFlag) {
    case 2: return IconId::FeatureCarriesCargo;
    case 4: return IconId::FeatureLoadsCargo;
    case 8: return IconId::FeatureDigs;
    case 16: return IconId::FeatureLevels;
    case 32: return IconId::FeatureLoadsLoose;
    case 64: return IconId::FeaturePaves;
    case 128: return IconId::FeatureFills;
    case 256: return IconId::Feature256;
    case 512: return IconId::Feature512;
    case 1024: return IconId::FeatureRolls;
    case 2048: return IconId::FeatureMills;
    case 4096: return IconId::FeaturePours;
    case 8192: return IconId::FeatureSpreads;
    case 16384: return IconId::FeatureSurveys;
    case 32768: return IconId::Feature32768;
    case 65536: return IconId::Feature65536;
    case 131072: return IconId::Feature131072;
    default: return IconId::FeatureOther;
    }
}

int ValueListItem::Fill(std::int64_t kind, std::int32_t value, bool showValue) {
    int width = kWidthWithoutValue;
    // Zero and negative values count as nothing to show, even with showValue set, and leave the
    // item at the narrow width of 64.
    if (value > 0 && showValue) {
        valueObject->SetActive(true);
        valueText->SetText(fmt::format("{}", value));
        width = kWidthWithValue;
    } else {
        // Items are filled again and again, so a number from an earlier fill has to be hidden
        // here; its text stays as it was.
        valueObject->SetActive(false);
    }
    // A kind of 17179869200 is 4 * 2^32 + 16: the shift gives kind number 4 (ValueKind4) and the
    // mask below gives flag 16 (FeatureLevels).
    const auto kindNumber = static_cast<std::int32_t>(kind >> 32);
    const auto categoryFlag = static_cast<std::int32_t>(kind & 0xFFFFFFFF);
    kindIcon->SetSprite(InterfaceRoot::GetSprite(KindIconId(kindNumber)));
    categoryIcon->SetSprite(InterfaceRoot::GetSprite(CategoryIconId(categoryFlag)));
    return width;
}

void ValueListItem::SetVisible(bool visible) {
    GetGameObject().SetActive(visible);
}

} // namespace sitework
