/*
 * Checks the mission records on their own, without loading a mission: the sums and lists they work
 * out, and how they pass through the binary format. Objective records form trees, and payment,
 * cargo and listed objectives are gathered over those trees, partly into caches that have to be
 * cleared after a change. The format tests write bytes with the current writer or lay them out by
 * hand as an older file would, then read them with a chosen version, which decides the fields the
 * reader expects. Damaged input has to end in a FormatError.
 */
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_serializer.h"
#include "data/serializer/binary_writer.h"
#include "foundation/io/bytes.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_objective_data.h"
#include "missions/data/mission_progress_record.h"
#include "missions/data/mission_record_types.h"
#include "missions/data/mission_stage_data.h"
#include "missions/data/objective_code_array_state.h"
#include "missions/data/objective_flag_list_state.h"
#include "missions/data/objective_state.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

// Fields not passed in keep the record's defaults, and the name stays empty. Zero for optional
// means the objective is required.
std::shared_ptr<MissionObjectiveData> Record(std::int32_t quantity, float unitPrice, std::int32_t otherCosts = 0,
                                             std::int32_t optional = 0) {
    auto record = std::make_shared<MissionObjectiveData>();
    record->quantity = quantity;
    record->unitPrice = unitPrice;
    record->otherCosts = otherCosts;
    record->optional = optional;
    return record;
}

TEST(MissionObjectiveDataTest, PaysRoundedHalfToEvenAndGivesTwoPercentOfTheNet) {
    struct Case {
        std::int32_t quantity;
        float unitPrice;
        std::int32_t otherCosts;
        std::int32_t payment;
        std::int32_t experience;
    };
    // Payment is quantity times price, without the costs: 3 x 2.5 = 7.5 goes to the even 8, and
    // 0.5 to the even 0. Experience is 2% of payment less costs: 1000 - 250 = 750 gives 15, and
    // 100 - 300 = -200 gives -4, so it can be negative.
    for (const Case& c :
         {Case{3, 2.5f, 0, 8, 0}, Case{1, 0.5f, 0, 0, 0}, Case{1, 1000, 250, 1000, 15}, Case{1, 100, 300, 100, -4}}) {
        const auto record = Record(c.quantity, c.unitPrice, c.otherCosts);
        EXPECT_EQ(record->GetPayment(), c.payment) << c.quantity << " x " << c.unitPrice;
        EXPECT_EQ(record->GetXpReward({}), c.experience) << c.quantity << " x " << c.unitPrice;
    }
    // Two percent of 100000 would be 2000. The flag alone decides, so a fixed amount left at its
    // default of 0 is paid as 0 and not taken as unset.
    const auto fixed = Record(1, 100000);
    fixed->useFixedXp = true;
    EXPECT_EQ(fixed->GetXpReward({}), 0);
}

TEST(MissionObjectiveDataTest, OptionalRecordsAddOnlyWhatTheirRequiredDescendantsPay) {
    // The parent's own 700 is left out because it is optional, but its required children still
    // count: 100 + 200 = 300.
    const auto optionalParent = Record(1, 700, 0, 1);
    optionalParent->children = {Record(1, 100), Record(1, 200)};
    EXPECT_EQ(optionalParent->GetTotalPayment(), 300);

    // The optional record in the middle drops only its own 50; the search goes on below it, so the
    // total is 1000 + 5. The list of descendants follows the same rule and holds just the
    // grandchild.
    const auto optionalChild = Record(1, 50, 0, 1);
    optionalChild->children = {Record(1, 5)};
    const auto parent = Record(1, 1000);
    parent->children = {optionalChild};
    EXPECT_EQ(parent->GetTotalPayment(), 1005);
    EXPECT_TRUE(parent->GetListedDescendants().size() == 1 &&
                parent->GetListedDescendants()[0] == optionalChild->children[0]);
}

TEST(MissionObjectiveDataTest, TheCombinedCargoIsKeptApartFromTheRecordsOwn) {
    const auto parent = Record(1, 1);
    parent->cargoUsed.Set("Pipes", 2);
    const auto child = Record(1, 1);
    child->cargoUsed.Set("Pipes", 3);
    child->cargoUsed.Set("Bricks", 1);
    parent->children = {child};
    const CargoCounts& all = parent->GetAllCargoUsed();
    // Equal addresses show that both calls hand out one stored object and do not build a new one
    // each time.
    EXPECT_EQ(&all, &parent->GetAllCargoUsed());
    EXPECT_EQ(*all.Find("Pipes"), 5);
    EXPECT_EQ(*all.Find("Bricks"), 1);
    // The sum of 2 + 3 must not be written back into the parent's own counts, or a later sum would
    // count the child's pipes twice.
    EXPECT_EQ(*parent->cargoUsed.Find("Pipes"), 2);
}

/// Writes a record as the current format does, then reads it back as a file of `version` would be read.
std::shared_ptr<MissionObjectiveData> ReadAs(const Bytes& bytes, FormatVersion version) {
    // The bytes are taken as they are; only the reader is told the version. They must already have
    // the layout of that version.
    BinaryReader reader(bytes, version);
    return ReadObjectiveData(reader);
}

/// The record's stream as an old file held it: only the fields of that version.
Bytes OldRecord(FormatVersion version) {
    BinaryWriter writer;
    // The class name comes first, because the reader picks the class to create from it; the
    // record's own name follows. The writes below must keep the order in which the reader takes
    // the fields.
    writer.WriteString("MissionObjectiveData");
    writer.WriteString("obj7");
    writer.WriteInt32(4);
    // The comparisons are strict, so a field guarded by 1.8 appears only in files newer than that,
    // and a 1.8 file itself lacks it.
    if (version > FormatVersion{1, 8}) {
        writer.WriteSingle(2.5f);
    }
    if (version > FormatVersion{1, 7}) {
        writer.WriteInt32(30);
        writer.WriteBoolean(true);
        writer.WriteInt32(12);
    }
    writer.WriteBoolean(true);
    writer.WriteInt32(0);
    writer.WriteBoolean(false);
    writer.WriteInt32(0);
    if (version > FormatVersion{1, 6}) {
        writer.WriteBoolean(true);
        writer.WriteInt32(3100);
    }
    writer.WriteInt32(0); // cargo
    if (version > FormatVersion{1, 3}) {
        writer.WriteBoolean(true);
    }
    writer.WriteInt32(0); // features
    if (version > FormatVersion{1, 4}) {
        // A list is written as its count and then its entries: here one machine type, 9.
        writer.WriteInt32(1);
        writer.WriteInt32(9);
    }
    writer.WriteInt32(0); // children
    return writer.TakeBytes();
}

TEST(MissionObjectiveDataTest, FieldsAddedLaterKeepTheirDefaultsInOlderFiles) {
    // 1.8 is not above 1.8, so the unit price is missing and stays at 1. It is above 1.7, so the
    // costs of 30 and the fixed experience of 12 are in the stream.
    const auto at18 = ReadAs(OldRecord({1, 8}), {1, 8});
    EXPECT_EQ(at18->unitPrice, 1.0f);
    EXPECT_EQ(at18->otherCosts, 30);
    EXPECT_TRUE(at18->useFixedXp);
    EXPECT_EQ(at18->fixedXp, 12);

    // 1.3 passes none of the guards, so the values they would have written, such as costs of 30 or
    // machine type 9, must not show up.
    const auto at13 = ReadAs(OldRecord({1, 3}), {1, 3});
    EXPECT_FALSE(at13->featuresLocked);
    EXPECT_TRUE(at13->machineTypes.empty());
    EXPECT_FALSE(at13->hasDescriptionId);
    EXPECT_EQ(at13->otherCosts, 0);

    const auto newest = ReadAs(OldRecord(FormatVersion::Newest()), FormatVersion::Newest());
    EXPECT_EQ(newest->unitPrice, 2.5f);
    EXPECT_EQ(newest->machineTypes, std::vector<std::int32_t>{9});
    EXPECT_EQ(newest->descriptionId, 3100);
}

TEST(MissionObjectiveDataTest, AChildOfAnUnknownClassFailsTheWholeRecord) {
    BinaryWriter writer;
    writer.WriteString("NoSuchObjectiveData");
    writer.WriteString("obj1");
    const Bytes bytes = writer.TakeBytes();
    BinaryReader reader(bytes);
    // A record carries no length, as the layout in OldRecord shows, so a reader cannot step over a
    // class it does not know. Failing here keeps it from reading the following bytes as something
    // else.
    EXPECT_THROW(ReadObjectiveData(reader), FormatError);
}

TEST(MissionObjectiveDataTest, ANestedTreeComesBackWhole) {
    const auto parent = Record(2, 10.5f, 3);
    parent->name = "obj0";
    parent->cargoUsed.Set("Pipes", 2);
    parent->requiredFeatures.push_back({4, 2, 1.5f});
    parent->machineTypes = {3, 5};
    parent->children = {Record(1, 7)};
    BinaryWriter writer;
    WriteObjectiveData(writer, *parent);
    const Bytes bytes = writer.TakeBytes();
    const auto read = ReadAs(bytes, FormatVersion::Newest());
    EXPECT_EQ(read->name, "obj0");
    // Payment is derived from quantity and price, 2 x 10.5 = 21, so comparing it checks both
    // fields at once.
    EXPECT_EQ(read->GetPayment(), parent->GetPayment());
    EXPECT_EQ(*read->cargoUsed.Find("Pipes"), 2);
    EXPECT_EQ(read->requiredFeatures, parent->requiredFeatures);
    EXPECT_EQ(read->machineTypes, parent->machineTypes);
    // An ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(read->children.size(), 1u);
    EXPECT_EQ(read->children[0]->GetPayment(), 7);
}

TEST(ObjectiveStateTest, OldSavesStoredTheResultAsAFlag) {
    BinaryWriter writer;
    writer.WriteString("obj3");
    writer.WriteInt32(static_cast<std::int32_t>(ObjectiveRunState::Done));
    writer.WriteSingle(1.0f);
    // In a 1.1 stream this flag stands for the result, and false reads back as Failed. The active
    // time and childrenStarted after it come out right only if the reader takes the flag at its
    // own width.
    writer.WriteBoolean(false);
    writer.WriteSingle(12.0f);
    writer.WriteBoolean(true);
    const Bytes bytes = writer.TakeBytes();
    ObjectiveState state;
    BinaryReader reader(bytes, {1, 1});
    state.Read(reader);
    EXPECT_EQ(state.result, ObjectiveResult::Failed);
    EXPECT_EQ(state.activeTime, 12.0f);
    EXPECT_TRUE(state.childrenStarted);
}

TEST(ObjectiveStateTest, TheDerivedStatesKeepTheirListsAfterTheBase) {
    ObjectiveFlagListState flags;
    flags.name = "obj1";
    flags.flagValues = {true, false, true};
    ObjectiveCodeArrayState codes;
    codes.codeValues = {7, -1};
    const auto flagsBack = BinarySerializer::Deserialize<ObjectiveFlagListState>(BinarySerializer::ToBytes(flags));
    const auto codesBack = BinarySerializer::Deserialize<ObjectiveCodeArrayState>(BinarySerializer::ToBytes(codes));
    EXPECT_EQ(flagsBack.name, "obj1");
    EXPECT_EQ(flagsBack.flagValues, flags.flagValues);
    EXPECT_EQ(codesBack.codeValues, codes.codeValues);
    // Saves hold this name to pick the class when reading, so it has to stay stable. The test of
    // damaged records looks for the same text in the bytes.
    EXPECT_EQ(MissionRecordTypes::StateName(typeid(flags)), "ObjectiveFlagListState");
}

TEST(MissionProgressRecordTest, WithoutAMissionTheSectionIsOneByte) {
    const Bytes bytes = BinarySerializer::ToBytes(MissionProgressRecord{});
    // The single zero byte is hasMission. Nothing follows it, so the reader must stop there and
    // not expect the other fields.
    EXPECT_EQ(bytes, Bytes{0});
    EXPECT_FALSE(BinarySerializer::Deserialize<MissionProgressRecord>(bytes).hasMission);
}

// A mission in the middle of its second stage, holding an objective state of a derived class, so
// reading has to restore the class as well as the fields. Each call builds a new record, which a
// test may then damage freely.
MissionProgressRecord SavedMission() {
    MissionProgressRecord record;
    record.hasMission = true;
    record.missionName = "practice_yard";
    record.currentStageName = "stage1";
    record.currentStageIndex = 1;
    record.selectedStageNames = {"stage0", "stage1"};
    record.startMachineId = 4;
    record.missionMachineId = 9;
    StageProgressRecord& stage = record.stageRecords["stage1"];
    stage.stageName = "stage1";
    stage.stageState = MissionStageState::Running;
    stage.timer = 31.5f;
    auto flags = std::make_shared<ObjectiveFlagListState>();
    flags->name = "obj2";
    flags->flagValues = {true};
    stage.objectiveStates.Set("obj2", flags);
    return record;
}

TEST(MissionProgressRecordTest, ASavedMissionComesBackWithItsStagesAndStateClasses) {
    const MissionProgressRecord back =
        BinarySerializer::Deserialize<MissionProgressRecord>(BinarySerializer::ToBytes(SavedMission()));
    EXPECT_EQ(back.currentStageIndex, 1);
    EXPECT_EQ(back.selectedStageNames, SavedMission().selectedStageNames);
    EXPECT_EQ(back.missionMachineId, 9);
    EXPECT_EQ(back.startMachineId, 4) << "the machine handed back when the job's own one goes";
    const StageProgressRecord* stage = back.stageRecords.Find("stage1");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->timer, 31.5f);
    // The states are held through a pointer to their base. The cast succeeds only if the reader
    // created the derived class again; a plain base state would have lost the flags.
    const auto* flags = dynamic_cast<const ObjectiveFlagListState*>(stage->objectiveStates.Find("obj2")->get());
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->flagValues, std::vector<bool>{true});
}

TEST(MissionProgressRecordTest, ASaveOfFormat06HasNoMissionMachine) {
    MissionProgressRecord record = SavedMission();
    record.stageRecords["stage1"].objectiveStates.Clear(); // their results were flags then
    const Bytes bytes = BinarySerializer::ToBytes(record);
    // Cutting four bytes works only while the machine id, a 32-bit number, is the last thing
    // written. A field added after it would need a different cut here.
    const Bytes old(bytes.begin(), bytes.end() - 4); // the machine id was added after 0.6
    EXPECT_EQ(BinarySerializer::Deserialize<MissionProgressRecord>(old, {0, 6}).missionMachineId, 0);
}

TEST(MissionProgressRecordTest, DamagedRecordsFailRatherThanReadOnMisaligned) {
    MissionProgressRecord negative = SavedMission();
    // The negative index can be written without trouble; it is the reader that has to refuse it.
    negative.currentStageIndex = -5;
    EXPECT_THROW(BinarySerializer::Deserialize<MissionProgressRecord>(BinarySerializer::ToBytes(negative)),
                 FormatError);

    Bytes unknownClass = BinarySerializer::ToBytes(SavedMission());
    const std::string known = "ObjectiveFlagListState";
    // Only the first letter of the stored class name is changed. Its length stays the same and all
    // later bytes keep their places, so the unknown class is the one thing wrong with the stream.
    const auto at = std::search(unknownClass.begin(), unknownClass.end(), known.begin(), known.end());
    ASSERT_NE(at, unknownClass.end());
    *at = 'X';
    EXPECT_THROW(BinarySerializer::Deserialize<MissionProgressRecord>(unknownClass), FormatError);

    Bytes hugeCount = BinarySerializer::ToBytes(SavedMission());
    // With half of the bytes gone, the stream ends before everything it announces has been read.
    hugeCount.resize(hugeCount.size() / 2);
    EXPECT_THROW(BinarySerializer::Deserialize<MissionProgressRecord>(hugeCount), FormatError);
}

TEST(MissionStageDataTest, FeaturesOfOneIdReduceToThoseNoOtherCovers) {
    struct Case {
        std::vector<MachineRequirement> collected;
        std::vector<MachineRequirement> kept;
    };
    // An entry is dropped when another of the same id is at least as high in both other numbers:
    // {4, 2, 1} covers {4, 1, 1}. In the second case each entry is higher in one number, so both
    // stay. In the third the ids keep the order of their first appearance, 7 before 4.
    const std::vector<Case> cases{
        {{{4, 1, 1}, {4, 2, 1}}, {{4, 2, 1}}},
        {{{4, 2, 1}, {4, 1, 5}}, {{4, 1, 5}, {4, 2, 1}}},
        {{{7, 1, 0}, {4, 1, 0}, {7, 3, 0}}, {{7, 3, 0}, {4, 1, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReduceMachineRequirements(c.collected), c.kept);
    }
}

TEST(MissionStageDataTest, SumsAndListsOverItsObjectives) {
    MissionStageData stage;
    // Asking the empty stage first is deliberate: it fills the caches that the later calls have to
    // get past.
    EXPECT_EQ(stage.GetTotalPayment(), 0);
    EXPECT_TRUE(stage.GetListedObjectives().empty());
    const auto first = Record(1, 100, 10);
    first->machineTypes = {3};
    const auto second = Record(1, 50);
    second->machineTypes = {3, 4};
    stage.objectives = {first, second, Record(1, 900, 0, 1)};
    // The empty list was worked out already: new objectives need the caches cleared.
    EXPECT_TRUE(stage.GetListedObjectives().empty());
    stage.ClearCaches();
    // The optional record's 900 is left out, so 100 + 50 remains, and it is missing from the two
    // listed objectives as well. Machine type 3 is needed by both records but appears once.
    EXPECT_EQ(stage.GetTotalPayment(), 150);
    EXPECT_EQ(stage.GetTotalOtherCosts(), 10);
    EXPECT_EQ(stage.GetRequiredMachineTypes(), (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(stage.GetListedObjectives().size(), 2u);
}

TEST(MissionDataTest, ComesBackWithItsStagesAndTheTotalReward) {
    MissionData written;
    written.name = "old_job";
    written.availabilityFlag = true;
    written.extraValue2 = 5;
    written.extraValue3 = 6;
    written.stages.emplace_back().name = "stage0";
    written.stages[0].objectives = {Record(1, 400)};
    written.baseReward = 100;
    BinaryWriter writer;
    written.Write(writer);
    const Bytes bytes = writer.TakeBytes();
    MissionData newest;
    BinaryReader newestReader(bytes, FormatVersion::Newest());
    newest.Read(newestReader);
    EXPECT_TRUE(newest.availabilityFlag);
    EXPECT_EQ(newest.extraValue3, 6);
    // The total is not set by the test; it comes out as the base reward of 100 plus the stage's
    // 400.
    EXPECT_EQ(newest.totalReward, 500);
    // The stage was given no mission name above, so this one must have come from the mission's
    // record.
    EXPECT_EQ(newest.stages[0].missionName, "old_job");
}

} // namespace
} // namespace sitework
