// Learns the device's language and hands it to the localization.
#include "startup/language/system_language_identifier.h"

#include "data/localization/culture.h"
#include "data/localization/localization_manager.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/system/preferences.h"

namespace sitework {

namespace {

// The last reported language lives in static storage, so the static getters work without a
// component at hand. Start leads through RequestSystemLanguage straight into GetSystemLanguage,
// with no wait for a later reply. The reported language picks the texts only if no language
// preference is stored.
struct ReceivedLanguage {
    std::string language;
    bool received = false;
};

EngineStatic<ReceivedLanguage> received;

} // namespace

void SystemLanguageIdentifier::RequestSystemLanguage() {
    GetSystemLanguage(Application::PreferredLanguage());
}

void SystemLanguageIdentifier::GetSystemLanguage(std::string_view language) {
    // Recorded before the checks below, so SystemLanguage returns the device's language even when
    // the stored preference wins or the name cannot be turned into a culture.
    received->language = std::string(language);
    received->received = true;
    if (Preferences::HasKey(LocalizationManager::kLanguagePreference)) {
        LocalizationManager::LoadCulture();
        return;
    }
    const std::optional<Culture> culture = Culture::FromName(language);
    if (!culture) {
        Log::Warning("the device's language '{}' is no language name; the texts stay as they are", language);
        return;
    }
    LocalizationManager::LoadCultureTexts(*culture, true);
}

const std::string& SystemLanguageIdentifier::SystemLanguage() {
    return received->language;
}

bool SystemLanguageIdentifier::SystemLanguageReceived() {
    return received->received;
}

void SystemLanguageIdentifier::DescribeFields(FieldTable<SystemLanguageIdentifier>& fields) {
    fields.Inherit<Behaviour>();
}

SITEWORK_COMPONENT(SystemLanguageIdentifier);

} // namespace sitework
