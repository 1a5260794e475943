/// The game's world as the loading overlay sees it: the fleet's machine that it holds still, the town's streaming
/// that it waits for, and the sky and lamps that it brings to the clock once it has gone. The game's load puts one
/// in when the world has come up; leaving the game takes it out again.
#pragma once

#include "engine_api/objects/trackable.h"
#include "ui/loading/loading_world.h"

namespace sitework {

class GameLoadingWorld final : public Trackable, public ILoadingWorld {
public:
    /// Registers itself with the overlay at once; the destructor takes itself out.
    GameLoadingWorld();
    ~GameLoadingWorld() override;
    GameLoadingWorld(const GameLoadingWorld&) = delete;
    GameLoadingWorld& operator=(const GameLoadingWorld&) = delete;

    /// The machine under the player's control, with the implement hanging on it; one on its supports stays as the
    /// supports hold it.
    bool FreezePlayerMachine() override;
    /// The machine under control now, which a switch behind the overlay may have changed; one parked in a zone
    /// stays frozen, as parking leaves it.
    void ReleasePlayerMachine() override;
    void ForceStreamingRefresh() override;
    /// Without a streamer nothing is to come.
    bool IsStreamingIdle() const override;
    bool HasPendingStreamingRequests() const override;
    void RefreshEnvironment() override;
    bool SkipsStreamingWait() const override;
};

} // namespace sitework
