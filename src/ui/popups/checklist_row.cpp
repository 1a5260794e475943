// One line of the checklist popup: a mark that says whether it is done, and its text.
#include "ui/popups/checklist_row.h"

#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/canvas/interface_root.h"
#include "ui/icons/icon_id.h"

namespace sitework {

// Writes the sprite, the colour and the text on each call, so a row taken from the pool keeps
// nothing of the line it showed before. The text name is looked up only when the line has no
// literal text.
void ChecklistRow::Setup(const ChecklistLine& line) {
    icon->SetSprite(InterfaceRoot::GetSprite(line.done ? IconId::ChecklistDone : IconId::ChecklistOpen));
    icon->SetColor(ValueTextFormatter::PaletteTint(line.done ? kDoneColour : kOpenColour));
    label->SetText(line.useLiteral ? line.text : LocalizationManager::GetTextByName(line.textName));
}

// Switches the whole game object, so the mark and the text appear and vanish together. The popup
// hides a row this way before pooling it.
void ChecklistRow::SetShown(bool shown) {
    GetGameObject().SetActive(shown);
}

RectTransform& ChecklistRow::GetRect() {
    return RectTransform::Of(GetGameObject());
}

// Both references are required, as Setup uses them without a null check.
void ChecklistRow::DescribeFields(FieldTable<ChecklistRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("icon", &ChecklistRow::icon);
    fields.Require("label", &ChecklistRow::label);
}

SITEWORK_COMPONENT(ChecklistRow);

} // namespace sitework
