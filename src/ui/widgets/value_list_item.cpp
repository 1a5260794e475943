#include "ui/widgets/value_list_item.h"

#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/canvas/interface_root.h"

#include <fmt/format.h>

namespace sitework {

namespace {

constexpr int kOtherKindIcon = 399;
constexpr int kOtherCategoryIcon = 384;

} // namespace

void ValueListItem::DescribeFields(FieldTable<ValueListItem>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("kindIcon", &ValueListItem::kindIcon);
    fields.Require("categoryIcon", &ValueListItem::categoryIcon);
    fields.Require("valueObject", &ValueListItem::valueObject);
    fields.Require("valueText", &ValueListItem::valueText);
}
SITEWORK_COMPONENT(ValueListItem);

int ValueListItem::KindIconId(std::int32_t kindNumber) {
    switch (kindNumber) {
    case 2: return 400;
    case 4: return 401;
    case 8: return 402;
    default: return kOtherKindIcon;
    }
}

int ValueListItem::CategoryIconId(std::int32_t categoryFlag) {
    switch (categoryFlag) {
    case 2: return 388;
    case 4: return 396;
    case 8: return 385;
    case 16: return 380;
    case 32: return 387;
    case 64: return 390;
    case 128: return 398;
    case 256: return 394;
    case 512: return 395;
    case 1024: return 382;
    case 2048: return 381;
    case 4096: return 391;
    case 8192: return 389;
    case 16384: return 393;
    case 32768: return 383;
    case 65536: return 397;
    case 131072: return 386;
    default: return kOtherCategoryIcon;
    }
}

int ValueListItem::Fill(std::int64_t kind, std::int32_t value, bool showValue) {
    int width = kWidthWithoutValue;
    if (value > 0 && showValue) {
        valueObject->SetActive(true);
        valueText->SetText(fmt::format("{}", value));
        width = kWidthWithValue;
    } else {
        valueObject->SetActive(false);
    }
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
