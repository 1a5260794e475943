// One row of a cargo list: the cargo's name in the player's language, two values beside it and its icon.
#include "screens/missions/cargo_list_row.h"

#include "data/localization/localization_manager.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/canvas/interface_root.h"

namespace sitework {

void CargoListRow::SetData(std::string_view name, std::string_view text2, std::string_view text3, IconId iconId) {
    nameText->SetText(LocalizationManager::GetTextByName(name));
    secondText->SetText(text2);
    thirdText->SetText(text3);
    icon->SetSprite(InterfaceRoot::GetSprite(iconId));
}

void CargoListRow::SetVisible(bool visible) {
    GetGameObject().SetActive(visible);
}

void CargoListRow::DescribeFields(FieldTable<CargoListRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("nameText", &CargoListRow::nameText);
    fields.Require("secondText", &CargoListRow::secondText);
    fields.Require("thirdText", &CargoListRow::thirdText);
    fields.Require("icon", &CargoListRow::icon);
}

SITEWORK_COMPONENT(CargoListRow);

} // namespace sitework
