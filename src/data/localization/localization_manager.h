/// Every text that the game shows, by id, in the player's language.
///
/// The text document comes with the game among the streaming assets; a copy in the player's folder is refreshed when
/// it is missing or older, and the texts of one language are loaded from that copy.
#pragma once

#include "data/localization/culture.h"
#include "data/localization/text_id.h"
#include "data/localization/text_source_table.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/event.h"
#include "engine_api/resources/enum_names.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class TextTableImport;

/// The developer switch between the two languages in which texts are written first.
enum class EditorLanguage { Unset = 0, English = 1, German = 2 };

struct LanguageChange {
    std::optional<Culture> previous;
    Culture current;
};

class LocalizationManager {
public:
    /// Shown in place of any text whose own is missing, where the fallback is allowed.
    static constexpr TextId kFallbackText{3359};
    static constexpr std::string_view kLanguagePreference = "Language";

    /// Lookups never fail: a missing text gives text 3359 where the fallback is allowed (test builds), and otherwise
    /// a marker that names the id. The reference holds until the texts are loaded again.
    static const std::string& GetText(TextId id);
    /// By the name of a text id, without regard to case; a marker when there is no such name.
    static std::string GetTextByName(std::string_view name);
    /// The text whose name is the value's name, such as that of a machine type.
    template <NamedEnum Enum>
    static std::string GetTextForEnum(Enum value) {
        return GetTextByName(EnumName(value));
    }
    /// Whether the name, in any case, is that of a text id other than 0.
    static bool IsTextName(std::string_view name);
    /// The text with every match of the pattern replaced.
    static std::string GetTextReplaced(TextId id, const std::string& pattern, const std::string& replacement);
    /// The authoring markup of texts, such as `[amber]` and `\n`, turned into the interface's.
    static std::string ApplyMarkup(std::string text);
    static bool HasTexts();

    /// Set by the start-up from the build's configuration: whether missing texts show text 3359.
    static void SetFallbackAllowed(bool allowed);

    /// The stored language, or else the system's; it becomes the current culture.
    static Culture LoadCulture();
    static Culture CultureForSystemLanguage(SystemLanguage language);
    static const std::optional<Culture>& CurrentCulture();

    /// Refreshes the player's copy of the document and loads the current culture's texts.
    static void LoadTexts(bool force);
    /// Loads one culture's texts from the player's copy (the game's own document when the copy cannot be read), or
    /// English when the document lacks it. A load that fails keeps the texts that were loaded before, ids and texts
    /// together.
    static void LoadCultureTexts(const Culture& culture, bool logErrors);
    /// False when the document cannot be read at all.
    static bool LoadCultureTextsFrom(const std::filesystem::path& path, const Culture& culture, bool logErrors);
    /// For a caller that knows the language only by a culture name: the stored language where there is one, else
    /// German for a German name and English for any other.
    static void LoadTextsForLanguageName(std::string_view name);
    /// Stores the choice, loads its texts and announces the change.
    static void SetLanguage(const Culture& culture);
    static Event<const LanguageChange&>& LanguageChanged();

    static bool HasCulture(std::string_view name);
    static void AddCulture(std::string_view name);
    /// The cultures of the document, in its order.
    static const std::vector<Culture>& Cultures();
    static void LoadCultureList(bool fromPlayerCopy);
    static void ClearTables();

    /// For the names of the machine types, whose labels inline tags ask for.
    static void SetMachineTypeNames(std::vector<std::string> names);
    static bool IsMachineTypeName(std::string_view name);

    // The source table, from which the document is written.

    /// A key that is there already is logged and left as it is.
    static void AddSourceKey(const std::string& key);
    /// Adds the culture when it is new; a text for a key that is not there is dropped.
    static void SetSourceText(const std::string& key, const std::string& cultureName, std::string text);
    static const TextSourceTable& SourceTable();
    /// Writes the source table as a new document, among the streaming assets or in the player's folder. Returns
    /// whether it was written; a failure is logged and leaves the old document whole.
    static bool WriteTable(bool toPlayerCopy);
    /// Fills the source table from the document; whether it could be read.
    static bool ReadSourceTable();
    /// Refills the source table from the import, writes the player's copy of the document and reloads its texts,
    /// then calls back. An import that fails leaves the tables, the texts and the document as they were.
    static Routine ImportFromSpreadsheet(std::shared_ptr<TextTableImport> import, std::function<void()> callback,
                                         bool allLanguages);

    static EditorLanguage GetEditorLanguage();
    /// Does nothing while the game plays.
    static void SetEditorLanguage(EditorLanguage language);
    static Culture CultureForEditorLanguage(EditorLanguage language);

    static std::filesystem::path PlayerCopyPath();
    static std::filesystem::path StreamingCopyPath();
};

} // namespace sitework
