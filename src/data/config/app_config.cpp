// The build switches and device facts that decide which developer aids, services and layouts a build uses.
#include "data/config/app_config.h"

#include "data/config/game_flags.h"
#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/preferences.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace sitework {

namespace {

constexpr float kSmallScreenInches = 6.0f;
constexpr float kWideAspect = 1.6f;

// The one state behind all the statics of `AppConfig`: the switches in `values`, and beside them
// the facts and flags that are set while the program runs and that `Apply` leaves alone.
struct ConfigState {
    AppConfigValues values;
    bool present = false;
    bool smallScreen = false;
    bool wideScreen = false;
    float screenDiagonal = 0.0f;
    float frameRate = 0.0f;
    bool errorNoticeShown = false;
    bool cloudCheckSuppressed = false;
    std::string deviceReport;
    Event<bool> errorNoticeChanged;
};

EngineStatic<ConfigState> state;

// Hands out the stored values themselves, not a copy, because the setters write through this
// reference.
AppConfigValues& Values() {
    return state->values;
}

// The build the config names, or the application's own where the config names none.
std::string BuildText() {
    const AppConfigValues& values = Values();
    return values.versionBuild.empty() ? std::string(Application::Version()) : values.versionBuild;
}

} // namespace

void AppConfig::Apply(const AppConfigValues& values) {
    // Replaces the whole set, so a switch changed earlier through its own setter is lost unless
    // `values` carries it too.
    state->values = values;
    state->present = true;
}

bool AppConfig::IsPresent() {
    return state->present;
}

void AppConfig::Release() {
    // A fresh struct brings back the declared defaults, which are not all off:
    // `activatesSocialSdk` becomes true again, and the empty `versionBuild` makes `BuildText` use
    // the application's version.
    state->values = {};
    state->present = false;
    // `ApplyScreen` only raises the two screen flags, so without this reset a later screen would
    // keep the layout of an earlier one.
    state->smallScreen = false;
    state->wideScreen = false;
    state->screenDiagonal = 0.0f;
}

bool AppConfig::IsDebugMenuEnabled() {
    return Values().debugMenu;
}
void AppConfig::SetDebugMenuEnabled(bool on) {
    Values().debugMenu = on;
}
bool AppConfig::UseFixedCulture() {
    return Values().fixedCulture;
}
void AppConfig::SetUseFixedCulture(bool on) {
    Values().fixedCulture = on;
}
bool AppConfig::PrefillFirstSlot() {
    return Values().prefillFirstSlot;
}
void AppConfig::SetPrefillFirstSlot(bool on) {
    Values().prefillFirstSlot = on;
}
bool AppConfig::IsBugReportAllowed() {
    // The conditions are combined on reading and the setters store each switch as given, so a
    // stored bug report switch takes effect again once the other conditions hold.
    return !IsTestBuild() && IsDebugMenuEnabled() && Values().bugReport;
}
void AppConfig::SetBugReportEnabled(bool on) {
    Values().bugReport = on;
}
bool AppConfig::IsLogCaptureEnabled() {
    return Values().logCapture;
}
void AppConfig::SetLogCaptureEnabled(bool on) {
    Values().logCapture = on;
}
bool AppConfig::IsDeveloperBonusEnabled() {
    return Values().developerBonus;
}
void AppConfig::SetDeveloperBonusEnabled(bool on) {
    Values().developerBonus = on;
}
bool AppConfig::IsStreamingWaitSkipped() {
    return Values().streamingWaitSkipped;
}
void AppConfig::SetStreamingWaitSkipped(bool on) {
    Values().streamingWaitSkipped = on;
}
bool AppConfig::IsKioskMode() {
    return Values().kioskMode;
}
void AppConfig::SetKioskMode(bool on) {
    Values().kioskMode = on;
}
bool AppConfig::IsTestBuild() {
    return Values().testBuild;
}
void AppConfig::SetTestBuild(bool on) {
    Values().testBuild = on;
}
bool AppConfig::IsSharingAllowed() {
    return !IsTestBuild() && Values().analyticsConsent && Values().sharing;
}
void AppConfig::SetSharingEnabled(bool on) {
    Values().sharing = on;
}
void AppConfig::SetAnalyticsConsent(bool given) {
    Values().analyticsConsent = given;
}
bool AppConfig::HasStoredAnalyticsConsent() {
    // Asks the preference store alone. `IsSharingAllowed` goes by the consent in `Values()`
    // instead, so the stored answer has no effect there until it is passed in through `Apply` or
    // `SetAnalyticsConsent`.
    return Preferences::GetInt(kConsentKey, 1) != 0;
}
bool AppConfig::ActivatesSocialSdk() {
    return Values().activatesSocialSdk;
}
void AppConfig::SetActivatesSocialSdk(bool on) {
    Values().activatesSocialSdk = on;
}

bool AppConfig::IsSmallScreen() {
    return state->smallScreen;
}
bool AppConfig::IsWideScreen() {
    return state->wideScreen;
}
float AppConfig::GetScreenDiagonal() {
    return state->screenDiagonal;
}

void AppConfig::ApplyScreen(int widthPixels, int heightPixels, float dotsPerInch) {
    // A screen that reports no density has no size in inches; it keeps the large layout.
    if (dotsPerInch > 0.0f) {
        // Formed as 32 bits, as the layout has always been chosen; no real screen comes near the limit.
        const auto squares = static_cast<std::int32_t>(static_cast<std::int64_t>(widthPixels) * widthPixels +
                                                       static_cast<std::int64_t>(heightPixels) * heightPixels);
        // Pixels along the diagonal over pixels per inch: 1920 by 1080 at 400 dots per inch is
        // about 2203 / 400 = 5.5 inches, a small screen; at 96 it is about 22.9 inches.
        state->screenDiagonal = std::sqrt(static_cast<float>(squares)) / dotsPerInch;
        if (state->screenDiagonal <= kSmallScreenInches) {
            state->smallScreen = true;
        }
    }
    // Needs no density, so it is decided even when the diagonal stays unknown. The height check
    // keeps the division from a zero. 1920 by 1080 gives 1.78 and is wide, 1024 by 768 gives 1.33
    // and is not.
    if (heightPixels > 0 && static_cast<float>(widthPixels) / static_cast<float>(heightPixels) >= kWideAspect) {
        state->wideScreen = true;
    }
}

// The reference is to the stored text, so it shows the new report after the next
// `SetDeviceReport`; copy it to keep the old one.
const std::string& AppConfig::GetDeviceReport() {
    return state->deviceReport;
}
void AppConfig::SetDeviceReport(std::string report) {
    state->deviceReport = std::move(report);
}

float AppConfig::GetFrameRate() {
    return state->frameRate;
}
void AppConfig::SetFrameRate(float framesPerSecond) {
    state->frameRate = framesPerSecond;
}

bool AppConfig::IsErrorNoticeShown() {
    return state->errorNoticeShown;
}

void AppConfig::SetErrorNoticeShown(bool shown) {
    // Stored before the in-game check, so the notice also counts outside the game, where no event
    // is raised.
    state->errorNoticeShown = shown;
    if (!GameFlags::IsInGame()) {
        return;
    }
    // Only showing the notice clears the suppression; hiding it leaves the flag as it was.
    if (shown) {
        state->cloudCheckSuppressed = false;
    }
    // Comes last, so a listener that asks back finds both flags already updated. It is raised even
    // when the state did not change.
    state->errorNoticeChanged.Raise(shown);
}

bool AppConfig::IsCloudCheckSuppressed() {
    return state->cloudCheckSuppressed;
}
void AppConfig::SetCloudCheckSuppressed(bool suppressed) {
    state->cloudCheckSuppressed = suppressed;
}
Event<bool>& AppConfig::ErrorNoticeChanged() {
    return state->errorNoticeChanged;
}

std::string AppConfig::GetBuildText() {
    return BuildText();
}

std::string AppConfig::GetVersionText() {
    return Values().versionName + " " + BuildText();
}

// `std::from_chars` ignores the locale, so the decimal point is a dot under any culture. It reads
// the leading number and stops there: "1.4.2" gives 1.4, while "beta" or a number outside the
// range of a float gives 0.
float AppConfig::GetBuildValue() {
    const std::string build = BuildText();
    float value = 0.0f;
    const auto [end, error] = std::from_chars(build.data(), build.data() + build.size(), value);
    return error == std::errc() ? value : 0.0f;
}

} // namespace sitework
