/*
 * Runs the text import on CSV sheets written to a temporary folder and reads the outcome back from
 * the source table of LocalizationManager. A test writes its sheets first, runs the import, then
 * compares keys and texts and takes the logged errors. The table is static and outlives a loader,
 * so the fixture empties it before each test. The last test also calls the CSV parser directly for
 * quoting and line ends.
 */
#include "data/localization/localization_manager.h"
#include "devtools/text_import/spreadsheet_source.h"
#include "devtools/text_import/xml_data_loader.h"
#include "foundation/io/file_store.h"
#include "foundation/io/whole_file.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

#include <fmt/format.h>

namespace sitework {
namespace {

/// An export of the text spreadsheet in a folder of its own: the info sheet, the language sheet and one that is read
/// by nobody.
class TextImportTest : public test::EngineTest {
protected:
    // The folder is a member and exists before this body runs, so its paths can already be handed
    // to the file store.
    TextImportTest() {
        FileStore::Init({folder.Path() / "data", folder.Path() / "shipped", folder.Path() / "player"});
        LocalizationManager::ClearTables();
    }

    void Write(std::string_view sheet, std::string_view text) {
        // This does nothing when the folder is there already, so sheets can be written one after
        // another.
        std::filesystem::create_directories(folder.Path() / "sheets");
        WriteFileAtomically(folder.Path() / "sheets" / fmt::format("{}.csv", sheet), AsBytes(text));
    }

    /// The import run whole; the source table is what it left.
    bool Import(bool allLanguages) {
        // No frame is run between Start and the questions below, so the import has to be over when
        // Start returns; Succeeded has a meaning only then.
        XmlDataLoader loader(std::make_shared<SpreadsheetExport>(folder.Path() / "sheets"));
        loader.Start(allLanguages);
        EXPECT_FALSE(loader.IsBusy());
        return loader.Succeeded();
    }

    // Finds the row by key and the column by culture. A key that is not there gives a row one past
    // the last, which is left to at() to refuse. A culture without a column gives a text such as
    // "(no fr)", so a test can check for its absence without an exception.
    static std::string TextOf(std::string_view key, std::string_view culture) {
        const TextSourceTable& table = LocalizationManager::SourceTable();
        const auto& keys = table.Keys();
        const auto row = std::find(keys.begin(), keys.end(), key) - keys.begin();
        for (std::size_t column = 0; column < table.Cultures().size(); ++column) {
            if (table.Cultures()[column].Name() == culture) {
                return table.Column(column).at(static_cast<std::size_t>(row));
            }
        }
        return "(no " + std::string(culture) + ")";
    }

    // The second row of Info carries the counts: 5 keys in the sixth cell and the languages in the
    // seventh. The 5 includes the row without a key. Both sheets keep their five rows in the same
    // order, so a shift by one row after the keyless third would show in the texts of Saved and
    // Leave.
    void WriteSheets(int languages) {
        Write("Info", fmt::format("Key,Id,Note,Context,,Keys,Languages\n,,,,,5,{}\n"
                                  "Ok,1,a button,\n"
                                  "Can cel,2,,\n"
                                  ",3,a row without its key,\n"
                                  "Saved,x,,\n"
                                  "Leave,5,,\n",
                                  languages));
        // The Saved row tests quoting: its comma belongs to the cell, and each doubled quote
        // stands for a single one. Its last cell is empty.
        Write("Texts", "Key,en,de,fr\n"
                       "Ok,OK,Gut,Bien\n"
                       "Cancel,Cancel,Abbrechen,Annuler\n"
                       ",stray,stray,stray\n"
                       "Saved,\"Saved, at \"\"home\"\"\",Gespeichert,\n"
                       "Leave,Leave,Verlassen,Partir\n");
        Write("Notes", "Anything,at,all\n");
    }

    test::TemporaryDirectory folder;
};

TEST_F(TextImportTest, KeysAndEveryLanguageReachTheSourceTableAndBadRowsAreLoggedOrLeftOut) {
    WriteSheets(3);
    ASSERT_TRUE(Import(true));
    EXPECT_EQ(LocalizationManager::SourceTable().Keys(), (std::vector<std::string>{"Ok", "Cancel", "Saved", "Leave"}))
        << "a key loses its space; a row without a key is dropped";
    // In play only the keys are read: the row whose id is no number says nothing.
    EXPECT_EQ(TakeErrors().size(), 1u) << "the space in a key";
    EXPECT_EQ(TextOf("Ok", "de"), "Gut");
    EXPECT_EQ(TextOf("Cancel", "fr"), "Annuler");
    EXPECT_EQ(TextOf("Saved", "en"), "Saved, at \"home\"");
    EXPECT_EQ(TextOf("Leave", "fr"), "Partir") << "the stray row's texts went to no key";
}

TEST_F(TextImportTest, WithoutAllLanguagesOnlyTheFirstTwoAreRead) {
    WriteSheets(3);
    ASSERT_TRUE(Import(false));
    // The key with a space is in these sheets too, so its error is taken here without being
    // counted again.
    TakeErrors();
    EXPECT_EQ(TextOf("Ok", "de"), "Gut");
    EXPECT_EQ(TextOf("Ok", "fr"), "(no fr)");
}

TEST_F(TextImportTest, AnAnswerInManyChunksIsReadWholeBeforeTheNextQuery) {
    constexpr int kKeys = 200; // 600 cells of texts: three chunks
    std::string info = fmt::format("Key,,,,,Keys,Languages\n,,,,,{},2\n", kKeys);
    std::string texts = "Key,en,de\n";
    for (int i = 0; i < kKeys; ++i) {
        info += fmt::format("Key{},{},,\n", i, i);
        texts += fmt::format("Key{},Text {},Text {} de\n", i, i, i);
    }
    Write("Info", info);
    Write("Texts", texts);
    // The last key is the one to look at: its text arrives in the last chunk, so it is missing or
    // displaced if an earlier chunk is taken for the whole answer.
    ASSERT_TRUE(Import(true));
    EXPECT_EQ(LocalizationManager::SourceTable().Keys().size(), static_cast<std::size_t>(kKeys));
    EXPECT_EQ(TextOf("Key199", "de"), "Text 199 de");
}

TEST_F(TextImportTest, ACountThatIsNoNumberOrASheetThatCannotBeReadEndsTheImportAsFailed) {
    // The word "many" stands in the cell where the key count belongs.
    Write("Info", "Key,,,,,Keys,Languages\n,,,,,many,2\n");
    EXPECT_FALSE(Import(true));
    EXPECT_EQ(TakeErrors().size(), 1u);

    // A quote still open at the end of the text is an error, even though a line break inside
    // quotes is part of the cell.
    EXPECT_THROW(SpreadsheetExport::ParseCsv("a,\"b\nc"), std::runtime_error);
    // The carriage return and line feed end one row together, the empty line gives a row of one
    // empty cell, and the last row needs no line end.
    EXPECT_EQ(SpreadsheetExport::ParseCsv("a,\"b,\"\"c\"\"\"\r\n\nd"),
              (std::vector<std::vector<std::string>>{{"a", "b,\"c\""}, {""}, {"d"}}));
}

} // namespace
} // namespace sitework
