/*
 * Tests the way of texts from a source table through a shipped document and the player's copy to
 * the lookups of the game. The fixture gives each test its own folders; Ship writes a document
 * into one of them, and a load call then makes its texts current in the static manager. Later
 * lookups read that shared state, so a test ships first, loads next and asks last. Errors and
 * warnings are collected by the engine fixture and taken out by the tests that expect them.
 * Further tests cover inline tags, number and colour formatting, and the wording of the baked
 * texts.
 */
#include "data/localization/language_change_task.h"
#include "data/localization/localization.h"
#include "data/localization/localization_document.h"
#include "data/localization/localization_manager.h"
#include "data/localization/text_table_import.h"
#include "data/localization/text_tag_expander.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/preferences.h"
#include "foundation/io/file_store.h"
#include "foundation/io/whole_file.h"
#include "support/engine_test.h"
#include "texts/common.h"
#include "texts/places.h"

#include <cctype>
#include <regex>

namespace sitework {

namespace {

// A component without fields or behaviour of its own, there because a coroutine needs a component
// to run on.
struct RoutineHost : Behaviour {
    static void DescribeFields(FieldTable<RoutineHost>&) {}
};
SITEWORK_COMPONENT(RoutineHost);

/// Writes texts of its own among the streaming assets of a folder of its own.
class LocalizationManagerTest : public test::EngineTest {
protected:
    LocalizationManagerTest() {
        // The three roots lie in one temporary folder but apart from each other, so a test can
        // change the shipped document without touching the player's copy, and the other way round.
        FileStore::Init({folder.Path() / "data", folder.Path() / "shipped", folder.Path() / "player"});
        // With the fallback off, a missing text shows a marker that names it, which the tests can
        // tell from a real text.
        LocalizationManager::SetFallbackAllowed(false);
    }

    /// English and German texts of a few rows; Cancel has none in German, Yes has none at all.
    static TextSourceTable Table(std::string ok = "OK") {
        TextSourceTable table;
        for (const char* key : {"Ok", "Cancel", "TextUnavailable", "ThisSite", "JobSite", "GameSaved"}) {
            table.AddKey(key);
        }
        table.SetText("Ok", Culture::English(), std::move(ok));
        table.SetText("Ok", Culture::German(), "Gut");
        table.SetText("Cancel", Culture::English(), "Cancel");
        table.SetText("TextUnavailable", Culture::English(), "Text not available");
        table.SetText("ThisSite", Culture::English(), "this site");
        table.SetText("JobSite", Culture::English(), "Job site");
        // The doubled backslash puts a backslash and an n into the table, not a line break; the
        // break appears once the text is loaded. The place tag OwnSite takes its words from the
        // row ThisSite, so that row has to be present too.
        table.SetText("GameSaved", Culture::English(), "[amber]Saved[/] at {place:OwnSite}\\n{text:JobSite}");
        return table;
    }

    // The last argument names the root folder to write to: "shipped" stands for the game's own
    // files, "player" plants a document directly where the player's copy is read.
    void Ship(const TextSourceTable& table, DateTime date, std::string_view copy = "shipped") {
        LocalizationDocument document;
        document.Create(folder.Path() / copy / LocalizationDocument::kRelativePath);
        document.Fill(table, date);
        document.Write();
    }

    test::TemporaryDirectory folder;
    // A fixed date lets a test ship two documents of exactly the same age, or one that is newer by
    // a chosen time.
    const DateTime day = DateTime::FromCalendar({2026, 5, 1, 12, 0, 0});
};

TEST_F(LocalizationManagerTest, LooksUpTextsAndMarksWhatIsMissing) {
    Ship(Table(), day);
    LocalizationManager::LoadCulture();
    LocalizationManager::LoadTexts(false);
    EXPECT_EQ(Localization::GetText(text::kOk), "OK");
    EXPECT_EQ(LocalizationManager::GetTextByName("cancel"), "Cancel");
    // Yes has no row in the table at all. A row that merely lacks the current language, like
    // Cancel in German further down, gives a different marker.
    EXPECT_EQ(Localization::GetText(text::kYes), "[missing text Yes]");
    EXPECT_EQ(Localization::Format(text::kOk), "OK");
    EXPECT_EQ(
        Localization::GetText(text::kGameSaved),
        "<color=#FFCC00FF>Saved</color> at <color=#00B9EEFF>this site</color>\n<color=#009640FF>Job site</color>");

    LocalizationManager::SetLanguage(Culture::German());
    EXPECT_EQ(Localization::GetText(text::kOk), "Gut");
    EXPECT_EQ(Localization::GetText(text::kCancel), "[Cancel has no de text]");
    // SetLanguage also stores the choice, and this stored name is what outweighs "en-US" in the
    // next load.
    EXPECT_EQ(Preferences::GetString(LocalizationManager::kLanguagePreference), "de");

    LocalizationManager::LoadTextsForLanguageName("en-US");
    EXPECT_EQ(Localization::GetText(text::kOk), "Gut") << "the stored language holds";
    // Without the stored choice the given name decides: fr-FR has no column and ends at English,
    // while de-AT finds the column of its parent language de.
    Preferences::DeleteKey(LocalizationManager::kLanguagePreference);
    LocalizationManager::LoadTextsForLanguageName("fr-FR");
    EXPECT_EQ(Localization::GetText(text::kOk), "OK");
    LocalizationManager::LoadTextsForLanguageName("de-AT");
    EXPECT_EQ(Localization::GetText(text::kOk), "Gut");

    LocalizationManager::SetFallbackAllowed(true);
    // Cancel has no German text, so the fallback shows the text of TextUnavailable in its place.
    // That row has no German text either, so both lookups end in the same marker.
    EXPECT_EQ(Localization::GetText(text::kCancel), Localization::GetText(text::kTextUnavailable));
    EXPECT_EQ(Localization::GetText(text::kTextUnavailable), "[TextUnavailable has no de text]")
        << "the fallback itself has none and does not fall back again";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(LocalizationManagerTest, RefreshesThePlayersCopyOnlyWhenItIsOlderOrUnreadable) {
    // Looks up Ok, the only text that differs between the shipped tables, and so tells which
    // document is in use.
    const auto copied = [&] { return Localization::GetText(text::kOk); };
    Ship(Table("first"), day);
    LocalizationManager::LoadTexts(true);
    EXPECT_EQ(copied(), "first") << "no copy yet";

    // The contents differ but the date does not. Dates alone decide whether a readable copy is
    // renewed, so the old one stays.
    Ship(Table("same day"), day);
    LocalizationManager::LoadTexts(true);
    EXPECT_EQ(copied(), "first");

    // One minute newer is enough for the copy to be replaced.
    Ship(Table("later"), day + TimeSpan::FromSeconds(60));
    LocalizationManager::LoadTexts(true);
    EXPECT_EQ(copied(), "later");

    WriteFileAtomically(LocalizationManager::PlayerCopyPath(), AsBytes("damaged"));
    LocalizationManager::LoadTexts(true);
    EXPECT_EQ(copied(), "later");

    // One flipped bit among the texts, where the tables still read: the copy is replaced all the same.
    Bytes bytes = ReadFile(LocalizationManager::PlayerCopyPath());
    // Finds the bytes of the text itself within the file. Flipping the lowest bit turns the l
    // (0x6C) into an m (0x6D), so a load that trusted the copy would show "mater".
    const std::string_view later = "later";
    const auto text = std::search(bytes.begin(), bytes.end(), later.begin(), later.end());
    // The search must have found something, since the iterator is written through next.
    ASSERT_NE(text, bytes.end());
    *text ^= 0x01;
    WriteFileAtomically(LocalizationManager::PlayerCopyPath(), bytes);
    LocalizationManager::LoadTexts(true);
    EXPECT_EQ(copied(), "later");
}

TEST_F(LocalizationManagerTest, ACopyThatCannotBeReplacedGivesWayToTheGamesOwnTexts) {
    Ship(Table("shipped"), day);
    LocalizationManager::LoadTexts(true);
    WriteFileAtomically(LocalizationManager::PlayerCopyPath(), AsBytes("damaged"));
    // Goes straight to the texts of a culture instead of through LoadTexts, which would renew the
    // damaged copy first, as the test before shows.
    LocalizationManager::LoadCultureTexts(Culture::English(), true);
    EXPECT_EQ(Localization::GetText(text::kOk), "shipped");
    // Taking the errors also empties the list, so the engine fixture does not meet them again.
    EXPECT_EQ(TakeErrors().size(), 1u) << "the damaged copy is logged";
    TakeWarnings();
}

TEST_F(LocalizationManagerTest, AnOlderCopyThatCannotBeReplacedGivesWayToTheGamesNewerTexts) {
    Ship(Table("first"), day);
    LocalizationManager::LoadTexts(true);
    // The game was updated, and the player's folder can no longer be written.
    Ship(Table("later"), day + TimeSpan::FromSeconds(60));
    // A folder that is not empty now occupies the name of the copy plus ".new", so the new copy
    // cannot be written there. The old copy stays intact and readable, which is what sets this
    // case apart from a damaged one.
    std::filesystem::create_directories(LocalizationManager::PlayerCopyPath().string() + ".new/in the way");
    LocalizationManager::LoadTexts(true);
    EXPECT_EQ(Localization::GetText(text::kOk), "later");
    // A change of language loads the texts again and must not slip back to the older copy, which
    // is still in the player's folder.
    LocalizationManager::LoadTextsForLanguageName("en-US");
    EXPECT_EQ(Localization::GetText(text::kOk), "later") << "and so after a change of language";
    EXPECT_EQ(TakeErrors().size(), 1u) << "the failed copy is logged";
    EXPECT_FALSE(TakeWarnings().empty());
}

TEST_F(LocalizationManagerTest, AFailedLoadKeepsIdsAndTextsTogether) {
    Ship(Table(), day);
    LocalizationManager::LoadTexts(true);
    TextSourceTable broken = Table("new");
    // The key matches no generated name, so the whole document is refused, although its other rows
    // are fine.
    broken.AddKey("NoSuchText");
    Ship(broken, day, "player");
    LocalizationManager::LoadCultureTexts(Culture::English(), true);
    EXPECT_EQ(TakeErrors().size(), 1u);
    // Still the text from before, not "new": ids and texts are exchanged together or not at all.
    EXPECT_EQ(Localization::GetText(text::kOk), "OK");
    EXPECT_EQ(Localization::GetText(text::kCancel), "Cancel");

    Ship(Table("English"), day, "player");
    // The document has no French column, so its English texts are loaded instead.
    LocalizationManager::LoadCultureTexts(*Culture::FromName("fr"), true);
    EXPECT_EQ(Localization::GetText(text::kOk), "English") << "English stands in";
}

TEST_F(LocalizationManagerTest, WritesTheSourceTableAndReadsItBack) {
    LocalizationManager::LoadCulture();
    LocalizationManager::AddSourceKey("Ok");
    // Adding a key twice logs one error and leaves a single row, as the keys read back below
    // confirm.
    LocalizationManager::AddSourceKey("Ok");
    EXPECT_EQ(TakeErrors().size(), 1u);
    LocalizationManager::SetSourceText("Ok", "en", "Fine");
    LocalizationManager::SetSourceText("Ok", "de", "Gut");
    // The key does not exist, so the text is dropped, and no French column may appear on its
    // account.
    LocalizationManager::SetSourceText("Absent", "fr", "Bien");
    EXPECT_FALSE(LocalizationManager::HasCulture("fr"));
    ASSERT_TRUE(LocalizationManager::WriteTable(true));

    // Emptied so that the checks below see what was read from the file rather than what is still
    // in memory.
    LocalizationManager::ClearTables();
    ASSERT_TRUE(LocalizationManager::ReadSourceTable());
    const TextSourceTable& table = LocalizationManager::SourceTable();
    ASSERT_EQ(table.Keys(), std::vector<std::string>{"Ok"});
    ASSERT_EQ(table.Cultures().size(), 2u);
    // Columns keep the order in which their languages were first used: en is 0 and de is 1. Ok is
    // the only row.
    EXPECT_EQ(table.Column(1)[0], "Gut");

    LocalizationManager::LoadCultureTexts(Culture::English(), true);
    // Nothing was shipped in this test, so "Fine" can only stem from the table written above.
    EXPECT_EQ(Localization::GetText(text::kOk), "Fine");
}

// Stands in for a download: it stays busy for a set number of queries and then reports the outcome
// the test has chosen, failure by default.
class ScriptedImport : public TextTableImport {
public:
    void Start(bool) override { frames = 3; }
    // The count falls with each query, not with each frame. From 3 the answers are true, true,
    // false. The counter is mutable because the interface makes this method const.
    bool IsBusy() const override { return --frames > 0; }
    bool Succeeded() const override { return succeeds; }

    bool succeeds = false;
    mutable int frames = 0;
};

TEST_F(LocalizationManagerTest, AFailedImportChangesNothing) {
    Ship(Table(), day);
    LocalizationManager::LoadTexts(true);
    // The bytes before the import, to show that a failure does not even rewrite the file.
    const Bytes document = ReadFile(LocalizationManager::PlayerCopyPath());
    auto import = std::make_shared<ScriptedImport>();
    bool calledBack = false;
    auto& host = GameObject::Create("host").AddComponent<RoutineHost>();
    host.StartCoroutine(LocalizationManager::ImportFromSpreadsheet(import, [&] { calledBack = true; }, true));
    // Five frames are more than the import needs to run out of its busy answers, so the routine
    // has ended before the checks.
    RunFrames(5);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_FALSE(calledBack);
    EXPECT_EQ(ReadFile(LocalizationManager::PlayerCopyPath()), document);
    EXPECT_EQ(Localization::GetText(text::kOk), "OK");
    // The source tables survive as well, not just the loaded texts.
    EXPECT_TRUE(LocalizationManager::HasCulture("de"));
}

TEST_F(LocalizationManagerTest, TheLanguageChangeRoutinesWaitAndCallBack) {
    auto& host = GameObject::Create("host").AddComponent<RoutineHost>();
    bool busy = true;
    int calls = 0;
    // Both lambdas refer to locals of the test, so the routine must finish before the test
    // returns; clearing busy below lets it end.
    host.StartCoroutine(LanguageChangeTask::WaitForLoader([&] { return busy; }, [&] { ++calls; }));
    RunFrames(2);
    EXPECT_EQ(calls, 0);
    busy = false;
    RunFrames(1);
    EXPECT_EQ(calls, 1);

    // The callback runs inside StartCoroutine itself, before any frame has passed. The routine
    // then waits for one frame, so it still counts as running until the next.
    const Coroutine frame = host.StartCoroutine(LanguageChangeTask::CallbackThenFrame([&] { ++calls; }));
    EXPECT_EQ(calls, 2) << "in its first step";
    EXPECT_TRUE(frame.IsRunning());
    RunFrames(1);
    EXPECT_FALSE(frame.IsRunning());
}

TEST_F(LocalizationManagerTest, InlineTagsBecomeLabels) {
    TextSourceTable table = Table();
    table.AddKey("AnyMachine");
    table.SetText("AnyMachine", Culture::English(), "Excavator");
    Ship(table, day);
    LocalizationManager::LoadTexts(true);
    const TextTagExpander expander("en");
    EXPECT_EQ(expander.Evaluate({"{x}", {"{x}", "x"}}), "{x}") << "not a tag of two parts";
    // Tags that stay as they are: one without a kind, one of an unknown kind, one with an empty
    // key and one that is never closed. The number tag has to survive, because Format fills it in
    // later.
    EXPECT_EQ(expander.ExpandAll("{0} {other:Ok} {text:} {text:Ok"), "{0} {other:Ok} {text:} {text:Ok");
    // The key has a text, but it is not among the machine type names yet. The bare key is shown
    // and an error is logged, until the name is registered below.
    EXPECT_EQ(expander.ExpandAll("{machine:AnyMachine}"), "AnyMachine");
    EXPECT_EQ(TakeErrors().size(), 1u) << "not a machine type";
    LocalizationManager::SetMachineTypeNames({"AnyMachine"});
    EXPECT_EQ(expander.ExpandAll("a {machine:AnyMachine}."), "a <color=#FFCC00FF>Excavator</color>.");
    EXPECT_EQ(expander.ExpandAll("{place:OwnSite}"), "<color=#00B9EEFF>this site</color>");
    EXPECT_TRUE(TakeErrors().empty());
}

using BakedTextsTest = test::EngineTest;

TEST_F(BakedTextsTest, TheGameLoadsTheBakedTexts) {
    // Without arguments the store uses its default folders, so this test reads the texts the game
    // ships with instead of a table made here.
    FileStore::Init();
    LocalizationManager::LoadCulture();
    LocalizationManager::LoadTexts(false);
    EXPECT_EQ(Localization::GetText(text::kOk), "OK");
    EXPECT_EQ(ValueTextFormatter::GetLocationName(2, 1), "Upper gravel pit");
    // The copy is made even when LoadTexts is given false.
    EXPECT_TRUE(std::filesystem::exists(LocalizationManager::PlayerCopyPath()));
}

// A text of two sentences or more is a message to read, and every message ends its last sentence as it ends the others:
// "Perk points to spend: 3. Open the perks in your career" stopped short.
TEST_F(BakedTextsTest, AMessageOfSeveralSentencesEndsItsLastOneToo) {
    FileStore::Init();
    LocalizationManager::LoadCulture();
    LocalizationManager::LoadTexts(false);
    // A sentence end, one space and a capital mark a text of several sentences. "3. Open" matches,
    // while a decimal number such as 2.5 does not.
    const std::regex nextSentence(R"([.!?] [A-Z])");
    for (const TextName& entry : AllTextNames()) {
        const std::string& text = Localization::GetText(entry.id);
        // The check for an empty text also protects the call of back() below.
        if (text.empty() || !std::regex_search(text, nextSentence)) {
            continue;
        }
        // Only a letter or digit at the end counts as stopping short, so a closing bracket or tag
        // passes. The cast is needed because isalnum is undefined for negative values, which the
        // bytes of a UTF-8 text can be where char is signed.
        EXPECT_FALSE(std::isalnum(static_cast<unsigned char>(text.back()))) << entry.name << ": " << text;
    }
}

// The game calls its work a job wherever the player reads about it: the stand of the excavator's training once greeted
// a newcomer as the "Mission machine stand".
TEST_F(BakedTextsTest, NoTextSpeaksOfAMission) {
    FileStore::Init();
    LocalizationManager::LoadCulture();
    LocalizationManager::LoadTexts(false);
    // The word boundaries keep longer words such as "commission" out, and icase catches a capital
    // at the start.
    const std::regex mission(R"(\bmissions?\b)", std::regex::icase);
    for (const TextName& entry : AllTextNames()) {
        const std::string& text = Localization::GetText(entry.id);
        EXPECT_FALSE(std::regex_search(text, mission)) << entry.name << ": " << text;
    }
}

TEST(ValueTextFormatter, FormatsMoneyAndColours) {
    // The first flag drops the minus sign and the second adds the dollar sign. The colour still
    // follows the sign of the original value, so -1500 is red although it reads 1,500.
    EXPECT_EQ(ValueTextFormatter::FormatNumber(-1500, MoneyColor::BySign, true, true),
              "<color=#D7001BFF>$1,500</color>");
    EXPECT_EQ(ValueTextFormatter::FormatNumber(-1500, MoneyColor::None, true, true), "$1,500");
    EXPECT_EQ(ValueTextFormatter::FormatNumber(-1234567, MoneyColor::None, false, false), "-1,234,567");
    // Zero is neither gain nor loss and gets no colour tag.
    EXPECT_EQ(ValueTextFormatter::FormatNumber(0, MoneyColor::BySign, false, true), "$0");
    // A colour kind outside the named ones falls back to white instead of failing.
    EXPECT_EQ(ValueTextFormatter::FormatNumber(5, MoneyColor{7}, false, true), "<color=#FFFFFFFF>$5</color>");
    EXPECT_EQ(ValueTextFormatter::Colorize("a", ValueTextFormatter::Amber50), "<color=#FFCC007F>a</color>");
    // Half of 255 is 127.5, which is rounded up to 128, or 80 in hex.
    EXPECT_EQ(ValueTextFormatter::Colorize("a", Color(1, 0.5f, 0, 1)), "<color=#FF8000FF>a</color>");
    EXPECT_EQ(ValueTextFormatter::PaletteColor(25), ValueTextFormatter::Yellow);
    // The colours differ only in their alpha, 4 against 5, which counts only when the last
    // argument is true.
    EXPECT_TRUE(ValueTextFormatter::ColorsEqual({1, 2, 3, 4}, {1, 2, 3, 5}, false));
    EXPECT_FALSE(ValueTextFormatter::ColorsEqual({1, 2, 3, 4}, {1, 2, 3, 5}, true));
}

TEST_F(LocalizationManagerTest, NamesLocationsByKindAndNumber) {
    TextSourceTable table;
    // Each text is the name of its own row, so a result shows directly which row was picked for a
    // kind and number.
    for (const TextName& row : AllTextNames()) {
        table.AddKey(std::string(row.name));
        table.SetText(std::string(row.name), Culture::English(), std::string(row.name));
    }
    Ship(table, day);
    LocalizationManager::LoadTexts(true);
    EXPECT_EQ(ValueTextFormatter::GetLocationName(1, 2), "Workshop");
    EXPECT_EQ(ValueTextFormatter::GetLocationName(6, 2), "FuelStation");
    EXPECT_EQ(ValueTextFormatter::GetLocationName(10, 0), "Headquarters");
    EXPECT_EQ(ValueTextFormatter::GetLocationName(0, 3), "SouthJobSite");
    EXPECT_EQ(ValueTextFormatter::GetLocationName(5, 1), "Unknown place");
    EXPECT_EQ(ValueTextFormatter::GetLocationLabel(7, 9), "<color=#00B9EEFF>Depot</color>");
}

TEST(LocalizationFormatTest, TextsFillInNumbersByTheirOwnPatterns) {
    struct Case {
        std::string text;
        double value;
        std::string expected;
    };
    // A 0 in the pattern is a digit that is shown regardless, a # one that is dropped when it is
    // zero. With 0.#, 2.96 rounds to 3.0 and reads "3"; with 0.0#, 1.5 keeps one decimal and 1.257
    // rounds to 1.26. A value that rounds to zero loses its minus sign, so -0.01 reads "0".
    const std::vector<Case> cases = {
        {"{0:0.#} units", 2.5, "2.5 units"},
        {"{0:0.#} units", 2.0, "2 units"},
        {"{0:0.#} units", 2.96, "3 units"},
        {"{0:0.00}", 1.5, "1.50"},
        {"{0:0.0#}", 1.5, "1.5"},
        {"{0:0.0#}", 1.257, "1.26"},
        {"{0:0}", 7.6, "8"},
        {"{0:0.#}", -0.01, "0"},
        {"{0:.2f} and {0}", 0.5, "0.50 and 0.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localization::FormatText(c.text, c.value), c.expected) << c.text << " with " << c.value;
    }
    EXPECT_EQ(Localization::FormatText("{0} at {1:0.#}", 3, 0.1f), "3 at 0.1");
    // Widened to double, 0.1f would print as 0.10000000149 and so on, so the float type has to be
    // kept until the text is made.
    EXPECT_EQ(Localization::FormatText("{0}", 0.1f), "0.1") << "a float keeps its shortest form";
    EXPECT_EQ(Localization::FormatText("{0:.2f}", 0.5f), "0.50") << "unless the text gives a usual format";
    EXPECT_EQ(Localization::FormatText("{0:0.x} left", 1.0), "{0:0.x} left") << "a pattern it cannot read is shown";
    // There is no second argument, so the tag stays visible and nothing is thrown.
    EXPECT_EQ(Localization::FormatText("{1} too few", 1), "{1} too few");
}

} // namespace

} // namespace sitework
