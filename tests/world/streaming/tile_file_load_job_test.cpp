/*
 * Writes gzip files into a temporary folder, runs the load job on them directly and checks the
 * bytes, the failure flag and the logged errors. The fixture points the file store at that folder
 * and collects error messages through a log sink, so a test just calls Write() and then Load().
 */
#include "data/streams/gzip.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/io/file_store.h"
#include "support/temporary_directory.h"
#include "world/streaming/tile_file_load_job.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

namespace sitework {
namespace {

class TileFileLoadJobTest : public testing::Test {
protected:
    TileFileLoadJobTest()
        : sink([this](LogType type, std::string_view text) {
              if (type == LogType::Error) {
                  errors.emplace_back(text);
              }
          }) {
        FileStore::Init({folder.Path(), folder.Path(), folder.Path()});
    }
    // The body runs before the members are destroyed, so the engine's statics are reset while the
    // folder and the sink still exist.
    ~TileFileLoadJobTest() override { ResetEngineStatics(); }

    void Write(const std::string& name, ByteSpan bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before Load() opens it.
        std::ofstream(folder.Path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TileFileLoadResult Load(const std::string& name) {
        TileFileLoadJob job(name, nullptr);
        job.Execute();
        return std::move(job.result);
    }

    test::TemporaryDirectory folder;
    std::vector<std::string> errors;
    // Declared after the error list, which its callback appends to, so it is gone before the list
    // is.
    LogSink sink;
};

TEST_F(TileFileLoadJobTest, DeliversTheWholeContentAlsoBeyondOneMebibyte) {
    Bytes large(0x100000 + 4096);
    for (std::size_t i = 0; i < large.size(); ++i) {
        // The pattern repeats every 251 bytes, which divides no power of two, so a block of such a
        // size that was lost or doubled would show in the comparison.
        large[i] = static_cast<std::uint8_t>(i * 7 % 251);
    }
    Write("area_1_2.gz", Gzip::Compress(large));
    const TileFileLoadResult result = Load("area_1_2.gz");
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.byteCount, static_cast<std::int32_t>(large.size()));
    EXPECT_EQ(result.buffer, large);
    EXPECT_TRUE(errors.empty());
}

/// The packed bytes with a trailer that claims the most a gzip file can hold.
Bytes Boasting(Bytes packed) {
    // A gzip file ends with its unpacked size in four little-endian bytes, so this claims
    // 4294967295 bytes for data that holds 5000.
    std::fill(packed.end() - 4, packed.end(), 0xFF);
    return packed;
}

TEST_F(TileFileLoadJobTest, DamagedDataFailsAndIsLogged) {
    Bytes packed = Gzip::Compress(Bytes(5000, 42));
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"cut.gz", Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2))},
        {"noise.gz", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"bomb.gz", Gzip::Compress(Bytes(TileFileLoadJob::kMaxUnpackedSize + 1, 0))},
        {"boast.gz", Boasting(packed)},
    };
    for (const auto& c : cases) {
        Write(c.name, c.bytes);
        errors.clear();
        const TileFileLoadResult result = Load(c.name);
        EXPECT_TRUE(result.failed) << c.name;
        EXPECT_EQ(result.byteCount, 0) << c.name;
        // Exactly one error is expected per file, and it must name the file.
        EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr(c.name))) << c.name;
    }
}

// A missing file is told from a damaged one by the failure flag and the log, since the byte count
// is 0 in both cases.
TEST_F(TileFileLoadJobTest, AMissingFileGivesNoBytesAndNoFailure) {
    const TileFileLoadResult result = Load("area_9_9.gz");
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.byteCount, 0);
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace sitework
