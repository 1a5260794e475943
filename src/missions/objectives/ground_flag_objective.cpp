// Survey cells of the site: the cells must be given the survey flag.
#include "missions/objectives/ground_flag_objective.h"

#include "data/localization/localization.h"
#include "engine_api/resources/field_table.h"
#include "ground/tiles/ground_tile.h"
#include "ground/work/ground_work_area.h"
#include "missions/data/mission_record_types.h"
#include "missions/objectives/ground_flag_objective_data.h"
#include "missions/objectives/ground_mark_objective.h"
#include "missions/objectives/ground_mark_objective_data.h"
#include "missions/objectives/ground_work_texts.h"
#include "texts/mission_objectives.h"

namespace sitework {

// Defines the surveying and the marking goal, which place the same kind of order and differ in the
// flag they write, the machine feature they ask for and the mark they count. Marking derives from
// surveying and so shares its level field and its way of stopping. Both leave activation,
// weighting and the final writing to the base class, which reads the flag through
// GetWorkParameter.
std::string GroundFlagObjectiveData::GetDefaultTitle() const {
    return GroundWorkTexts::ZoneSentence(static_cast<std::int32_t>(text::kSurveyTitle));
}

SITEWORK_OBJECTIVE_DATA(GroundFlagObjectiveData);

std::string GroundMarkObjectiveData::GetDefaultTitle() const {
    return GroundWorkTexts::MarkSentence();
}

SITEWORK_OBJECTIVE_DATA(GroundMarkObjectiveData);

void GroundFlagObjective::DescribeFields(FieldTable<GroundFlagObjective>& fields) {
    fields.Inherit<GroundWorkObjective>();
    fields.Add("requiredFeatureLevel", &GroundFlagObjective::requiredFeatureLevel);
}

std::type_index GroundFlagObjective::GetDataType() const {
    return typeid(GroundFlagObjectiveData);
}

std::vector<MachineRequirement> GroundFlagObjective::GetRequiredFeatures() {
    return {MachineRequirement{kSurveyFeature, requiredFeatureLevel, 0.0f}};
}

std::string GroundFlagObjective::GetDefaultHeading() {
    return Localization::GetText(text::kSurveyHeading);
}

std::string GroundFlagObjective::GetDefaultText() {
    return GroundWorkTexts::ZoneSentence(static_cast<std::int32_t>(text::kSurveyTitle));
}

// The share of cells carrying the mark counts here, not the order's own work progress that the
// base class measures. An entry without a work area counts 0.
float GroundFlagObjective::MeasureTile(const TileWorkEntry& entry) const {
    return entry.area ? entry.area->GetWorkMarkShare(WorkMark::Counted) : 0.0f;
}

// Unlike the base version this never calls ApplyTargets, whatever applyOnEnd says, so the flags
// can only come from OnEnd. The orders go for every kind of stop, the markers only on a restart or
// a cancellation.
void GroundFlagObjective::OnStop(EndKind kind) {
    if (kind == EndKind::StageRestarted || kind == EndKind::ObjectiveCancelled) {
        DestroyMarkers();
    }
    ClearOrders();
}

void GroundMarkObjective::DescribeFields(FieldTable<GroundMarkObjective>& fields) {
    // Inheriting the survey fields brings requiredFeatureLevel along, which GetRequiredFeatures
    // below uses with the marking feature.
    fields.Inherit<GroundFlagObjective>();
}

std::type_index GroundMarkObjective::GetDataType() const {
    return typeid(GroundMarkObjectiveData);
}

std::vector<MachineRequirement> GroundMarkObjective::GetRequiredFeatures() {
    return {MachineRequirement{kMarkFeature, requiredFeatureLevel, 0.0f}};
}

std::string GroundMarkObjective::GetDefaultHeading() {
    return Localization::GetText(text::kMarkHeading);
}

std::string GroundMarkObjective::GetDefaultText() {
    return GroundWorkTexts::MarkSentence();
}

float GroundMarkObjective::MeasureTile(const TileWorkEntry& entry) const {
    return entry.area ? entry.area->GetWorkMarkShare(WorkMark::Green) : 0.0f;
}

SITEWORK_COMPONENT(GroundFlagObjective);
SITEWORK_COMPONENT(GroundMarkObjective);

} // namespace sitework
