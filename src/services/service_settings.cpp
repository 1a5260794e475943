// Where the game may send anything, as the preferences say.
#include "services/service_settings.h"

#include "engine_api/system/preferences.h"

namespace sitework {

// Reads and writes the service settings through Preferences and keeps no copy, so each read asks
// Preferences again; both setters end with a Save.
std::string ServiceSettings::Get(std::string_view key) {
    return Preferences::GetString(key);
}

void ServiceSettings::Set(std::string_view key, std::string_view value) {
    // An empty value and a missing key mean the same to IsSet, so clearing removes the entry.
    if (value.empty()) {
        Preferences::DeleteKey(key);
    } else {
        Preferences::SetString(key, value);
    }
    Preferences::Save();
}

bool ServiceSettings::HasReportConsent() {
    return Preferences::GetInt(kReportConsentKey, 0) == 1;
}

void ServiceSettings::SetReportConsent(bool consent) {
    Preferences::SetInt(kReportConsentKey, consent ? 1 : 0);
    Preferences::Save();
}

std::filesystem::path ServiceSettings::TrustedCertificate() {
    return Get(kTrustedCertificateKey);
}

std::filesystem::path ServiceSettings::CloudFolder() {
    return Get(kCloudFolderKey);
}

} // namespace sitework
