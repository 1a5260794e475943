// Plays the game from its first scene until the player quits, the frames run out or the replay ends.
#include "app/game_run.h"

#include "app/play_watch.h"
#include "app/replay_runner.h"
#include "app/run_report.h"
#include "career/finance/finance_ledger.h"
#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/serializer/binary_writer.h"
#include "devtools/panels/developer_tools.h"
#include "engine/core/engine.h"
#include "engine/core/state_hasher.h"
#include "engine/physics/physics_system.h"
#include "engine/resources/resource_store.h"
#include "engine/resources/type_registry.h"
#include "engine/system/device_pump.h"
#include "engine/system/window.h"
#include "engine_api/resources/scene_manager.h"
#include "engine_api/system/application.h"
#include "engine_api/time/thread_clock.h"
#include "foundation/io/folder_lock.h"
#include "startup/startup_controller.h"
#include "traffic/fines/speed_camera_network.h"
#include "traffic/manager/traffic_manager.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace sitework::app {

namespace {

engine::RunSettings RunSettingsFor(const AppOptions& options) {
    // A repeatable run without a seed of its own takes the engine's, so that two of them still match.
    const engine::RunSettings defaults;
    return {.headless = options.headless,
            .deterministic = options.IsRepeatable(),
            .seed = options.seed             ? options.seed
                    : options.IsRepeatable() ? defaults.seed
                                             : std::nullopt,
            .countUndrawnFrames = false,
            .width = options.width,
            .height = options.height,
            .dpi = options.dpi,
            .dataDirectory = options.dataDirectory,
            .extraContentDirectories = options.extraContentDirectories};
}

/// Before the sound device and the libraries of the desktop are woken, which have much to say without one.
void RequireDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        throw engine::WindowError("there is no display to open a window on. Start the game from a desktop, or run it "
                                  "without a window: --headless");
    }
}

void LoadStartupScene() {
    const std::string file = std::string(StartupController::kStartupScene) + engine::kSceneSuffix;
    if (!engine::ResourceStore::Get().FindFile(file)) {
        throw std::runtime_error(fmt::format("the game has no start-up scene yet: content/{} is missing", file));
    }
    SceneManager::LoadScene(StartupController::kStartupScene);
}

/// The company open at the end, so that what a replay earned can be checked against where it came from.
std::optional<CompanyReport> ReportCompany() {
    if (SaveSlotManager::GetCurrentSlot() == 0) {
        return std::nullopt;
    }
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    FinanceLedger& ledger = profile.GetData().GetLedger();
    ledger.Recalculate();
    CompanyReport report{.money = profile.GetMoney(),
                         .level = profile.GetLevel(),
                         .experience = profile.GetExperience(),
                         .period = ledger.GetPeriodNumber(),
                         .income = ledger.GetIncomeTotal(),
                         .expenses = ledger.GetExpenseTotal(),
                         .bookings = {}};
    for (const LedgerEntry& entry : ledger.GetEntries()) {
        if (entry.GetAmount() != 0) {
            report.bookings.push_back({std::string(LedgerCategoryName(entry.GetCategory())), entry.GetAmount()});
        }
    }
    return report;
}

/// The state of the run, with the books and the statistics of the company open at the end, so that two runs that
/// earned or counted apart differ.
std::uint64_t RunStateHash(const engine::Engine& engine) {
    engine::StateHasher hasher;
    hasher.Add(engine.StateHash());
    if (GameState* profile = SaveSlotManager::TryGetCurrentGameState()) {
        BinaryWriter writer;
        GameStateData& data = profile->GetData();
        data.GetLedger().Write(writer);
        for (const FinanceLedger& ledger : data.GetLedgerHistory()) {
            ledger.Write(writer);
        }
        data.statistics.Write(writer);
        const Bytes bytes = writer.TakeBytes();
        hasher.AddBytes(std::as_bytes(std::span(bytes)));
    }
    return hasher.Value();
}

/// The names of the component classes that the run made, one a line, in the order of their names.
void WriteCreatedComponents(const std::filesystem::path& file) {
    std::ofstream out(file);
    for (const ComponentType* type : engine::CreatedComponentTypes()) {
        out << type->name << '\n';
    }
    if (!out.flush()) {
        throw std::runtime_error(fmt::format("could not write the made components to {}", file.string()));
    }
}

/// One run from the start-up scene to the last frame.
class GameRun {
public:
    GameRun(const AppOptions& options, const AppServices& services, RunReport& report)
        : options(options), services(services), report(report) {}

    void Play() {
        std::optional<ReplayRunner> replay;
        if (!options.replay.empty()) {
            replay.emplace(ReplayScript::Load(options.replay), services);
        }
        if (!options.headless) {
            RequireDisplay();
        }
        // Two games on one folder would each write their own company over the other's saves and settings.
        const FolderLock dataFolder(options.dataDirectory);
        if (!dataFolder.Held()) {
            const std::string told = fmt::format("another game is running on the data folder {}. Close it first, or "
                                                 "give this one a folder of its own: --data-dir",
                                                 options.dataDirectory.string());
            // A game started from a launcher has no terminal: with a display, the desktop shows it too. A headless
            // run never waits on a box that nobody closes.
            if (!options.headless && services.showStartFailure) {
                std::string sentence = told;
                sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
                services.showStartFailure(sentence);
            }
            throw std::runtime_error(told);
        }
        engine::Engine engine(RunSettingsFor(options));
        if (!options.report.empty()) {
            engine::MeasureRunningPhysics();
        }
        std::optional<engine::DevicePump> devices;
        if (!options.headless) {
            // The renderer opens the window as the engine starts, when there is one.
            if (!engine::Window::IsOpen()) {
                engine::Window::Open();
            }
            devices.emplace();
        }
        LoadStartupScene();
        // The developer's windows, when the technical settings of the data folder ask for them.
        DeveloperTools::StartIfEnabled();

        // A replay is the run's one player. What the window's keyboard, mouse and controllers do comes in at moments
        // that no two runs share, so with a replay they may still close or pause the window but give no input.
        const engine::DevicePump::InputSink deviceInput =
            replay ? engine::DevicePump::InputSink([](engine::InputEvent) {}) : services.queueInput;
        PlayWatch play;
        auto lastFrame = std::chrono::steady_clock::now();
        while (!options.frames || report.Frames() < *options.frames) {
            if (devices && !devices->Poll(deviceInput)) {
                break;
            }
            if (replay && replay->BeforeFrame() == ReplayRunner::Status::Finished) {
                break;
            }
            const double elapsed = StartFrame(lastFrame);
            RunFrame(engine, elapsed, lastFrame, play);
            if (Application::IsQuitRequested()) {
                break;
            }
        }

        if (!options.screenshot.empty()) {
            services.SaveScreenshot(options.screenshot);
        }
        ReportEnd(engine, play);
        engine.SendApplicationQuit();
    }

private:
    /// Waits until the next frame is due, where the run is not repeatable, and gives the frame's seconds. `lastFrame`
    /// moves on to the frame's start.
    double StartFrame(std::chrono::steady_clock::time_point& lastFrame) const {
        if (!options.IsRepeatable() && Application::TargetFrameRate() > 0) {
            // The game may ask for fewer frames than the display shows, to spare the machine.
            const std::chrono::duration<double> period(1.0 / Application::TargetFrameRate());
            std::this_thread::sleep_until(lastFrame +
                                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(period));
        }
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = options.IsRepeatable() ? engine::Engine::kFixedFrameSeconds
                                                      : std::chrono::duration<double>(now - lastFrame).count();
        lastFrame = now;
        return elapsed;
    }

    /// Runs one frame, begun at `start`, and notes in the report what it cost and showed.
    void RunFrame(engine::Engine& engine, double elapsed, std::chrono::steady_clock::time_point start,
                  PlayWatch& play) {
        const bool mapBefore = GameFlags::IsMapViewActive();
        const double processorBefore = ThreadProcessorSeconds();
        engine.RunFrame(elapsed);
        const double processor = ThreadProcessorSeconds() - processorBefore;
        const engine::FrameStats stats = services.LastFrameStats();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        report.AddFrame(processor, stats.glSeconds, stats.drawCalls, GameFlags::IsInGame() && !GameFlags::IsBusy(),
                        wall);
        report.NoteDeviceWork(stats.drawCalls, stats.stateChanges, stats.uploads);
        report.NoteDeviceInUse(stats.deviceInUse);
        if (mapBefore || GameFlags::IsMapViewActive()) {
            report.NoteMapFrame();
        }
        play.AfterFrame(GameFlags::IsInGame(), GameFlags::IsBusy(), elapsed, processor);
        if (services.afterFrame) {
            services.afterFrame();
        }
        if (report.Frames() % RunReport::kFramesPerMemorySample == 0) {
            report.NoteNonFinite(engine.NonFiniteStateValues());
        }
    }

    /// What the report says of the whole run once its last frame has run: the waits, the final state, the physics'
    /// time, the company and the traffic.
    void ReportEnd(const engine::Engine& engine, const PlayWatch& play) {
        report.SetPlayWaits(play.Waits());
        report.SetStateHash(RunStateHash(engine));
        const engine::PhysicsSeconds physics = engine::RunningPhysicsSeconds();
        report.SetPhysicsSeconds(physics.step, physics.solver);
        report.SetCompany(ReportCompany());
        const TrafficFaultCounts& traffic = TrafficManager::FaultCounts();
        TrafficReport trafficReport{
            traffic.throughBuildings, traffic.throughCars, traffic.leftStuck, traffic.longestStandSeconds, {}};
        for (const SpeedCameraPhoto& photo : SpeedCameraNetwork::Photographs()) {
            trafficReport.speeding.push_back({photo.kmh, photo.limit});
        }
        report.SetTraffic(std::move(trafficReport));
        report.NoteNonFinite(engine.NonFiniteStateValues());
    }

    const AppOptions& options;
    const AppServices& services;
    RunReport& report;
};

} // namespace

int RunGame(const AppOptions& options, const AppServices& services) {
    RunReport report;
    int exitCode = kExitSuccess;
    try {
        GameRun(options, services, report).Play();
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        exitCode = kExitFailure;
    }
    if (!options.createdComponents.empty()) {
        try {
            WriteCreatedComponents(options.createdComponents);
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
            exitCode = kExitFailure;
        }
    }
    // Written before the summary below, which is no error of the game's.
    if (!options.report.empty()) {
        try {
            report.Write(options.report);
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
            exitCode = kExitFailure;
        }
    }
    if (!options.replay.empty() && exitCode == kExitSuccess && report.Errors() > 0) {
        Log::Error("the replay failed: the game logged {} errors", report.Errors());
        exitCode = kExitFailure;
    }
    return exitCode;
}

} // namespace sitework::app
