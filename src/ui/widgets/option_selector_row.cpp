/*
 * Steps an index through a list of text values and shows the one it stands on. Setup takes over a
 * record and fills the row without calling the record's callback, while Previous and Next both end
 * in Changed, which does call it. Setup has to come before the first click, since stepping reads
 * that record.
 */
#include "ui/widgets/option_selector_row.h"

#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "ui/controls/animated_button.h"

namespace sitework {

void OptionSelectorRow::Init() {
    ManagedBehaviour::Init();
    previousButton->GetClickEvent().Add({this, &OptionSelectorRow::Previous});
    nextButton->GetClickEvent().Add({this, &OptionSelectorRow::Next});
}

void OptionSelectorRow::Setup(OptionSelectorRowData record) {
    data = std::move(record);
    // "Sound volume" becomes "Sound" and " volume", the second part keeping its space. A label
    // with no space, or with one in front, goes whole into the first text.
    const std::size_t space = data.label.find(' ');
    if (space != std::string::npos && space > 0) {
        labelText->SetText(std::string_view(data.label).substr(0, space));
        labelRestText->SetText(std::string_view(data.label).substr(space));
    } else {
        labelText->SetText(data.label);
        labelRestText->SetText("");
    }
    valueText->SetText(data.values[static_cast<std::size_t>(data.index)]);
    UpdateButtons();
}

void OptionSelectorRow::Previous() {
    data.index = data.index <= 0 ? data.count - 1 : data.index - 1;
    Changed();
}

void OptionSelectorRow::Next() {
    data.index = (data.index + 1) % data.count;
    Changed();
}

void OptionSelectorRow::Changed() {
    // The index has already moved, so GetIndex agrees with the argument during the call.
    data.onChanged(data.index);
    valueText->SetText(data.values[static_cast<std::size_t>(data.index)]);
    UpdateButtons();
}

void OptionSelectorRow::UpdateButtons() {
    // With a single value, index 0 is both ends and both buttons are disabled.
    previousButton->SetEnabled(data.index != 0);
    nextButton->SetEnabled(data.index != data.count - 1);
}

void OptionSelectorRow::DescribeFields(FieldTable<OptionSelectorRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("labelText", &OptionSelectorRow::labelText);
    fields.Require("labelRestText", &OptionSelectorRow::labelRestText);
    fields.Require("previousButton", &OptionSelectorRow::previousButton);
    fields.Require("nextButton", &OptionSelectorRow::nextButton);
    fields.Require("valueText", &OptionSelectorRow::valueText);
}

SITEWORK_COMPONENT(OptionSelectorRow);

} // namespace sitework
