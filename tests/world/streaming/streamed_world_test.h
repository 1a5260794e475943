/// A fixture for scenes whose world streams in around a camera, as the game's does once its scene has loaded.
#pragma once

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/ref.h"
#include "engine_api/objects/transform.h"
#include "support/engine_test.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/grid_streaming_manager.h"

namespace sitework::test {

class StreamedWorldTest : public EngineTest {
protected:
    /// The managers are activated, then the world streams around the camera.
    void StreamAround(GameObject& camera) {
        const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
        streamer->StartCoroutine(streamer->PrepareAll());
        RunFrames(3);
        const Ref<GridStreamingManager> grid = GridStreamingManager::Instance();
        grid->gridFocus = &camera.GetTransform();
        grid->StartStreaming();
    }
};

} // namespace sitework::test
