/// What the loading overlay asks of the world behind it: to hold the player's machine still while the world streams
/// in, to say when streaming has settled, and to refresh the environment once it is done. The world registers one;
/// without it the world counts as settled.
#pragma once

namespace sitework {

class ILoadingWorld {
public:
    /// Freezes the parts of the player's machine when there is an active one that is not held; true when there
    /// was an active machine.
    virtual bool FreezePlayerMachine() = 0;
    /// Unfreezes them again, unless the machine is held or parked.
    virtual void ReleasePlayerMachine() = 0;
    virtual void ForceStreamingRefresh() = 0;
    virtual bool IsStreamingIdle() const = 0;
    virtual bool HasPendingStreamingRequests() const = 0;
    virtual void RefreshEnvironment() = 0;
    /// A setting that skips the streaming wait altogether.
    virtual bool SkipsStreamingWait() const = 0;

protected:
    ~ILoadingWorld() = default;
};

} // namespace sitework
