/// The build switches and device facts that decide which developer aids, services and layouts a build uses.
#pragma once

#include "engine_api/objects/event.h"

#include <string>
#include <string_view>

namespace sitework {

/// The values as the game controller holds them. A player's build leaves every developer switch off.
struct AppConfigValues {
    bool debugMenu = false;
    bool fixedCulture = false;
    bool prefillFirstSlot = false;
    bool bugReport = false;
    bool logCapture = false;
    bool developerBonus = false;
    /// The loading overlay goes as soon as its work is done, without waiting for the world around the machine to
    /// stream in.
    bool streamingWaitSkipped = false;
    /// Saves are refused and the prepared saves overwrite the slots.
    bool kioskMode = false;
    /// Turns off the online services and backups; never set for players.
    bool testBuild = false;
    bool sharing = false;
    bool activatesSocialSdk = true;
    /// Given at the first start; sharing needs it.
    bool analyticsConsent = false;
    std::string versionName = "Sitework";
    /// The build's own version; the engine's when left empty.
    std::string versionBuild;
};

/// Read everywhere through these statics. The game controller fills the values when it wakes and the device facts at
/// menu start; before that every switch reads as off. Main thread only.
class AppConfig {
public:
    static void Apply(const AppConfigValues& values);
    /// Whether the game controller has given its values.
    static bool IsPresent();
    /// Back to the values of a player's build and no device facts, as before the controller woke.
    static void Release();

    static bool IsDebugMenuEnabled();
    static void SetDebugMenuEnabled(bool on);
    static bool UseFixedCulture();
    static void SetUseFixedCulture(bool on);
    static bool PrefillFirstSlot();
    static void SetPrefillFirstSlot(bool on);
    /// Only in a developer build that is not a test build, with the switch on.
    static bool IsBugReportAllowed();
    static void SetBugReportEnabled(bool on);
    static bool IsLogCaptureEnabled();
    static void SetLogCaptureEnabled(bool on);
    static bool IsDeveloperBonusEnabled();
    static void SetDeveloperBonusEnabled(bool on);
    static bool IsStreamingWaitSkipped();
    static void SetStreamingWaitSkipped(bool on);
    static bool IsKioskMode();
    static void SetKioskMode(bool on);
    static bool IsTestBuild();
    static void SetTestBuild(bool on);
    /// Not in a test build, only with consent and the switch on.
    static bool IsSharingAllowed();
    static void SetSharingEnabled(bool on);
    static void SetAnalyticsConsent(bool given);
    /// The preference that keeps the player's answer to the analytics question.
    static constexpr std::string_view kConsentKey = "AnalyticsConsent";
    /// The player's analytics consent from the preference store; no stored value means consent.
    static bool HasStoredAnalyticsConsent();
    static bool ActivatesSocialSdk();
    static void SetActivatesSocialSdk(bool on);

    static bool IsSmallScreen();
    static bool IsWideScreen();
    /// In inches; 0 until menu start, and 0 when the screen gives no density.
    static float GetScreenDiagonal();
    /// Menu start: a diagonal of at most 6 inches is a small screen, an aspect of 1.6 or more a wide one. Neither
    /// flag is cleared again.
    static void ApplyScreen(int widthPixels, int heightPixels, float dotsPerInch);

    /// The device report of the diagnostics, which bug reports and log posts carry.
    static const std::string& GetDeviceReport();
    static void SetDeviceReport(std::string report);

    /// Frames a second, as averaged by the game controller.
    static float GetFrameRate();
    static void SetFrameRate(float framesPerSecond);

    /// While set, saves are refused. In game, setting it also clears the cloud-check flag and tells the HUD.
    static bool IsErrorNoticeShown();
    static void SetErrorNoticeShown(bool shown);
    static bool IsCloudCheckSuppressed();
    static void SetCloudCheckSuppressed(bool suppressed);
    /// Raised in game with the new error-notice state, for the HUD's status indicator.
    static Event<bool>& ErrorNoticeChanged();

    /// The name and the build, as the profile stores them and the version label shows them.
    static std::string GetVersionText();
    /// The version alone, without the game's name.
    static std::string GetBuildText();
    /// The build as a number, "1.4" as 1.4; 0 for a build that is not one.
    static float GetBuildValue();
};

} // namespace sitework
