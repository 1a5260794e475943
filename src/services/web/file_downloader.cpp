// Fetches one data file from a web address into a file of the download folder, when the server's copy is newer than the
// local one or differs from it in size.
#include "services/web/file_downloader.h"

#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "services/web/web_client.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace sitework {

namespace {

// Compares a local file with the server's copy and fetches it again in full when they differ. The
// constructor waits for a HEAD answer and keeps the final address, date and size, which Download
// uses when the owner runs it. A failed HEAD sets failed, and Download then returns at once. This
// flag is shared by the downloaders and makes their transfers take turns.
EngineStatic<bool> downloadRunning;

std::int64_t WriteSeconds(const std::filesystem::path& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) {
        return -1;
    }
    // The epoch of the file clock is the library's choice, so the time is moved to the system
    // clock before it can be compared with remoteDate.
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(time).time_since_epoch())
        .count();
}

std::int64_t FileLength(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

} // namespace

FileDownloader::FileDownloader(std::string url, std::filesystem::path path, std::function<void(float)> onProgress,
                               bool refuseRedirect, bool verboseLog, std::filesystem::path trusted)
    : address(std::move(url)), filePath(std::move(path)), certificate(std::move(trusted)), verbose(verboseLog) {
    if (verbose) {
        Log::Info("download: asking for {}", address);
    }
    WebRequest request;
    request.method = WebMethod::Head;
    request.url = address;
    request.followRedirects = !refuseRedirect;
    request.maxRedirects = 20;
    request.trustedCertificate = certificate;
    const WebResponse response = WebClient::Perform(request);
    if (!response.Succeeded()) {
        if (verbose) {
            Log::Warning("download: {} could not be asked for: {}", address, response.error);
        }
        failed = true;
        errorText = response.failure == WebFailure::Redirected && refuseRedirect
                        ? std::string(kRedirectRefused) + response.finalUrl
                        : std::string(ToString(response.failure)) + ": " + response.error;
        return;
    }
    address = response.finalUrl;
    // Set only once the HEAD has succeeded, so a failed construction never calls back. SetProgress
    // below may call it before the constructor returns: 250 local bytes of 1000 report 0.25.
    progressCallback = std::move(onProgress);
    remoteDate = response.lastModified;
    remoteSize = response.contentLength;
    if (const std::int64_t length = FileLength(filePath); length >= 0) {
        localDate = WriteSeconds(filePath);
        if (!IsRemoteNewer() && remoteSize > 0) {
            SetProgress(static_cast<float>(length) / static_cast<float>(remoteSize));
        }
    }
}

bool FileDownloader::IsRemoteNewer() const {
    std::error_code error;
    if (!std::filesystem::exists(filePath, error)) {
        return true;
    }
    // Equal dates count as not newer; then only a difference in size leads to a fetch.
    return remoteDate > localDate;
}

void FileDownloader::SetProgress(float value) {
    progress = value;
    if (progressCallback) {
        progressCallback(value);
    }
}

std::filesystem::path FileDownloader::GetDownloadFolder() {
    return Application::PersistentDataPath() / kDownloadFolder;
}

bool FileDownloader::IsDownloadRunning() {
    return *downloadRunning;
}

Routine FileDownloader::Download() {
    if (failed) {
        co_return;
    }
    // No co_await stands between the last check and the setting of the flag, so two routines
    // resumed on the same thread cannot both pass.
    while (*downloadRunning) {
        co_await NextFrame();
    }
    *downloadRunning = true;
    // A missing file counts as 0 bytes. Even if remoteSize is 0 too, IsRemoteNewer is true without
    // a file, so the early end below is not taken.
    const std::int64_t localLength = std::max<std::int64_t>(FileLength(filePath), 0);
    progress = remoteSize > 0 ? static_cast<float>(localLength) / static_cast<float>(remoteSize) : 0.0f;
    if (localLength == remoteSize && !IsRemoteNewer()) {
        Log::Info("download: {} is here already", filePath.string());
        finished = true;
        *downloadRunning = false;
        co_return;
    }
    // These branches only report and reset the progress. A local file that is merely shorter takes
    // neither, and it too is fetched whole, not continued.
    if (localLength > remoteSize && !IsRemoteNewer()) {
        Log::Warning("download: {} is larger than the server's copy; it is fetched again", filePath.string());
    } else if (IsRemoteNewer()) {
        Log::Info("download: the server has a newer {}", filePath.string());
        SetProgress(0.0f);
    }

    // The whole file comes into a file beside the local one, which it replaces only once it is whole.
    WebRequest request;
    request.url = address;
    request.trustedCertificate = certificate;
    request.bodyFile = filePath.string() + std::string(kPartSuffix);
    if (remoteSize > 0) {
        request.maxBytes = static_cast<std::uint64_t>(remoteSize);
    }
    // The callback holds its own share of outcome, so an answer that comes after this routine is
    // gone still has somewhere to go. The request is not moved, as its bodyFile is needed for the
    // rename.
    auto outcome = std::make_shared<std::optional<WebResponse>>();
    WebClient::Start(request, [outcome](WebResponse& response) { *outcome = std::move(response); });
    while (!outcome->has_value()) {
        if (verbose) {
            Log::Info("download: waiting for {}", address);
        }
        co_await NextFrame();
    }
    const WebResponse& response = **outcome;
    if (response.Succeeded()) {
        std::error_code error;
        std::filesystem::rename(request.bodyFile, filePath, error);
        if (error) {
            failed = true;
            errorText = "the download could not replace " + filePath.string() + ": " + error.message();
            std::filesystem::remove(request.bodyFile, error);
        } else {
            SetProgress(1.0f);
        }
    } else {
        failed = true;
        errorText = std::string(ToString(response.failure)) + ": " + response.error;
        Log::Warning("download: {} failed, the old copy stays: {}", address, response.error);
    }
    // Set after a failed transfer too, so success is finished without failed.
    finished = true;
    *downloadRunning = false;
}

} // namespace sitework
