/// The developer's measurement of loading on the device it runs on: how long the resource store takes for a fixed
/// set of eight assets (all at once asynchronously, then each on its own), and how long the world's streaming takes
/// to settle after a probe machine is put down at each of a list of places, with the frame rate reached there. The
/// figures go line by line to the log and to a report in the player's data folder; the report is posted only where an
/// address is set, its own or the services' benchmark address of the preferences.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector3.h"
#include "foundation/core/manager.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sitework {

class LoadBenchmark final : public Manager<LoadBenchmark> {
public:
    /// Sends a written report: its file, the address and the one-line description of the build and device.
    using ReportSender =
        std::function<void(const std::filesystem::path& file, const std::string& url, const std::string& header)>;

    static constexpr float kSettleSeconds = 1.0f;
    /// Far from every cell of the town: there nothing streams in.
    static constexpr Vector3 kParkingPosition{-4000.0f, 0.0f, -4000.0f};
    static constexpr std::string_view kAssetHeading = "Loading the test assets";
    static constexpr std::string_view kStreamingHeading = "Streaming at each place: x, y, z / ms until settled / fps";
    static constexpr std::string_view kSeparator = " / ";
    static constexpr std::string_view kHeaderPrefix = "Load benchmark: ";
    /// The toast at the end of a run.
    static constexpr std::string_view kDoneText = "The load benchmark is done.";

    /// Where the streaming test measures.
    std::vector<Vector3> positions;
    /// Empty: the services' benchmark address of the preferences, and with that empty too the report stays here.
    std::string reportUrl;
    std::string reportFileName = "load_benchmark.txt";
    /// The machine that the streaming test moves about.
    std::int32_t probeMachineId = 11;

    static void DescribeFields(FieldTable<LoadBenchmark>& fields);

    /// Sends reports in place of the services' form upload, as tests and tools do.
    static void SetReportSender(ReportSender sender);
    /// Where the report is posted; empty: nowhere.
    std::string GetReportAddress() const;

    /// Starts a whole run; its lines are in `GetResults` as they come.
    void Run();
    bool IsRunning() const { return running; }
    const std::vector<std::string>& GetResults() const { return results; }
    std::filesystem::path GetReportPath() const;

    static std::string FormatPosition(float x, float y, float z);
    static std::string GetDeviceHeader();
    /// Writes the lines to the report, anew, and sends it where an address is set; nothing for no lines.
    void WriteReport(const std::vector<std::string>& lines);

protected:
    Routine OnInitialize() override;

private:
    /// One asset of the load test and its timed loads, of its kind.
    struct TestAsset {
        std::string_view path;
        Routine (LoadBenchmark::*loadAsync)(std::size_t asset);
        void (LoadBenchmark::*load)(std::size_t asset);
    };
    template <class T>
    static constexpr TestAsset Of(std::string_view path) {
        return {path, &LoadBenchmark::TimedLoadAsync<T>, &LoadBenchmark::TimedLoad<T>};
    }
    /// Eight, of each kind that the game loads while it plays.
    static const std::array<TestAsset, 8>& TestAssets();

    Routine RunAll();
    Routine AssetLoadTest();
    /// The timed loads of one test asset, of its kind.
    template <class T>
    Routine TimedLoadAsync(std::size_t asset);
    template <class T>
    void TimedLoad(std::size_t asset);
    void Record(std::string_view label, std::size_t asset, std::chrono::steady_clock::duration elapsed);
    Routine StreamingTest();
    static Routine WaitUntilStreamingIdle();
    void ParkProbe() const;

    std::vector<std::string> results;
    int pendingAsyncLoads = 0;
    bool running = false;
};

} // namespace sitework
