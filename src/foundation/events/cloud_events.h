/// Payloads of the channels that tell of the cloud copies of the save slots.
#pragma once

#include "engine_api/system/date_time.h"
#include "foundation/events/game_event_args.h"

#include <tuple>

namespace sitework {

/// The values are the raisers'.
struct CloudCheckResultArgs : GameEventArgs {
    int value = 0;

    CloudCheckResultArgs() = default;
    explicit CloudCheckResultArgs(int value) : value(value) {}
    static constexpr std::tuple kParameters{&CloudCheckResultArgs::value};
};

struct CloudRestoreOfferArgs : GameEventArgs {
    int value = 0;

    CloudRestoreOfferArgs() = default;
    explicit CloudRestoreOfferArgs(int value) : value(value) {}
    static constexpr std::tuple kParameters{&CloudRestoreOfferArgs::value};
};

/// True when an upload starts, false when it ends.
struct CloudUploadChangedArgs : GameEventArgs {
    bool uploading = false;

    CloudUploadChangedArgs() = default;
    explicit CloudUploadChangedArgs(bool uploading) : uploading(uploading) {}
    static constexpr std::tuple kParameters{&CloudUploadChangedArgs::uploading};
};

/// The local time of the download.
struct CloudDownloadDoneArgs : GameEventArgs {
    DateTime time;

    CloudDownloadDoneArgs() = default;
    explicit CloudDownloadDoneArgs(DateTime time) : time(time) {}
    static constexpr std::tuple kParameters{&CloudDownloadDoneArgs::time};
};

} // namespace sitework
