// One issue the tracker already holds for the machine a report is about.
#include "devtools/bug_report/known_issue_row.h"

#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"

#include <fmt/format.h>

namespace sitework {

void KnownIssueRow::Set(int id, std::string_view summary) {
    issueId = id;
    if (text) {
        text->SetText(fmt::format("#{}  {}", id, summary));
    }
}

void KnownIssueRow::DescribeFields(FieldTable<KnownIssueRow>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("text", &KnownIssueRow::text);
}

SITEWORK_COMPONENT(KnownIssueRow);

} // namespace sitework
