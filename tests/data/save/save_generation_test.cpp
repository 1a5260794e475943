#include "data/save/save_generation.h"
#include "foundation/io/whole_file.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

namespace sitework {

namespace {

/// A slot folder with a save and a ground tile of the previous set.
class SaveGenerationTest : public test::EngineTest {
protected:
    SaveGenerationTest() {
        WriteFileAtomically(Save(), AsBytes("old save"));
        WriteFileAtomically(Tile(), AsBytes("old tile"));
    }

    std::filesystem::path Save() const { return folder.Path() / "career1.sav"; }
    std::filesystem::path Tile() const { return folder.Path() / "tile_1_2.gnd"; }
    std::string Read(const std::filesystem::path& path) const { return std::string(AsText(ReadFile(path))); }
    /// A file of the save's own left in the folder besides its files.
    bool Leftovers() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            if (entry.is_regular_file() &&
                (entry.path().extension() == ".next" || entry.path().filename() == SaveGeneration::kCommitFile)) {
                return true;
            }
        }
        return false;
    }

    test::TemporaryDirectory folder;
};

TEST_F(SaveGenerationTest, TheFilesOfASaveTakeTheirPlacesTogetherOrNotAtAll) {
    {
        SaveGeneration cut(folder.Path());
        cut.Write(Save(), AsBytes("new save"));
        SaveGeneration::WriteFile(Tile(), AsBytes("new tile"));
        EXPECT_EQ(Read(Tile()), "old tile") << "nothing changes before the switch";
    }
    EXPECT_EQ(Read(Save()), "old save");
    EXPECT_EQ(Read(Tile()), "old tile");
    EXPECT_FALSE(Leftovers());

    SaveGeneration whole(folder.Path());
    whole.Write(Save(), AsBytes("new save"));
    SaveGeneration::WriteFile(Tile(), AsBytes("new tile"));
    whole.Commit();
    EXPECT_EQ(Read(Save()), "new save");
    EXPECT_EQ(Read(Tile()), "new tile");
    EXPECT_FALSE(Leftovers());
}

// A set's files are the slot folder's own, where alone a read looks for what a save cut short left: a file below it,
// such as a backup's, is written at once while a set is open.
TEST_F(SaveGenerationTest, AFileBelowTheFolderIsNoPartOfTheSet) {
    const std::filesystem::path ground = folder.Path() / "backups" / "career1.sav.backup0.ground";
    std::filesystem::create_directories(ground);
    {
        SaveGeneration cut(folder.Path());
        SaveGeneration::WriteFile(ground / "tile_1_2.gnd", AsBytes("backed up"));
    }
    EXPECT_EQ(Read(ground / "tile_1_2.gnd"), "backed up");
    EXPECT_FALSE(std::filesystem::exists(ground / "tile_1_2.gnd.next"));
}

TEST_F(SaveGenerationTest, AReadAfterAKillFinishesASwitchThatHadItsListAndDropsOneThatHadNot) {
    // Killed after the list, with the save in its place and the tile not yet.
    WriteFileAtomically(Save(), AsBytes("new save"));
    WriteFileAtomically(folder.Path() / "tile_1_2.gnd.next", AsBytes("new tile"));
    WriteFileAtomically(folder.Path() / SaveGeneration::kCommitFile, AsBytes("career1.sav\ntile_1_2.gnd\n../away\n"));
    SaveGeneration::Recover(folder.Path());
    EXPECT_EQ(Read(Save()), "new save");
    EXPECT_EQ(Read(Tile()), "new tile");
    EXPECT_FALSE(Leftovers());

    // Killed before the list.
    WriteFileAtomically(folder.Path() / "career1.sav.next", AsBytes("newer save"));
    SaveGeneration::Recover(folder.Path());
    EXPECT_EQ(Read(Save()), "new save");
    EXPECT_FALSE(Leftovers());
}

TEST_F(SaveGenerationTest, AFileThatCannotBeWrittenSpoilsTheSetAndTheOldOneStays) {
    std::filesystem::create_directories(folder.Path() / "tile_1_2.gnd.next" / "blocked");
    SaveGeneration generation(folder.Path());
    generation.Write(Save(), AsBytes("new save"));
    EXPECT_THROW(SaveGeneration::WriteFile(Tile(), AsBytes("new tile")), IoError);
    EXPECT_THROW(generation.Commit(), IoError);
    EXPECT_EQ(Read(Save()), "old save");
    EXPECT_EQ(Read(Tile()), "old tile");
    EXPECT_FALSE(Leftovers());
}

} // namespace

} // namespace sitework
