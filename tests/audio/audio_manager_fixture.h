/// A headless engine with the game's audio manager loaded from its prefab and ready to play, for the tests of what
/// plays through it.
#pragma once

#include "audio/core/audio_manager.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework::test {

class AudioManagerFixture : public EngineTest {
protected:
    /// A test's own set-up calls it first, with `ASSERT_NO_FATAL_FAILURE`.
    void SetUp() override {
        manager = Instantiate(Resources::LoadPrefab("audio/audio_manager"))->GetComponent<AudioManager>();
        RunFrames(3);
        ASSERT_TRUE(manager->IsReady());
    }

    /// What a game's start does to the manager (`AudioManager::PrepareAll`), settled.
    void PrepareForPlay() {
        manager->StartCoroutine(manager->PrepareAll());
        RunFrames(3);
    }

    Ref<AudioManager> manager;
};

} // namespace sitework::test
