/*
 * Checks the binary layout of objective records by writing them with BinaryWriter and reading the
 * bytes back with BinaryReader. A shared helper does the round trip and demands that no bytes are
 * left over. The tests add to it a read field by field, which pins the order, and a version handed
 * to the reader, which stands for the age of the file.
 */
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "missions/objectives/coupling_objective_data.h"
#include "missions/objectives/ground_work_state.h"
#include "missions/objectives/machine_part_value_objective_data.h"
#include "missions/objectives/zone_reach_objective_data.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// Writes the record and reads it back into a fresh one, as a file of `version` would hold it.
template <class Record>
Record RoundTrip(const Record& written, FormatVersion version = FormatVersion::Newest()) {
    BinaryWriter writer;
    written.Write(writer);
    const Bytes bytes = writer.TakeBytes();
    BinaryReader reader(bytes, version);
    Record read;
    read.Read(reader);
    // Comparing fields alone could miss a value that Write puts out and Read skips at the end; the
    // leftover bytes show it.
    EXPECT_EQ(reader.Remaining(), 0u);
    return read;
}

TEST(ObjectiveRecordTest, OwnFieldsComeFirstThenTheBase) {
    ZoneReachObjectiveData zone;
    zone.reachMode = 0;
    zone.zoneSource = 2;
    zone.filterKind = 1;
    zone.featureId = 16;
    zone.locationName = "Quarry";
    zone.name = "obj3";
    BinaryWriter writer;
    zone.Write(writer);
    const Bytes bytes = writer.TakeBytes();
    // Six int32 and then the name's length, before anything of the base.
    BinaryReader reader(bytes);
    EXPECT_EQ(reader.ReadInt32(), 0);
    EXPECT_EQ(reader.ReadInt32(), 2);
    EXPECT_EQ(reader.ReadInt32(), 1);
    // This field and the sixth are read only to move past them, as the test gives them no value of
    // its own.
    reader.ReadInt32();
    EXPECT_EQ(reader.ReadInt32(), 16);
    reader.ReadInt32();
    EXPECT_EQ(reader.ReadString(), "Quarry");

    const ZoneReachObjectiveData read = RoundTrip(zone);
    EXPECT_EQ(read.locationName, "Quarry");
    EXPECT_EQ(read.name, "obj3");
    EXPECT_EQ(read.zoneSource, 2);

    CouplingObjectiveData coupling;
    coupling.couplingMode = 1;
    // Four different values, so a field read into its neighbour's place shows up.
    coupling.carrierTypeId = 4;
    coupling.attachedKind = 2;
    coupling.attachedFeatureLevel = 3;
    const CouplingObjectiveData couplingRead = RoundTrip(coupling);
    EXPECT_EQ(couplingRead.couplingMode, 1);
    EXPECT_EQ(couplingRead.carrierTypeId, 4);
    EXPECT_EQ(couplingRead.attachedKind, 2);
    EXPECT_EQ(couplingRead.attachedFeatureLevel, 3);
}

TEST(ObjectiveRecordTest, OlderFilesLackTheFieldsAddedLater) {
    MachinePartValueObjectiveData part;
    part.targetValue = 0.8f;
    part.partName = "Body";
    part.valueKind = 1;
    const MachinePartValueObjectiveData current = RoundTrip(part);
    EXPECT_EQ(current.partName, "Body");
    EXPECT_EQ(current.valueKind, 1);

    GroundWorkState state;
    state.name = "obj1";
    state.tileProgress = {0.5f, 0.25f};
    // Both fractions are exact in binary, so the vectors can be compared with plain equality.
    EXPECT_EQ(RoundTrip(state, FormatVersion{1, 7}).tileProgress, state.tileProgress);
    // A save of 1.6 holds the base state alone.
    BinaryWriter stateWriter;
    // The qualified call runs the base class's Write alone, so the bytes hold no tileProgress
    // although the state has two values.
    state.ObjectiveState::Write(stateWriter);
    const Bytes stateBytes = stateWriter.TakeBytes();
    BinaryReader oldReader(stateBytes, FormatVersion{1, 6});
    GroundWorkState oldState;
    oldState.Read(oldReader);
    EXPECT_EQ(oldReader.Remaining(), 0u);
    EXPECT_TRUE(oldState.tileProgress.empty());
    EXPECT_EQ(oldState.name, "obj1");
}

} // namespace
} // namespace sitework::test
