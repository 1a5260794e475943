// A corner label of the developer views that names the build it runs, so that a screenshot tells which one it was.
#include "devtools/overlays/build_value_label.h"

#include "data/config/app_config.h"
#include "data/localization/localization.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "texts/interface.h"

namespace sitework {

void BuildValueLabel::Start() {
    ManagedBehaviour::Start();
    if (label) {
        label->SetText(Localization::Format(text::kBuildValueLabel, fmt::format("{:.2f}", AppConfig::GetBuildValue())));
    }
}

void BuildValueLabel::DescribeFields(FieldTable<BuildValueLabel>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("label", &BuildValueLabel::label);
}

SITEWORK_COMPONENT(BuildValueLabel);

} // namespace sitework
