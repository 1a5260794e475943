// A saved objective that also keeps one code for each item it tracks (a surface-cover objective keeps the coverage of
// each vertex in it).
#include "missions/data/objective_code_array_state.h"

#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"

namespace sitework {

void ObjectiveCodeArrayState::Read(BinaryReader& reader) {
    ObjectiveState::Read(reader);
    codeValues.assign(reader.ReadLength(sizeof(std::int32_t)), 0);
    for (std::int32_t& code : codeValues) {
        code = reader.ReadInt32();
    }
}

void ObjectiveCodeArrayState::Write(BinaryWriter& writer) const {
    ObjectiveState::Write(writer);
    writer.WriteLength(codeValues.size());
    for (const std::int32_t code : codeValues) {
        writer.WriteInt32(code);
    }
}

} // namespace sitework
