/*
 * Runs the file store against real folders: streaming files are read, persistent ones written, and
 * files stay open under their name until they are closed. The store is static, so each test sets
 * it up through the fixture and closes it again at the end. A separate test counts the pieces in
 * which one stream is copied to another.
 */
#include "foundation/io/file_store.h"
#include "foundation/io/memory_stream.h"
#include "foundation/io/whole_file.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using testing::ElementsAre;

class FileStoreTest : public test::EngineTest {
protected:
    // The persistent folder is made here because some tests open files for writing before anything
    // else has been put there.
    FileStoreTest() {
        FileStore::Init({folders.Path() / "data", folders.Path() / "streaming", folders.Path() / "persistent"});
        std::filesystem::create_directories(folders.Path() / "persistent");
    }
    // This body runs before the folders member is destroyed, so the files are closed while their
    // folders still belong to the fixture.
    ~FileStoreTest() override { FileStore::CloseAll(); }

    void WriteStreaming(const char* name, std::string_view text) {
        folders.Write(std::string("streaming/") + name, text);
    }
    // Reads the disk directly and not through the store, so it sees only what has really reached
    // the file.
    std::string ReadPersistent(const char* name) {
        const Bytes bytes = ReadFile(folders.Path() / "persistent" / name);
        return {bytes.begin(), bytes.end()};
    }

    test::TemporaryDirectory folders;
};

TEST_F(FileStoreTest, AFileIsOpenedOnceUntilItIsClosed) {
    WriteStreaming("texts.bin", "abc");
    const std::shared_ptr<Stream> first = FileStore::OpenRead("texts.bin");
    ASSERT_TRUE(first);
    EXPECT_EQ(FileStore::OpenRead("texts.bin"), first);
    EXPECT_NE(FileStore::OpenRead("sub/../texts.bin"), first); // another text of the name is another entry

    std::filesystem::remove(folders.Path() / "streaming" / "texts.bin");
    // The file is gone from the disk, but the open entry still answers for it. After Close the
    // disk decides, and the answer turns to false.
    EXPECT_TRUE(FileStore::Exists("texts.bin"));
    EXPECT_TRUE(FileStore::Close("texts.bin"));
    EXPECT_FALSE(FileStore::Close("texts.bin"));
    EXPECT_FALSE(FileStore::Exists("texts.bin"));
    EXPECT_FALSE(FileStore::OpenRead("texts.bin"));
    EXPECT_FALSE(FileStore::OpenReadDirect("texts.bin"));
    EXPECT_TRUE(TakeErrors().empty()); // a missing streaming file is no error
}

TEST_F(FileStoreTest, AFileThatCannotBeOpenedIsLoggedOnce) {
    // OpenWrite does not create the missing folder: it returns nothing and logs one error that
    // names the path.
    EXPECT_FALSE(FileStore::OpenWrite("no folder/slot.sav"));
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("no folder")));
}

TEST_F(FileStoreTest, CopyReplacesTheWholeTargetWithTheWholeSource) {
    WriteStreaming("preset.sav", "short");
    folders.Write("persistent/slot.sav", "a much longer old file");
    const std::shared_ptr<Stream> source = FileStore::OpenRead("preset.sav");
    std::uint8_t skipped[2];
    source->Read(skipped); // a source that was read from already is copied from its start
    // The target is already open for writing when Copy is called, and the copy must succeed all
    // the same.
    FileStore::OpenWrite("slot.sav");

    EXPECT_TRUE(FileStore::Copy("preset.sav", "slot.sav"));
    // Five bytes replace a longer text, so a copy that did not cut the target would leave the old
    // tail behind.
    EXPECT_EQ(ReadPersistent("slot.sav"), "short");

    WriteStreaming("empty.sav", "");
    EXPECT_TRUE(FileStore::Copy("empty.sav", "slot.sav"));
    EXPECT_EQ(ReadPersistent("slot.sav"), "");

    EXPECT_FALSE(FileStore::Copy("missing.sav", "slot.sav"));
    std::filesystem::create_directories(folders.Path() / "persistent" / "taken.sav");
    EXPECT_FALSE(FileStore::Copy("preset.sav", "taken.sav")); // a folder stands in the way
    // Takes whatever the refused copies have logged without checking it.
    TakeErrors();
}

TEST_F(FileStoreTest, CloseAllLetsGoOfEveryFile) {
    WriteStreaming("a.bin", "a");
    FileStore::OpenRead("a.bin");
    FileStore::OpenWrite("b.bin");
    FileStore::CloseAll();
    // Files for reading and for writing are closed by different calls, and CloseAll must have
    // emptied both sets.
    EXPECT_FALSE(FileStore::Close("a.bin"));
    EXPECT_FALSE(FileStore::CloseWrite("b.bin"));
    std::filesystem::remove(folders.Path() / "streaming" / "a.bin");
    EXPECT_FALSE(FileStore::Exists("a.bin"));
}

/// Notes the size of every write.
class WriteCounter final : public Stream {
public:
    std::vector<std::size_t> writes;
    std::size_t length = 0;

    std::size_t Read(std::span<std::uint8_t>) override { return 0; }
    void Write(ByteSpan bytes) override {
        writes.push_back(bytes.size());
        length += bytes.size();
    }
    std::size_t Length() const override { return length; }
    // Writes only ever append here, so the position is the length.
    std::size_t Position() const override { return length; }
    void SetPosition(std::size_t) override {}
};

TEST(StreamUtilTest, CopiesInPiecesOf32KiB) {
    MemoryStream source(Bytes(70000, 7));
    WriteCounter target;
    StreamUtil::CopyStream(source, target);
    // 70000 = 32768 + 32768 + 4464, and no empty write follows the last piece.
    EXPECT_THAT(target.writes, ElementsAre(32768, 32768, 4464));
    EXPECT_EQ(target.Length(), 70000u);
}

} // namespace
} // namespace sitework
