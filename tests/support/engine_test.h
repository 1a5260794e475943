/// A test fixture with a running headless engine, an empty data folder and a content folder of its own.
#pragma once

#include "engine/core/engine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/system/log.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sitework::test {

/// An error in the log that the test has not taken fails it. Files in tests/content/ can be loaded too.
class EngineTest : public testing::Test {
protected:
    explicit EngineTest(engine::RunSettings settings = {});
    ~EngineTest() override;

    engine::Engine& GetEngine() { return *engine; }
    /// Stops the engine and starts another on the same folders, with `settings` as they are now.
    void RestartEngine();
    void StopEngine() { engine.reset(); }

    /// Frames of 1/30 s.
    void RunFrames(int count = 1);
    void RunSeconds(double seconds);
    /// Frames of exactly one physics step each.
    void RunFixedSteps(int count = 1);

    /// Writes a content file; the path has its suffix.
    void WriteContent(std::string_view path, std::string_view text);
    /// Instantiates a prefab that is written in place. Throws what is wrong with it.
    GameObject& Spawn(std::string_view prefabYaml);

    /// The errors and exceptions, or the warnings, logged since the last call.
    std::vector<std::string> TakeErrors() { return std::exchange(errors, {}); }
    std::vector<std::string> TakeWarnings() { return std::exchange(warnings, {}); }

    engine::RunSettings settings;

private:
    void Record(LogType type, std::string_view message);

    TemporaryDirectory directory;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    LogSink sink;
    std::optional<engine::Engine> engine;
    int spawnCount = 0;
};

} // namespace sitework::test
