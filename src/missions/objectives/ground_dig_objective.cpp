// Dig cells of the site down to their target depths.
#include "missions/objectives/ground_dig_objective.h"

#include "data/localization/localization.h"
#include "engine_api/resources/field_table.h"
#include "missions/data/mission_record_types.h"
#include "missions/objectives/ground_dig_objective_data.h"
#include "missions/objectives/ground_work_texts.h"
#include "texts/mission_objectives.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

// Uses the same sentence as GroundDigObjective::GetDefaultText, so the record and the running
// objective describe the task alike. Change both together.
std::string GroundDigObjectiveData::GetDefaultTitle() const {
    return GroundWorkTexts::ZoneSentence(static_cast<std::int32_t>(text::kDigTitle));
}

SITEWORK_OBJECTIVE_DATA(GroundDigObjectiveData);

// Adds the one setting this class has of its own to those inherited from GroundWorkObjective.
void GroundDigObjective::DescribeFields(FieldTable<GroundDigObjective>& fields) {
    fields.Inherit<GroundWorkObjective>();
    fields.Add("requiredFeatureLevel", &GroundDigObjective::requiredFeatureLevel);
}

// Names the record type that belongs to this objective; it must stay the type registered above.
std::type_index GroundDigObjective::GetDataType() const {
    return typeid(GroundDigObjectiveData);
}

// The level is passed as the required amount of the digging feature, so the default of 1 asks for
// the lowest whole step.
std::vector<MachineRequirement> GroundDigObjective::GetRequiredFeatures() {
    return {MachineRequirement{kDigFeature, requiredFeatureLevel, 0.0f}};
}

std::string GroundDigObjective::GetDefaultHeading() {
    return Localization::GetText(text::kDigHeading);
}

std::string GroundDigObjective::GetDefaultText() {
    return GroundWorkTexts::ZoneSentence(static_cast<std::int32_t>(text::kDigTitle));
}

// The popup is given ShowTarget, bound to this objective, as its callback, which links the message
// to the target highlight.
void GroundDigObjective::ShowInformation() {
    PopupManager::ShowMessage(GetHeading(), GetTitle(), {this, &GroundDigObjective::ShowTarget});
}

SITEWORK_COMPONENT(GroundDigObjective);

} // namespace sitework
