/*
 * Runs an engine inside a gtest fixture and collects the warnings and errors it logs through a
 * sink. The constructor points the settings at a temporary folder before it starts the engine, and
 * spawned prefabs are loaded from files written there. The destructor turns the errors a test has
 * not taken into failures.
 */
#include "support/engine_test.h"

#include "engine/resources/resource_store.h"
#include "engine/system/build_info.h"
#include "engine/time/frame_clock.h"
#include "engine_api/objects/instantiate.h"

#include <cmath>

namespace sitework::test {

EngineTest::EngineTest(engine::RunSettings engineSettings)
    : settings(std::move(engineSettings)),
      sink([this](LogType type, std::string_view message) { Record(type, message); }) {
    if (settings.dataDirectory.empty()) {
        settings.dataDirectory = directory.Path() / "data";
    }
    settings.extraContentDirectories.push_back(directory.Path() / "content");
    settings.extraContentDirectories.push_back(engine::build_info::SourceDirectory() / "tests/content");
    RestartEngine();
}

EngineTest::~EngineTest() {
    // The engine stops first, so that errors logged while it shuts down still fail the test.
    StopEngine();
    for (const std::string& error : errors) {
        ADD_FAILURE() << "logged: " << error;
    }
}

void EngineTest::RestartEngine() {
    engine.emplace(settings);
}

void EngineTest::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        engine->RunFrame();
    }
}

void EngineTest::RunSeconds(double seconds) {
    // Rounds to whole frames of 1/30 s: 0.7 s gives 21, where cutting off could give 20.
    RunFrames(static_cast<int>(std::lround(seconds / engine::Engine::kFixedFrameSeconds)));
}

void EngineTest::RunFixedSteps(int count) {
    for (int i = 0; i < count; ++i) {
        engine->RunFrame(engine::FrameClock::kFixedStep);
    }
}

void EngineTest::WriteContent(std::string_view path, std::string_view text) {
    directory.Write(std::filesystem::path("content") / path, text);
}

GameObject& EngineTest::Spawn(std::string_view prefabYaml) {
    // A new name for each call (spawned1, spawned2) keeps one prefab's file from replacing
    // another's.
    const std::string path = fmt::format("spawned{}", ++spawnCount);
    WriteContent(path + engine::kPrefabSuffix, prefabYaml);
    return *Instantiate(engine::ResourceStore::Get().Prefab(path));
}

void EngineTest::Record(LogType type, std::string_view message) {
    if (type != LogType::Info) {
        (type == LogType::Warning ? warnings : errors).emplace_back(message);
    }
}

} // namespace sitework::test
