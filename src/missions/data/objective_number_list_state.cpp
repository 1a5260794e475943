// A saved objective that also keeps a list of measured numbers (a ground-filling objective keeps heights in it).
#include "missions/data/objective_number_list_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"

namespace sitework {

void ObjectiveNumberListState::Read(BinaryReader& reader) {
    ObjectiveState::Read(reader);
    numberValues = reader.ReadObject<std::vector<float>>();
}

void ObjectiveNumberListState::Write(BinaryWriter& writer) const {
    ObjectiveState::Write(writer);
    writer.WriteObject(numberValues);
}

} // namespace sitework
