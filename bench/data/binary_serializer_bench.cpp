/*
 * Times the binary serializer on lists of 20,000 records, one row writing and two reading. Each
 * record type brings its own Write and Read, and the rows that read start from bytes made out of
 * the same type. The records, and the bytes to read, are made before the timed loop, so that
 * building them does not count. Each row reports the bytes it handled, from which the library
 * works out a rate.
 */
#include "data/serializer/binary_serializer.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace sitework {
namespace {

/// About the mix of a saved machine: numbers, a position, a name and a short list.
struct Record {
    std::int32_t id = 0;
    float condition = 0;
    double money = 0;
    Vector3 position;
    std::string name;
    std::vector<std::uint16_t> parts;

    // The calls pass values without field names, so Read has to take the same fields in the same
    // order and types; a field added to one belongs at the same place in the other.
    void Write(BinaryWriter& writer) const {
        writer.WriteInt32(id);
        writer.WriteSingle(condition);
        writer.WriteDouble(money);
        writer.WriteVector3(position);
        writer.WriteString(name);
        writer.WriteObject(parts);
    }

    void Read(BinaryReader& reader) {
        id = reader.ReadInt32();
        condition = reader.ReadSingle();
        money = reader.ReadDouble();
        position = reader.ReadVector3();
        name = reader.ReadString();
        parts = reader.ReadObject<std::vector<std::uint16_t>>();
    }
};

std::vector<Record> Records() {
    std::vector<Record> records(20'000);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Names run from "Loader 0" to "Loader 19999", 8 to 12 characters, and each record holds
        // its own list of four parts.
        records[i] = {static_cast<std::int32_t>(i), 0.5f, 1e6, {1, 2, 3}, "Loader " + std::to_string(i), {1, 2, 3, 4}};
    }
    return records;
}

void WriteRecords(benchmark::State& state) {
    const std::vector<Record> records = Records();
    BinaryWriter writer;
    std::size_t written = 0;
    for (auto _ : state) {
        writer.Clear();
        writer.WriteObject(records);
        // Summed over all passes, since the rate is taken over the whole run.
        written += writer.Position();
        benchmark::DoNotOptimize(writer.Written().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(written));
    state.SetLabel("target: at least 500 MB/s");
}
BENCHMARK(WriteRecords);

void ReadRecords(benchmark::State& state) {
    const Bytes bytes = BinarySerializer::ToBytes(Records());
    for (auto _ : state) {
        // The list read is a temporary, so freeing it at the end of this statement is timed too.
        benchmark::DoNotOptimize(BinarySerializer::Deserialize<std::vector<Record>>(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetLabel("target: at least 500 MB/s");
}
BENCHMARK(ReadRecords);

/// A record of plain values, as most saved parts are: nothing in it needs memory of its own.
struct PoseRecord {
    std::int32_t id = 0;
    Vector3 position;
    Quaternion rotation;
    float condition = 0;
    double money = 0;

    void Write(BinaryWriter& writer) const {
        writer.WriteInt32(id);
        writer.WriteVector3(position);
        writer.WriteQuaternion(rotation);
        writer.WriteSingle(condition);
        writer.WriteDouble(money);
    }

    void Read(BinaryReader& reader) {
        id = reader.ReadInt32();
        position = reader.ReadVector3();
        rotation = reader.ReadQuaternion();
        condition = reader.ReadSingle();
        money = reader.ReadDouble();
    }
};

// With no string or inner list to fill, the gap to ReadRecords shows what those cost.
void ReadPlainRecords(benchmark::State& state) {
    std::vector<PoseRecord> records(20'000);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i] = {static_cast<std::int32_t>(i), {1, 2, 3}, {0, 0, 0, 1}, 0.5f, 1e6};
    }
    const Bytes bytes = BinarySerializer::ToBytes(records);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BinarySerializer::Deserialize<std::vector<PoseRecord>>(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetLabel("target: at least 500 MB/s");
}
BENCHMARK(ReadPlainRecords);

} // namespace
} // namespace sitework
