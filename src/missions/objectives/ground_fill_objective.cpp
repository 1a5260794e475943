// Fill cells of the site up to their target heights, with material of a ground type or any.
#include "missions/objectives/ground_fill_objective.h"

#include "data/localization/localization.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tool_target.h"
#include "ground/work/ground_work_area.h"
#include "missions/data/mission_record_types.h"
#include "missions/objectives/ground_fill_objective_data.h"
#include "missions/objectives/ground_work_texts.h"
#include "texts/mission_objectives.h"

namespace sitework {

// Binds the ground type to what a filling goal does: PrepareData copies it into the definition
// record, both sentences name it, MeasureTile refuses other material, and SetToolTarget hands it
// to the tools with the outline. Placing orders, weighing tiles and writing the targets stay in
// the base class, which calls the last two overrides.
std::string GroundFillObjectiveData::GetDefaultTitle() const {
    return GroundWorkTexts::FillSentence(groundType);
}

void GroundFillObjectiveData::Read(BinaryReader& reader) {
    // The type byte stands before the base record's data, and Write keeps the same order; changing
    // one alone would shift every later read.
    groundType = reader.ReadByte();
    MissionObjectiveData::Read(reader);
}

void GroundFillObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteByte(groundType);
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(GroundFillObjectiveData);

void GroundFillObjective::DescribeFields(FieldTable<GroundFillObjective>& fields) {
    fields.Inherit<GroundWorkObjective>();
}

std::type_index GroundFillObjective::GetDataType() const {
    return typeid(GroundFillObjectiveData);
}

void GroundFillObjective::PrepareData() {
    GroundWorkObjective::PrepareData();
    // The base runs first, then the type is copied, so that the record's title and the objective's
    // own text name the same material. A record of another type, or none, is left alone.
    if (auto* record = dynamic_cast<GroundFillObjectiveData*>(data.get())) {
        record->groundType = groundType;
    }
}

std::vector<MachineRequirement> GroundFillObjective::GetRequiredFeatures() {
    return {MachineRequirement{kFillFeature, 1, 0.0f}};
}

std::string GroundFillObjective::GetDefaultHeading() {
    return Localization::GetText(text::kFillHeading);
}

std::string GroundFillObjective::GetDefaultText() {
    return GroundWorkTexts::FillSentence(groundType);
}

float GroundFillObjective::MeasureTile(const TileWorkEntry& entry) const {
    if (entry.tile == nullptr) {
        return 0;
    }
    // Filled with the wrong material does not count.
    if (groundType != 0 && entry.tile->GetGroundType() != groundType) {
        return 0;
    }
    return (entry.area ? entry.area->GetWorkProgress() : 0.0f);
}

void GroundFillObjective::SetToolTarget(bool active) {
    if (!active) {
        GroundToolTarget::SetOutline({});
        GroundToolTarget::SetGroundType(0);
        return;
    }
    std::vector<Vector3> outline;
    outline.reserve(points.size());
    for (const Vector3& point : points) {
        // The points are local to the objective, so each goes through its transform before the
        // tools get it.
        outline.push_back(GetTransform().TransformPoint(point));
    }
    GroundToolTarget::SetOutline(std::move(outline));
    GroundToolTarget::SetGroundType(groundType);
}

SITEWORK_COMPONENT(GroundFillObjective);

} // namespace sitework
