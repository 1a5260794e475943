// A settings row that steps through a fixed list of value texts with a previous and a next button.
#include "screens/option_selector_row.h"

#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "screens/button_state.h"
#include "screens/main_menu_panel.h"
#include "ui/controls/animated_button.h"

namespace sitework {

// Keeps a list of value texts with a current index and lets two buttons move through it. Setup
// replaces the data and redraws; Previous and Next change the index, tell onChanged the new one
// and then redraw the text and the buttons. Init hooks up the buttons once, however often it runs.
OptionSelectorRowData::OptionSelectorRowData(std::string label, Delegate<void(int)> onChanged,
                                             std::vector<std::string> values, int index)
    : onChanged(std::move(onChanged)),
      values(std::move(values)),
      index(index),
      count(static_cast<int>(this->values.size())),
      label(std::move(label)) {
    // Out of range falls back to the first value: with three values, 3 and -1 both become 0.
    if (this->index >= count || this->index < 0) {
        this->index = 0;
    }
}

void OptionSelectorRow::Init() {
    ManagedBehaviour::Init();
    // A second run would add the click handlers again, and one click would then move two steps.
    if (initialized) {
        return;
    }
    initialized = true;
    previousButton->GetClickEvent().Add({this, &OptionSelectorRow::Previous});
    nextButton->GetClickEvent().Add({this, &OptionSelectorRow::Next});
}

void OptionSelectorRow::Setup(OptionSelectorRowData value) {
    data = std::move(value);
    MainMenuPanel::SetSplitLabel(data.label, labelText.Get(), labelRestText.Get());
    ShowValue();
    UpdateButtons();
}

void OptionSelectorRow::Previous() {
    if (data.count == 0) {
        return;
    }
    // With four values, 2 goes to 1 and 0 goes round to 3.
    data.index = data.index <= 0 ? data.count - 1 : data.index - 1;
    if (data.onChanged) {
        data.onChanged(data.index);
    }
    ShowValue();
    UpdateButtons();
}

void OptionSelectorRow::Next() {
    if (data.count == 0) {
        return;
    }
    // With four values, 3 goes to (3 + 1) % 4 = 0. The check for an empty list above also keeps
    // this from dividing by zero.
    data.index = (data.index + 1) % data.count;
    if (data.onChanged) {
        data.onChanged(data.index);
    }
    ShowValue();
    UpdateButtons();
}

void OptionSelectorRow::ShowValue() {
    // With no values the text stays as it was.
    if (valueText && data.index >= 0 && data.index < static_cast<int>(data.values.size())) {
        valueText->SetText(data.values[static_cast<std::size_t>(data.index)]);
    }
}

void OptionSelectorRow::UpdateButtons() {
    SetButtonEnabled(*previousButton, data.index != 0);
    SetButtonEnabled(*nextButton, data.index != data.count - 1);
}

void OptionSelectorRow::DescribeFields(FieldTable<OptionSelectorRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("labelText", &OptionSelectorRow::labelText);
    fields.Add("labelRestText", &OptionSelectorRow::labelRestText);
    fields.Require("previousButton", &OptionSelectorRow::previousButton);
    fields.Require("nextButton", &OptionSelectorRow::nextButton);
    fields.Require("valueText", &OptionSelectorRow::valueText);
}

SITEWORK_COMPONENT(OptionSelectorRow);

} // namespace sitework
