// The developer's measurement of loading on the device it runs on: how long the resource store takes for a fixed set of
// eight assets (all at once asynchronously, then each on its own), and how long the world's streaming takes to settle
// after a probe machine is put down at each of a list of places, with the frame rate reached there.
#include "devtools/benchmark/load_benchmark.h"

#include "camera_input/camera/game_camera_controller.h"
#include "data/config/app_config.h"
#include "engine_api/audio/audio_clip.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/system/system_info.h"
#include "engine_api/time/time.h"
#include "foundation/io/file_store.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/core/machine_services.h"
#include "machines/fleet/fleet_manager.h"
#include "services/service_settings.h"
#include "services/web/file_upload.h"
#include "ui/popups/popup_manager.h"
#include "world/streaming/asset_streamer.h"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <fstream>

namespace sitework {

namespace {

using Clock = std::chrono::steady_clock;

// When set, this takes the finished report in place of `FileUpload`; `WriteReport` tests it before
// each call.
EngineStatic<LoadBenchmark::ReportSender> reportSender;

// The clock's raw ticks, then whole milliseconds, rounded down: on a clock that counts
// nanoseconds, 12.7 ms gives 12700000 and 12.
std::string Elapsed(Clock::duration elapsed) {
    return fmt::format("{}{}{}", elapsed.count(), LoadBenchmark::kSeparator,
                       std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks has no first character to keep, and `substr` would throw on
    // `npos`.
    if (first == std::string::npos) {
        return {};
    }
    // For "  1.4\n" the first kept index is 2 and the last is 4, so the length is 4 - 2 + 1 = 3.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Empty when there is no fleet, no record for the id, or no machine in the record; `MoveProbe`
// then does nothing.
Ref<Machine> ProbeMachine(std::int32_t id) {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    const Ref<MachineRecord> record = fleet ? fleet->GetMachineRecord(id) : Ref<MachineRecord>{};
    return record ? record->machine : Ref<Machine>{};
}

void MoveProbe(std::int32_t id, const Vector3& position) {
    if (const Ref<Machine> probe = ProbeMachine(id)) {
        probe->Teleport(0, Machine::kMove, position, Quaternion::Identity());
    }
}

} // namespace

// Each entry holds its path with pointers to the member functions that load it, so one loop can
// time meshes, materials, sprites and sounds alike. The loaders get an index into this list, not
// the path.
const std::array<LoadBenchmark::TestAsset, 8>& LoadBenchmark::TestAssets() {
    static const std::array<TestAsset, 8> assets = {
        Of<Mesh>("models/vehicles/flatbed_truck_body"),
        Of<Mesh>("models/vehicles/excavator_house"),
        Of<Mesh>("models/vehicles/wheel_loader"),
        Of<Mesh>("models/vehicles/mobile_crane_carrier"),
        Of<Material>("materials/lit"),
        Of<Material>("materials/particle"),
        Of<Sprite>("ui/icons/back"),
        Of<AudioClip>("audio/ui/click"),
    };
    return assets;
}

void LoadBenchmark::DescribeFields(FieldTable<LoadBenchmark>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("positions", &LoadBenchmark::positions);
    fields.Add("reportUrl", &LoadBenchmark::reportUrl);
    fields.Add("reportFileName", &LoadBenchmark::reportFileName);
    fields.Add("probeMachineId", &LoadBenchmark::probeMachineId);
}

void LoadBenchmark::SetReportSender(ReportSender sender) {
    *reportSender = std::move(sender);
}

Routine LoadBenchmark::OnInitialize() {
    // This makes the function a coroutine, one that finishes without waiting for anything.
    co_return;
}

void LoadBenchmark::Run() {
    StartCoroutine(RunAll());
}

// A missing streamer counts as idle, so the wait cannot hang on it. The instance is fetched anew
// each frame rather than held across the waits, and no frame is spent when the streaming is
// already idle.
Routine LoadBenchmark::WaitUntilStreamingIdle() {
    while (true) {
        const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
        if (!streamer || streamer->IsIdle()) {
            co_return;
        }
        co_await NextFrame();
    }
}

// The stages are awaited one after another, so that the loads of one do not fall into the timings
// of the next. Both tests append to `results`, which is why it is emptied here and written only
// once both are done.
Routine LoadBenchmark::RunAll() {
    running = true;
    results.clear();
    co_await WaitUntilStreamingIdle();
    co_await AssetLoadTest();
    co_await StreamingTest();
    WriteReport(results);
    running = false;
}

Routine LoadBenchmark::AssetLoadTest() {
    pendingAsyncLoads = 0;
    results.emplace_back(kAssetHeading);
    co_await NextFrame();
    // All eight at once, one started a frame; then each on its own, with what was just loaded and let go.
    for (std::size_t i = 0; i < TestAssets().size(); ++i) {
        // This does not wait for the load. Each coroutine counts itself in `pendingAsyncLoads`,
        // and the frame awaited after it lets the last one do so before the loop below looks at
        // the count.
        StartCoroutine((this->*TestAssets()[i].loadAsync)(i));
        co_await NextFrame();
    }
    // The single loads must not start while asynchronous ones still run, or they would share the
    // device and find assets still held.
    while (pendingAsyncLoads > 0) {
        co_await NextFrame();
    }
    for (std::size_t i = 0; i < TestAssets().size(); ++i) {
        (this->*TestAssets()[i].load)(i);
        if (i + 1 < TestAssets().size()) {
            co_await NextFrame();
        }
    }
}

template <class T>
Routine LoadBenchmark::TimedLoadAsync(std::size_t asset) {
    ++pendingAsyncLoads;
    // The count goes up before this wait, so the load is seen as pending even before its clock
    // starts.
    co_await NextFrame();
    const Clock::time_point start = Clock::now();
    const AssetRequest<T> request = Resources::LoadAsync<T>(TestAssets()[asset].path);
    // The end is noticed only once a frame, so the time is rounded up to a frame: at 60 frames a
    // second, a load of 20 ms shows as about 33 ms.
    while (!request.IsDone()) {
        co_await NextFrame();
    }
    Record("async", asset, Clock::now() - start);
    // Lowered only after the result is recorded, so `AssetLoadTest` cannot move on while a line is
    // missing.
    --pendingAsyncLoads;
    Resources::UnloadAsset(request.Result());
}

// Loads within a single call, with no frame in between, so the time is not rounded to frames as in
// `TimedLoadAsync`. The clock is read before the line is formatted and the asset let go, which
// keeps both out of the figure.
template <class T>
void LoadBenchmark::TimedLoad(std::size_t asset) {
    const Clock::time_point start = Clock::now();
    std::shared_ptr<T> loaded = Resources::Load<T>(TestAssets()[asset].path);
    Record("load", asset, Clock::now() - start);
    Resources::UnloadAsset(std::move(loaded));
}

void LoadBenchmark::Record(std::string_view label, std::size_t asset, Clock::duration elapsed) {
    results.push_back(fmt::format("{} {}{}{}", label, TestAssets()[asset].path, kSeparator, Elapsed(elapsed)));
    Log::Info("{}", results.back());
}

void LoadBenchmark::ParkProbe() const {
    MoveProbe(probeMachineId, kParkingPosition);
}

Routine LoadBenchmark::StreamingTest() {
    // Three empty lines set this section apart from the asset timings in the report.
    results.insert(results.end(), 3, std::string());
    results.emplace_back(kStreamingHeading);
    co_await WaitUntilStreamingIdle();
    // The camera is kept in a local, so that the same one is switched on again at the end.
    const Ref<Camera> uiCamera = GameCameraController::Instance() ? GameCameraController::GetUiCamera() : Ref<Camera>{};
    if (uiCamera) {
        uiCamera->SetEnabled(false);
    }
    MachineServices::Get().benchmarkRunning = true;
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (const Ref<MachineRecord> record = fleet ? fleet->GetMachineRecord(probeMachineId) : Ref<MachineRecord>{}) {
        // In these two states the probe is spawned at the parking position; in the others it is
        // moved there.
        if (record->state == MachineRecord::kNotOwned || record->state == MachineRecord::kAtDepot) {
            fleet->SpawnMachine(probeMachineId, MachineRecord::kInUse, nullptr, false, kParkingPosition,
                                Quaternion::Identity());
        } else {
            ParkProbe();
        }
    }
    for (const Vector3& position : positions) {
        // Going back before each place gives each measurement the same starting point, whatever
        // place came before it.
        ParkProbe();
        while (const Ref<AssetStreamer> streamer = AssetStreamer::Instance()) {
            // Waits for the list of requests to empty, not for `IsIdle`; with no streamer the loop
            // ends at once.
            if (streamer->LoadRequests().empty()) {
                break;
            }
            // Parked again each frame, so that the probe is still there when the wait ends.
            ParkProbe();
            co_await NextFrame();
        }
        MoveProbe(probeMachineId, position);
        const Clock::time_point start = Clock::now();
        // The camera follows the probe, and the streaming the camera, in the frame after the move: only then does
        // the streaming know what the place asks for.
        co_await NextFrame();
        co_await WaitUntilStreamingIdle();
        const Clock::duration settled = Clock::now() - start;
        std::string line =
            fmt::format("{}{}{}{}", FormatPosition(position.x, position.y, position.z), kSeparator,
                        std::chrono::duration_cast<std::chrono::milliseconds>(settled).count(), kSeparator);
        co_await NextFrame();
        // The frame rate reached there: the frames of a second of the engine's real time, over the time they took.
        // A replay's frames keep that clock, so a replayed run lasts the same frames each time and ends in one state.
        const float settleStart = Time::RealtimeSinceStartup();
        const Clock::time_point measuredStart = Clock::now();
        int frames = 0;
        while (Time::RealtimeSinceStartup() - settleStart < kSettleSeconds) {
            co_await NextFrame();
            ++frames;
        }
        // Divided by the time really taken, since the last frame overshoots the limit: 61 frames
        // in 1.02 s give 59.8, which the cast cuts to 59.
        const float seconds = std::chrono::duration<float>(Clock::now() - measuredStart).count();
        line += std::to_string(static_cast<int>(static_cast<float>(frames) / seconds));
        Log::Info("{}", line);
        results.push_back(std::move(line));
    }
    if (uiCamera) {
        uiCamera->SetEnabled(true);
    }
    MachineServices::Get().benchmarkRunning = false;
}

std::string LoadBenchmark::FormatPosition(float x, float y, float z) {
    return fmt::format("{}, {}, {}", x, y, z);
}

// Goes along with the report to the sender or the upload; it is not part of the file.
std::string LoadBenchmark::GetDeviceHeader() {
    return std::string(kHeaderPrefix) + Trimmed(AppConfig::GetVersionText()) + std::string(kSeparator) +
           Trimmed(SystemInfo::DeviceModel());
}

// An address set on the component wins over the one from the service settings.
std::string LoadBenchmark::GetReportAddress() const {
    return reportUrl.empty() ? ServiceSettings::Get(ServiceSettings::kBenchmarkAddressKey) : reportUrl;
}

std::filesystem::path LoadBenchmark::GetReportPath() const {
    return FileStore::PersistentDataPath() / reportFileName;
}

void LoadBenchmark::WriteReport(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return;
    }
    const std::filesystem::path path = GetReportPath();
    std::error_code ignored;
    // The overload with an error code does not throw when there is no earlier report to remove.
    std::filesystem::remove(path, ignored);
    {
        // The enclosing block closes the file, and so flushes it, before its path is handed on
        // below.
        std::ofstream file(path, std::ios::trunc);
        for (const std::string& line : lines) {
            file << line << '\n';
        }
        // A failed opening leaves the stream in a failed state through the loop, so one check here
        // catches that too.
        if (!file) {
            Log::Error(*this, "the benchmark's report could not be written to {}", path.string());
            return;
        }
    }
    Log::Info("the benchmark's report is in {}", path.string());
    if (PopupManager::Instance()) {
        PopupManager::ShowToast(fmt::format("{} Its report is {}.", kDoneText, path.filename().string()));
    }
    const std::string address = GetReportAddress();
    // Without an address the report just stays on the device.
    if (address.empty()) {
        return;
    }
    if (*reportSender) {
        (*reportSender)(path, address, GetDeviceHeader());
        return;
    }
    // The callback captures nothing, so it does not need the benchmark to be alive when the upload
    // ends.
    FileUpload::Run(path, address, GetDeviceHeader(), [](bool sent) {
        if (!sent) {
            Log::Warning("the benchmark's report was not sent");
        }
    });
}

SITEWORK_COMPONENT(LoadBenchmark);

} // namespace sitework
