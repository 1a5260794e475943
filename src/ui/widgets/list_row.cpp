// A row of the career, fleet and HUD lists: a main text, further texts in columns, a background that the list tints
// (alternating rows) and a button whose click the list listens to.
#include "ui/widgets/list_row.h"

#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "ui/controls/animated_button.h"

#include <algorithm>

namespace sitework {

void ListRow::SetLabels(Ref<Text> newLabel, std::span<const Ref<Text>> columns) {
    label = newLabel;
    const std::size_t count = std::min(columns.size(), columnLabels.size());
    std::copy_n(columns.begin(), count, columnLabels.begin());
}

void ListRow::SetTexts(std::string_view text, std::span<const std::string> columns) {
    label->SetText(text);
    const std::size_t count = std::min(columns.size(), columnLabels.size());
    for (std::size_t i = 0; i < count; ++i) {
        columnLabels[i]->SetText(columns[i]);
    }
}

void ListRow::SetColor(Color color) {
    background->SetColor(color);
}

void ListRow::AddClickListener(Action action) {
    if (button) {
        button->GetClickEvent().Add(std::move(action));
    }
}

void ListRow::RemoveClickListener(const Action& action) {
    if (button) {
        button->GetClickEvent().Remove(action);
    }
}

void ListRow::RemoveAllClickListeners() {
    if (button) {
        button->SetClickEvent(Event<>());
    }
}

void ListRow::DescribeFields(FieldTable<ListRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("label", &ListRow::label);
    fields.Add("columnLabels", &ListRow::columnLabels);
    fields.Add("background", &ListRow::background);
    fields.Add("button", &ListRow::button);
}

SITEWORK_COMPONENT(ListRow);

} // namespace sitework
