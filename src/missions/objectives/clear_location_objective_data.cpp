// The definition record of a clearing objective: the place to be cleared, before the fields of every objective record.
#include "missions/objectives/clear_location_objective_data.h"

#include "data/localization/localization.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "missions/data/mission_record_types.h"
#include "texts/missions_cargo.h"

namespace sitework {

std::string ClearLocationObjectiveData::GetDefaultTitle() const {
    return Localization::GetText(text::kClearPlaceRecord);
}

void ClearLocationObjectiveData::Read(BinaryReader& reader) {
    locationName = reader.ReadString();
    MissionObjectiveData::Read(reader);
}

void ClearLocationObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteString(locationName);
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(ClearLocationObjectiveData);

} // namespace sitework
