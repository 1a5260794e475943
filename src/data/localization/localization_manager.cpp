// Every text that the game shows, by id, in the player's language.
#include "data/localization/localization_manager.h"

#include "data/localization/localization_document.h"
#include "data/localization/text_row_index.h"
#include "data/localization/text_table_import.h"
#include "data/localization/text_tag_expander.h"
#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/system/preferences.h"
#include "foundation/io/file_store.h"
#include "foundation/text/ascii.h"

#include <fmt/format.h>

#include <array>
#include <regex>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace sitework {

namespace {

// Keeps one language's texts in memory by row and answers look-ups by id, with a marker in place
// of a text that is absent. LoadTexts first brings the player's copy of the document up to date,
// then LoadCultureTexts reads one column from it or from the game's own document. A separate
// source table, filled by key and culture, is what WriteTable turns into a new document. All of
// this lives in one shared state, so a load or a clear ends the life of text references handed out
// before.
constexpr std::string_view kNotLoaded = "[texts not loaded]";

// The texts shown and the source table are separate: changing the source has no effect on look-ups
// until it is written and loaded again.
struct TextState {
    EditorLanguage editorLanguage = EditorLanguage::English;
    bool editorTextsLoaded = false;
    // Empty until a language has been chosen or loaded; a later LoadTexts keeps what is set here.
    std::optional<Culture> current;
    std::vector<std::string> texts;
    // Turns true with the first Install, even one with no rows. From then on a look-up that finds
    // nothing gives a marker for its id instead of the general not-loaded text.
    bool textsPresent = false;
    /// The first row of each id, for look-ups in constant time.
    TextRowIndex firstRow;
    /// The markers made for missing texts since the last load, so that a reference to one stays good.
    std::unordered_map<std::int32_t, std::string> markers;
    std::string notLoaded{kNotLoaded};
    std::vector<Culture> cultures;
    // Runs parallel to the list of cultures but keeps the spelling in which each name was given;
    // HasCulture compares with this spelling.
    std::vector<std::string> cultureNames;
    TextSourceTable source;
    bool loaded = false;
    /// The player's copy is older than the game's own document and could not be replaced (a folder that cannot be
    /// written): the game's own is read first.
    bool copyBehind = false;
    bool fallbackAllowed = false;
    std::unordered_set<std::string> machineTypeNames;
    Event<const LanguageChange&> languageChanged;
};

EngineStatic<TextState> state;

/// The authoring markup and what the interface's rich text makes of it, in the order in which it is replaced.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kMarkup = {{
    {"\\n", "\n"},
    {"<br>", "\n"},
    {"\\t", "\t"},
    {"&nbsp;", "\u00A0"},
    {"[amber]", "<color=#FFCC00FF>"},
    {"[green]", "<color=#009640FF>"},
    {"[cyan]", "<color=#00B9EEFF>"},
    {"[/]", "</color>"},
    {"<amber>", "<color=#FFCC00FF>"},
    {"<green>", "<color=#009640FF>"},
    {"<cyan>", "<color=#00B9EEFF>"},
    {"</>", "</color>"},
}};

// Replaces index and texts together; ids[i] must be the id of texts[i]. The markers go too, since
// their wording names the language that was current when they were made.
void Install(std::span<const TextId> ids, std::vector<std::string> texts) {
    state->firstRow.Build(ids);
    state->texts = std::move(texts);
    state->textsPresent = true;
    state->markers.clear();
}

std::string CurrentCultureName() {
    return state->current ? state->current->Name() : std::string("none");
}

// A marker is built once per id and then reused until the markers are cleared. References into an
// unordered_map survive later insertions, so the caller may hold the result while other markers
// are made. With German current, a row that exists but is empty yields "[... has no de text]".
const std::string& Marker(TextId id, bool rowWithoutText) {
    const auto key = static_cast<std::int32_t>(id);
    auto found = state->markers.find(key);
    if (found == state->markers.end()) {
        std::string marker = rowWithoutText ? fmt::format("[{} has no {} text]", NameOfText(id), CurrentCultureName())
                                            : fmt::format("[missing text {}]", NameOfText(id));
        found = state->markers.emplace(key, std::move(marker)).first;
    }
    return found->second;
}

std::optional<std::size_t> CultureIndex(const Culture& culture) {
    for (std::size_t i = 0; i < state->cultures.size(); ++i) {
        if (state->cultures[i] == culture) {
            return i;
        }
    }
    return std::nullopt;
}

// Tells an absent date from a broken one: both return nothing, but only a date that does not parse
// sets readable to false.
std::optional<DateTime> DateOf(const LocalizationDocument& document, bool& readable) {
    readable = true;
    if (!document.HasCreationDate()) {
        return std::nullopt;
    }
    const std::optional<DateTime> date = document.CreationDate();
    readable = date.has_value();
    return date;
}

} // namespace

const std::string& LocalizationManager::GetText(TextId id) {
    // The state once: each use of `state` asks again whether it is made yet.
    TextState& texts = *state;
    if (!texts.textsPresent) {
        Log::Error("The text {} was asked for before the texts were loaded", NameOfText(id));
        return texts.notLoaded;
    }
    const std::optional<std::size_t> row = texts.firstRow.Find(id);
    // ClearTables empties the texts but not the row index, so a row that is found can still lie
    // past the end.
    const bool hasRow = row && *row < texts.texts.size();
    if (hasRow && !texts.texts[*row].empty()) {
        return texts.texts[*row];
    }
    // The test for the fallback's own id stops the recursion after one step; if the fallback has
    // no text either, its marker is returned.
    if (texts.fallbackAllowed && id != kFallbackText) {
        return GetText(kFallbackText);
    }
    return Marker(id, hasRow);
}

// Returns a copy, because the marker for an unknown name is built here and stored nowhere.
std::string LocalizationManager::GetTextByName(std::string_view name) {
    if (const TextName* row = FindTextName(name)) {
        return GetText(row->id);
    }
    return fmt::format("[unknown text {}]", name);
}

bool LocalizationManager::IsTextName(std::string_view name) {
    const TextName* row = FindTextName(name);
    // The id None does not count as a text, even when a row carries its name.
    return row && row->id != TextId::None;
}

std::string LocalizationManager::GetTextReplaced(TextId id, const std::string& pattern,
                                                 const std::string& replacement) {
    // The pattern is a regular expression and every match is replaced: braces or dots meant
    // literally need escaping, "$1" in the replacement stands for the first group, and a malformed
    // pattern throws std::regex_error.
    return std::regex_replace(GetText(id), std::regex(pattern), replacement);
}

std::string LocalizationManager::ApplyMarkup(std::string text) {
    // Each pair runs over the result of the pairs before it. "[amber]5[/]" first becomes
    // "<color=#FFCC00FF>5[/]" and then "<color=#FFCC00FF>5</color>".
    for (const auto& [from, to] : kMarkup) {
        text = ReplaceAll(std::move(text), from, to);
    }
    return text;
}

bool LocalizationManager::HasTexts() {
    // Stricter than the presence flag, which is also true after an empty Install.
    return state->textsPresent && !state->texts.empty();
}

void LocalizationManager::SetFallbackAllowed(bool allowed) {
    state->fallbackAllowed = allowed;
}

// A stored preference wins over the system's language. If it does not parse, the result is English
// and the system is not asked; the stored value is left as it is.
Culture LocalizationManager::LoadCulture() {
    Culture culture = Culture::English();
    if (Preferences::HasKey(kLanguagePreference)) {
        const std::string stored = Preferences::GetString(kLanguagePreference);
        if (const std::optional<Culture> named = Culture::FromName(stored)) {
            culture = *named;
        } else {
            Log::Error("The stored language '{}' is no language name", stored);
        }
    } else {
        culture = CultureForSystemLanguage(Application::GetSystemLanguage());
    }
    state->current = culture;
    return culture;
}

Culture LocalizationManager::CultureForSystemLanguage(SystemLanguage language) {
    return Culture::ForSystemLanguage(language);
}

const std::optional<Culture>& LocalizationManager::CurrentCulture() {
    return state->current;
}

std::filesystem::path LocalizationManager::PlayerCopyPath() {
    return FileStore::PersistentDataPath() / LocalizationDocument::kRelativePath;
}

std::filesystem::path LocalizationManager::StreamingCopyPath() {
    return FileStore::StreamingAssetsPath() / LocalizationDocument::kRelativePath;
}

// Runs once unless forced. It decides whether the player's copy must be replaced, copies if so,
// settles the language and then loads that language's texts.
void LocalizationManager::LoadTexts(bool force) {
    if (state->loaded && !force) {
        return;
    }
    // Empties the old texts before anything can fail, so look-ups during and after a failed load
    // give markers.
    Install({}, {});
    const std::filesystem::path playerCopy = PlayerCopyPath();
    std::error_code error;
    std::filesystem::create_directories(playerCopy.parent_path(), error);

    // Stays true when there is no copy yet. An existing copy is replaced if it is damaged or older
    // than the game's own document, and left alone if the game's own cannot be opened.
    bool copy = true;
    if (FileStore::FileExists(playerCopy)) {
        try {
            const auto shipped = FileStore::Load<LocalizationDocument>(LocalizationDocument::kRelativePath);
            FileStore::Close(LocalizationDocument::kRelativePath);
            if (!shipped) {
                Log::Info("The game's text document cannot be opened");
                copy = false;
            } else {
                bool shippedReadable = true;
                // A missing date counts as the default DateTime on both sides, so two undated
                // documents are equal and the copy is kept.
                const DateTime shippedDate = DateOf(*shipped, shippedReadable).value_or(DateTime());
                if (!shippedReadable || !shipped->HasCreationDate()) {
                    Log::Error("The game's text document has no date");
                }
                LocalizationDocument own;
                bool readable = false;
                std::optional<DateTime> ownDate;
                try {
                    readable = own.Open(playerCopy);
                    // A copy damaged anywhere is replaced whole, not only one whose tables do not read.
                    own.CheckValues();
                    ownDate = DateOf(own, readable);
                } catch (const FormatError&) {
                    // A copy that throws while being read is treated as unreadable and gets
                    // overwritten below, instead of ending the load.
                    readable = false;
                }
                // Only a strictly newer document replaces the copy: a game document of 2 May
                // replaces a copy of 1 May, but not another of 2 May.
                copy = !readable || shippedDate > ownDate.value_or(DateTime());
            }
        } catch (const FormatError& failure) {
            FileStore::Close(LocalizationDocument::kRelativePath);
            Log::Info("The game's text document cannot be opened: {}", failure.what());
            copy = false;
        }
    }
    if (copy) {
        Log::Info("Copying the text document to {}", playerCopy.string());
        if (!FileStore::Exists(LocalizationDocument::kRelativePath)) {
            Log::Error("The game has no text document at {}", StreamingCopyPath().string());
            return;
        }
        // A failed copy is no reason to stop: the flag makes LoadCultureTexts try the game's own
        // document before the player's.
        state->copyBehind = !FileStore::Copy(LocalizationDocument::kRelativePath, LocalizationDocument::kRelativePath);
        if (state->copyBehind) {
            Log::Warning("The text document could not be copied to {}; the game's own is read", playerCopy.string());
        }
    } else {
        state->copyBehind = false;
    }
    // A language chosen earlier survives a forced reload; the preference is read only when none is
    // set.
    if (!state->current) {
        LoadCulture();
    }
    if (state->copyBehind) {
        LoadCultureTexts(*state->current, true);
    } else if (FileStore::FileExists(playerCopy)) {
        LoadCultureTexts(*state->current, true);
    } else {
        Log::Error("There is no text document at {}", playerCopy.string());
    }
    // Also reached when no document was found, so only a forced call tries again after that. The
    // early return for a missing game document leaves the flag unset, and the next call starts
    // over.
    state->loaded = true;
}

// Tries the possible documents in turn and stops at the first that can be read. If none can, the
// texts loaded before stay in place.
void LocalizationManager::LoadCultureTexts(const Culture& culture, bool logErrors) {
    if (!state->textsPresent) {
        Install({}, {});
    }
    // The player's copy, or the game's own document when the copy cannot be read and could not be replaced, or is
    // older than it and could not be replaced.
    if (state->copyBehind && LoadCultureTextsFrom(StreamingCopyPath(), culture, logErrors)) {
        return;
    }
    // Where both paths are the same there is no second document to turn to, so the retry is
    // skipped.
    if (!LoadCultureTextsFrom(PlayerCopyPath(), culture, logErrors) && PlayerCopyPath() != StreamingCopyPath()) {
        if (LoadCultureTextsFrom(StreamingCopyPath(), culture, logErrors) && logErrors) {
            Log::Warning("The texts were loaded from the game's own document");
        }
    }
}

// Returns whether the document could be read, not whether texts were installed: one without any
// languages, or without a usable column, still gives true and keeps the caller from trying another
// document. Exceptions end here and become false.
bool LocalizationManager::LoadCultureTextsFrom(const std::filesystem::path& path, const Culture& culture,
                                               bool logErrors) {
    LocalizationDocument document;
    try {
        if (!document.Open(path)) {
            return false;
        }
        document.CheckValues();
        const std::vector<std::string> keys = document.Keys();
        std::vector<TextId> ids;
        ids.reserve(keys.size());
        for (const std::string& key : keys) {
            const TextName* row = FindTextName(key);
            // The name must also match letter for letter, not merely be found. One unknown key
            // rejects the whole document before any text is replaced.
            if (!row || row->name != key) {
                throw FormatError(fmt::format("The text document names the unknown text '{}'", key));
            }
            ids.push_back(row->id);
        }
        const std::vector<std::string> names = document.CultureNames();
        if (names.empty()) {
            return true;
        }
        // Languages are only added here; those known from earlier documents stay until
        // ClearTables.
        for (const std::string& name : names) {
            if (!HasCulture(name)) {
                AddCulture(name);
            }
        }
        // The place among the known cultures serves as the column number, so that list has to be
        // in the document's column order.
        std::optional<std::size_t> column = CultureIndex(culture);
        if (!column) {
            Log::Info("The texts have no {} column; English stands in", culture.Name());
            column = CultureIndex(Culture::English());
        }
        if (!column) {
            Log::Error("The texts have neither a {} nor an English column", culture.Name());
            return true;
        }
        std::vector<std::string> texts = document.Texts(*column);
        // Markup is replaced in the local list, before the texts become visible to look-ups.
        for (std::string& text : texts) {
            text = ApplyMarkup(std::move(text));
        }
        // Ids and texts change together, so that no id is ever paired with another key's text.
        Install(ids, std::move(texts));
        // Tags are expanded for the current language if there is one, and otherwise for the
        // language asked for. SetLanguage therefore sets the current culture before it loads.
        const TextTagExpander expander(state->current ? state->current->LanguageKey() : culture.LanguageKey());
        for (std::string& text : state->texts) {
            text = expander.ExpandAll(text);
        }
        Log::Info("Loaded the {} texts", state->cultures[*column].Name());
        return true;
    } catch (const std::exception& failure) {
        if (logErrors) {
            Log::Error("Cannot load the {} texts from {}: {}", culture.Name(), path.string(), failure.what());
        }
    }
    return false;
}

void LocalizationManager::LoadTextsForLanguageName(std::string_view name) {
    if (Preferences::HasKey(kLanguagePreference)) {
        LoadCulture();
    } else {
        // Only the beginning of the name counts, and letter case matters: "de-AT" gives German,
        // while "DE" or "fr" gives English.
        state->current = name.starts_with(Culture::German().Name()) ? Culture::German() : Culture::English();
    }
    if (state->copyBehind || FileStore::FileExists(PlayerCopyPath())) {
        LoadCultureTexts(*state->current, true);
    } else {
        Log::Error("There is no text document at {}", PlayerCopyPath().string());
    }
}

// Switches to a known language, stores the choice, loads its texts and tells the listeners. An
// unknown language changes nothing, and choosing the current one again neither reloads nor raises
// the event.
void LocalizationManager::SetLanguage(const Culture& culture) {
    if (state->cultures.empty()) {
        Log::Error("No language is known yet");
    }
    if (!CultureIndex(culture)) {
        Log::Error("The texts have no language {}", culture.Name());
        return;
    }
    if (state->current == culture) {
        return;
    }
    // Built before the current culture is overwritten, so that listeners get the old language as
    // well as the new one.
    LanguageChange change{state->current, culture};
    state->current = culture;
    Preferences::SetString(kLanguagePreference, culture.LanguageKey());
    Log::Info("The language is now {}", culture.LanguageKey());
    LoadCultureTexts(culture, true);
    // Raised last, so that listeners asking for texts get those of the new language.
    state->languageChanged.Raise(change);
}

Event<const LanguageChange&>& LocalizationManager::LanguageChanged() {
    return state->languageChanged;
}

bool LocalizationManager::HasCulture(std::string_view name) {
    return std::find(state->cultureNames.begin(), state->cultureNames.end(), name) != state->cultureNames.end();
}

// Both lists grow together or not at all, which keeps them parallel. It does not look for
// duplicates; callers ask HasCulture first.
void LocalizationManager::AddCulture(std::string_view name) {
    const std::optional<Culture> culture = Culture::FromName(name);
    if (!culture) {
        Log::Error("'{}' is no language name", name);
        return;
    }
    state->cultures.push_back(*culture);
    state->cultureNames.emplace_back(name);
}

const std::vector<Culture>& LocalizationManager::Cultures() {
    return state->cultures;
}

// Learns which languages a document offers without loading a text. Names already known are
// skipped, so reading both documents one after the other merges their lists.
void LocalizationManager::LoadCultureList(bool fromPlayerCopy) {
    LocalizationDocument document;
    try {
        if (document.Open(fromPlayerCopy ? PlayerCopyPath() : StreamingCopyPath())) {
            for (const std::string& name : document.CultureNames()) {
                if (!HasCulture(name)) {
                    AddCulture(name);
                }
            }
        }
    } catch (const FormatError& failure) {
        Log::Error("Cannot read the languages of the texts: {}", failure.what());
    }
}

// Leaves the row index, the presence flag and the current culture alone. Look-ups after it give
// markers, or the marker of the fallback text where the fallback is allowed.
void LocalizationManager::ClearTables() {
    state->texts.clear();
    state->markers.clear();
    state->cultures.clear();
    state->cultureNames.clear();
    state->source = {};
}

void LocalizationManager::SetMachineTypeNames(std::vector<std::string> names) {
    state->machineTypeNames = {std::make_move_iterator(names.begin()), std::make_move_iterator(names.end())};
}

bool LocalizationManager::IsMachineTypeName(std::string_view name) {
    return state->machineTypeNames.contains(std::string(name));
}

void LocalizationManager::AddSourceKey(const std::string& key) {
    state->source.AddKey(key);
}

// The key must have been added first; a text for an unknown key is dropped without a message. A
// culture seen here for the first time joins the known ones, and so gets a column in WriteTable.
void LocalizationManager::SetSourceText(const std::string& key, const std::string& cultureName, std::string text) {
    if (!state->source.HasKey(key)) {
        return;
    }
    const std::optional<Culture> culture = Culture::FromName(cultureName);
    if (!culture) {
        Log::Error("'{}' is no language name", cultureName);
        return;
    }
    state->source.SetText(key, *culture, std::move(text));
    if (!HasCulture(cultureName)) {
        AddCulture(cultureName);
    }
}

const TextSourceTable& LocalizationManager::SourceTable() {
    return state->source;
}

// Writes the source table as a new document, in the player's folder or among the streaming assets.
// The loaded texts are not touched; the caller has to load them again to see the result.
bool LocalizationManager::WriteTable(bool toPlayerCopy) {
    const std::filesystem::path path = toPlayerCopy ? PlayerCopyPath() : StreamingCopyPath();
    // The columns follow the known cultures; a key without a text in one has an empty text there.
    TextSourceTable table;
    // Cultures and keys go in before the texts, so that their order is settled by these lists and
    // not by which texts exist. With en and de known and a source holding de and fr, the columns
    // are en, all empty, and de; fr is left out.
    for (const Culture& culture : state->cultures) {
        table.AddCulture(culture);
    }
    for (const std::string& key : state->source.Keys()) {
        table.AddKey(key);
    }
    for (std::size_t column = 0; column < state->source.Cultures().size(); ++column) {
        const Culture& culture = state->source.Cultures()[column];
        if (!CultureIndex(culture)) {
            continue;
        }
        for (std::size_t row = 0; row < state->source.Keys().size(); ++row) {
            table.SetText(state->source.Keys()[row], culture, state->source.Column(column)[row]);
        }
    }
    try {
        LocalizationDocument document;
        document.Create(path);
        document.Fill(table);
        document.Write();
        Log::Info("Wrote the text document {}", path.string());
        return true;
    } catch (const std::exception& failure) {
        Log::Error("Cannot write the text document {}: {}", path.string(), failure.what());
        return false;
    }
}

// The way back from WriteTable: merges a document into the source table, overwriting texts with
// the same key and culture and keeping the rest. If it fails midway, the rows merged so far
// remain.
bool LocalizationManager::ReadSourceTable() {
    LocalizationDocument document;
    try {
        if (!document.Open(Application::IsPlaying() ? PlayerCopyPath() : StreamingCopyPath())) {
            return false;
        }
        if (!state->textsPresent) {
            Install({}, {});
        }
        const std::vector<std::string> names = document.CultureNames();
        for (const std::string& name : names) {
            if (!HasCulture(name)) {
                AddCulture(name);
            }
        }
        // Each culture's column is a list of texts in the order of the keys, as the document is written.
        const std::vector<std::string> keys = document.Keys();
        for (std::size_t column = 0; column < names.size(); ++column) {
            const std::vector<std::string> texts = document.Texts(column);
            // Stops at the shorter of the two lists, so keys without a text in this column are
            // passed over.
            for (std::size_t row = 0; row < keys.size() && row < texts.size(); ++row) {
                // SetSourceText ignores keys it does not know, so the key has to be added first.
                if (!state->source.HasKey(keys[row])) {
                    state->source.AddKey(keys[row]);
                }
                SetSourceText(keys[row], names[column], texts[row]);
            }
        }
        return true;
    } catch (const std::exception& failure) {
        Log::Error("Cannot read the text document back: {}", failure.what());
        return false;
    }
}

// Runs an import over several frames and then writes and loads its result. The import is held by
// value, so it stays alive while the routine is suspended.
Routine LocalizationManager::ImportFromSpreadsheet(std::shared_ptr<TextTableImport> import,
                                                   std::function<void()> callback, bool allLanguages) {
    // Kept, so that a failed import changes nothing.
    std::vector<std::string> texts = state->texts;
    std::vector<Culture> cultures = state->cultures;
    std::vector<std::string> cultureNames = state->cultureNames;
    TextSourceTable source = state->source;

    // The import starts from empty tables, so rows that it does not bring are gone afterwards.
    // Until it ends, look-ups find no texts.
    ClearTables();
    import->Start(allLanguages);
    while (import->IsBusy()) {
        co_await NextFrame();
    }
    // The row index was not cleared with the texts, so putting the texts back is enough to make
    // look-ups work again. The callback is not called on this path.
    if (!import->Succeeded()) {
        Log::Error("The text import failed; the texts stay as they were");
        state->texts = std::move(texts);
        state->cultures = std::move(cultures);
        state->cultureNames = std::move(cultureNames);
        state->source = std::move(source);
        co_return;
    }
    // The texts are reloaded only from a document that was really written. The callback below runs
    // in either case.
    if (WriteTable(Application::IsPlaying()) && state->current) {
        LoadCultureTexts(*state->current, true);
    }
    if (callback) {
        callback();
    }
}

EditorLanguage LocalizationManager::GetEditorLanguage() {
    return state->editorLanguage;
}

// Has no effect during play. Outside it, asking for the same language again loads nothing once a
// first load has been tried.
void LocalizationManager::SetEditorLanguage(EditorLanguage language) {
    if (Application::IsPlaying() || (language == state->editorLanguage && state->editorTextsLoaded)) {
        return;
    }
    state->editorLanguage = language;
    // Any other value leaves the current culture as it was, and its texts are loaded again.
    if (language == EditorLanguage::German) {
        state->current = Culture::German();
    } else if (language == EditorLanguage::English) {
        state->current = Culture::English();
    }
    if (state->current) {
        LoadCultureTexts(*state->current, false);
    }
    // Set whether or not the load worked, so a failed one is not repeated for the same language.
    state->editorTextsLoaded = true;
}

// Unset counts as German here, although the stored editor language starts out as English.
Culture LocalizationManager::CultureForEditorLanguage(EditorLanguage language) {
    return language == EditorLanguage::Unset || language == EditorLanguage::German ? Culture::German()
                                                                                   : Culture::English();
}

} // namespace sitework
