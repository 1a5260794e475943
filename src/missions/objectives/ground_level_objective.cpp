// Grade cells of the site to their target heights, whether they stand above or below them.
#include "missions/objectives/ground_level_objective.h"

#include "data/localization/localization.h"
#include "engine_api/resources/field_table.h"
#include "missions/data/mission_record_types.h"
#include "missions/objectives/ground_flatten_objective.h"
#include "missions/objectives/ground_flatten_objective_data.h"
#include "missions/objectives/ground_level_objective_data.h"
#include "missions/objectives/ground_work_texts.h"
#include "texts/mission_objectives.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

// Supplies the names, sentences and machine needs of the grading and the flattening goal, while
// the work itself runs in the base class. Neither overrides MeasureTile, so both count the plain
// work progress of their orders. Flattening derives from grading and keeps its order kind, machine
// feature and level; it changes the record type, the wording and the popup.
std::string GroundLevelObjectiveData::GetDefaultTitle() const {
    return GroundWorkTexts::ZoneSentence(static_cast<std::int32_t>(text::kGradeTitle));
}

SITEWORK_OBJECTIVE_DATA(GroundLevelObjectiveData);

std::string GroundFlattenObjectiveData::GetDefaultTitle() const {
    return GroundWorkTexts::ZoneSentence(static_cast<std::int32_t>(text::kFlattenTitle));
}

SITEWORK_OBJECTIVE_DATA(GroundFlattenObjectiveData);

void GroundLevelObjective::DescribeFields(FieldTable<GroundLevelObjective>& fields) {
    fields.Inherit<GroundWorkObjective>();
    // The level is the least that may be left to content: it stays 1 unless set there, and
    // flattening goals take the same field through Inherit.
    fields.Add("requiredFeatureLevel", &GroundLevelObjective::requiredFeatureLevel);
}

std::type_index GroundLevelObjective::GetDataType() const {
    return typeid(GroundLevelObjectiveData);
}

std::vector<MachineRequirement> GroundLevelObjective::GetRequiredFeatures() {
    return {MachineRequirement{kLevelFeature, requiredFeatureLevel, 0.0f}};
}

std::string GroundLevelObjective::GetDefaultHeading() {
    return Localization::GetText(text::kGradeHeading);
}

std::string GroundLevelObjective::GetDefaultText() {
    // The definition record builds its title from the same text id, so a goal reads alike from its
    // record and from the running objective; change both together.
    return GroundWorkTexts::ZoneSentence(static_cast<std::int32_t>(text::kGradeTitle));
}

SITEWORK_COMPONENT(GroundLevelObjective);

void GroundFlattenObjective::DescribeFields(FieldTable<GroundFlattenObjective>& fields) {
    fields.Inherit<GroundLevelObjective>();
}

std::type_index GroundFlattenObjective::GetDataType() const {
    return typeid(GroundFlattenObjectiveData);
}

std::string GroundFlattenObjective::GetDefaultHeading() {
    return Localization::GetText(text::kFlattenHeading);
}

std::string GroundFlattenObjective::GetDefaultText() {
    return GroundWorkTexts::ZoneSentence(static_cast<std::int32_t>(text::kFlattenTitle));
}

void GroundFlattenObjective::ShowInformation() {
    // ShowTarget is handed over as a callback bound to this objective. The base version uses the
    // popup call that also takes a button text.
    PopupManager::ShowMessage(GetHeading(), GetTitle(), {this, &GroundFlattenObjective::ShowTarget});
}

SITEWORK_COMPONENT(GroundFlattenObjective);

} // namespace sitework
