/// Fetches one data file from a web address into a file of the download folder, when the server's copy is newer
/// than the local one or differs from it in size. On construction it asks the server (a HEAD request) for the
/// file's size, date and final address; the download routine, one step per frame and one download at a time in the
/// whole game, then fetches the whole file into a file beside the local one and puts it in place only once it has
/// arrived whole: a failed transfer is reported as failed and leaves the old copy as it was. A certificate to trust
/// is given for this downloader's requests alone.
#pragma once

#include "engine_api/coroutines/routine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace sitework {

class FileDownloader {
public:
    static constexpr std::string_view kDownloadFolder = "downloads";
    static constexpr std::string_view kRedirectRefused = "The download address is redirected to ";
    static constexpr std::string_view kPartSuffix = ".part";

    /// `certificate` is a PEM file that these requests alone trust, in place of the system's store; empty for the
    /// system's.
    FileDownloader(std::string address, std::filesystem::path filePath, std::function<void(float)> progress = {},
                   bool refuseRedirect = false, bool verbose = false, std::filesystem::path certificate = {});

    float GetProgress() const { return progress; }
    const std::filesystem::path& GetFilePath() const { return filePath; }
    const std::string& GetErrorText() const { return errorText; }
    bool HasFailed() const { return failed; }
    bool IsFinished() const { return finished; }
    const std::string& GetAddress() const { return address; }
    std::int64_t GetRemoteSize() const { return remoteSize; }
    /// True without a local file; otherwise whether the server's date is later than the local file's.
    bool IsRemoteNewer() const;
    /// The routine for the owner to start.
    Routine Download();

    /// `<player's folder>/downloads`.
    static std::filesystem::path GetDownloadFolder();
    static bool IsDownloadRunning();

private:
    void SetProgress(float value);

    std::string address;
    std::filesystem::path filePath;
    std::filesystem::path certificate;
    std::function<void(float)> progressCallback;
    float progress = 0.0f;
    std::int64_t remoteDate = -1;
    std::int64_t localDate = -1;
    std::int64_t remoteSize = 0;
    bool failed = false;
    bool finished = false;
    bool verbose = false;
    std::string errorText;
};

} // namespace sitework
