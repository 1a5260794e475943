// One category of the finance statement: its title and total, and, opened, a line for each booking of the category with
// its amount, in alternating shades.
#include "screens/career/statement_row.h"

#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/toggle.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "screens/career/i_statement_rows_owner.h"
#include "ui/animation/ui_state_animator.h"

namespace sitework {

// Turns the bookings of one category into lines and a total. Setup copies the template for each
// nonzero amount, adds the amounts up and writes the same total into two texts, one for each state
// of the row. SetExpanded picks which of the two is visible, shows or hides expandedObject and
// tells the owner. The caller sets expanded before Setup, which reads it for the toggle and again
// at its end. Setup adds a handler and appends lines without removing earlier ones, so it is for
// one call per row.
void StatementRow::Setup(std::int32_t rowIndex, std::string_view title, const std::vector<Item>& items,
                         Ref<IStatementRowsOwner> rowsOwner) {
    if (expandToggle) {
        // Set silently and before the handler is added, so SetExpanded does not run while index
        // and owner are still unset.
        expandToggle->SetIsOnWithoutNotify(expanded);
        expandToggle->onValueChanged.Add({this, &StatementRow::SetExpanded});
    }
    index = rowIndex;
    owner = rowsOwner;
    titleText->SetText(title);
    std::int32_t sum = 0;
    if (subRowTemplate) {
        subRowTemplate->SetActive(false);
        for (const Item& item : items) {
            // Amounts of 500, 0 and -200 give two lines and a total of 300.
            if (item.amount == 0) {
                continue;
            }
            const Ref<GameObject> line = Instantiate(subRowTemplate, subRowTemplate->GetTransform().Parent());
            // A template without this child is accepted, but a child that is found must carry a
            // Text.
            if (const Ref<Transform> label = line->GetTransform().Find("Label")) {
                label->GetGameObject().GetComponent<Text>()->SetText(LocalizationManager::GetTextByName(item.labelKey));
            }
            if (const Ref<Transform> amount = line->GetTransform().Find("Amount")) {
                amount->GetGameObject().GetComponent<Text>()->SetText(
                    ValueTextFormatter::FormatMoney(item.amount, MoneyColor::BySign));
            }
            if (const Ref<Image> background = line->GetComponent<Image>()) {
                // The size is read before this line is added: 0 is shaded, 1 clear, 2 shaded.
                // Skipped bookings do not count, so the shades keep alternating.
                const bool shaded = lines.size() % 2 == 0;
                background->SetColor(Color{1.0f, 1.0f, 1.0f, shaded ? kShadedAlpha : 0.0f});
            }
            line->SetActive(true);
            lines.push_back(line);
            sum += item.amount;
        }
    }
    const std::string total = ValueTextFormatter::FormatMoney(sum, MoneyColor::BySign);
    totalCollapsed->SetText(total);
    totalExpanded->SetText(total);
    if (expanded) {
        if (animator) {
            animator->SetState(UIState::Active, true);
        }
        // Reports to the owner under index, so both must be set by now. A row that starts
        // collapsed skips this and keeps the look it was made with.
        SetExpanded(true);
    }
}

void StatementRow::SetExpanded(bool on) {
    expanded = on;
    totalExpanded->GetGameObject().SetActive(on);
    totalCollapsed->GetGameObject().SetActive(!on);
    if (expandedObject) {
        expandedObject->SetActive(on);
    }
    if (owner) {
        owner->SetRowExpanded(index, on);
    }
}

void StatementRow::DescribeFields(FieldTable<StatementRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    // These three are used without a null test; the fields below are optional and tested before
    // use.
    fields.Require("titleText", &StatementRow::titleText);
    fields.Require("totalCollapsed", &StatementRow::totalCollapsed);
    fields.Require("totalExpanded", &StatementRow::totalExpanded);
    fields.Add("expandedObject", &StatementRow::expandedObject);
    fields.Add("expandToggle", &StatementRow::expandToggle);
    fields.Add("subRowTemplate", &StatementRow::subRowTemplate);
    fields.Add("animator", &StatementRow::animator);
}

SITEWORK_COMPONENT(StatementRow);

} // namespace sitework
