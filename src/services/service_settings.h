/// Where the game may send anything, as the preferences say. Every address is empty until someone who sets up the
/// machine writes it into the preferences (`preferences` in the data folder); with an empty address the part that
/// needs it sends nothing and opens no connection. No account, password or token is built into the game: those too
/// are only settings, and none of them is ever written to the log.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sitework {

class ServiceSettings {
public:
    /// The transfer service of companies sent under a code.
    static constexpr std::string_view kTransferRequestKey = "services.transfer.requestAddress";
    static constexpr std::string_view kTransferDownloadKey = "services.transfer.downloadAddress";
    static constexpr std::string_view kTransferConfirmKey = "services.transfer.confirmAddress";
    static constexpr std::string_view kTransferUploadKey = "services.transfer.uploadAddress";
    static constexpr std::string_view kTransferVerifyKey = "services.transfer.verifyAddress";
    /// Where bug and crash reports and captured errors go, with the token that the service may want.
    static constexpr std::string_view kReportAddressKey = "services.reports.address";
    static constexpr std::string_view kReportTokenKey = "services.reports.token";
    /// 1 once the player has agreed that reports and captured errors may be sent.
    static constexpr std::string_view kReportConsentKey = "services.reports.consent";
    /// The issue tracker of the developer bug-report form, and its project there.
    static constexpr std::string_view kTrackerAddressKey = "services.tracker.address";
    static constexpr std::string_view kTrackerProjectKey = "services.tracker.project";
    /// The remote switch of the error capture.
    static constexpr std::string_view kLogSwitchAddressKey = "services.logs.switchAddress";
    /// Where the benchmark's figures are sent.
    static constexpr std::string_view kBenchmarkAddressKey = "services.benchmark.address";
    /// A PEM certificate that the game's requests trust in place of the system's store (a pinned server).
    static constexpr std::string_view kTrustedCertificateKey = "services.trustedCertificate";
    /// The folder that holds the cloud copies of the slots; empty while the player keeps none.
    static constexpr std::string_view kCloudFolderKey = "services.cloud.folder";
    /// The page where the game can be rated.
    static constexpr std::string_view kRatingAddressKey = "services.rating.address";

    static std::string Get(std::string_view key);
    static void Set(std::string_view key, std::string_view value);
    static bool IsSet(std::string_view key) { return !Get(key).empty(); }

    static bool HasReportConsent();
    static void SetReportConsent(bool consent);
    static std::filesystem::path TrustedCertificate();
    /// Empty while off.
    static std::filesystem::path CloudFolder();
};

} // namespace sitework
