/*
 * Runs the load benchmark in a small engine whose file store is a temporary folder, then reads
 * back the report file it wrote. The fixture creates the component and gives it three frames
 * before a test starts. The main test starts a run, lets two seconds pass and checks the report by
 * line position, so the order in which the benchmark writes its lines is part of what is tested. A
 * counting sender stands in for the network and shows when a report would go out.
 */
#include "devtools/benchmark/load_benchmark.h"
#include "engine_api/objects/game_object.h"
#include "foundation/io/file_store.h"
#include "machines/core/machine_services.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace sitework::test {
namespace {

class LoadBenchmarkTest : public EngineTest {
protected:
    LoadBenchmarkTest() {
        // The file store is set up before the component exists, with the same folder for all three
        // places.
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path()});
        benchmark = &GameObject::Create("Benchmark").AddComponent<LoadBenchmark>();
        RunFrames(3);
    }

    std::vector<std::string> ReportLines() const {
        std::ifstream file(benchmark->GetReportPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    TemporaryDirectory folder;
    LoadBenchmark* benchmark = nullptr;
};

TEST_F(LoadBenchmarkTest, AsynchronousLoadsComeFirstThenEachLoadThenTheStreamingHeading) {
    int sent = 0;
    LoadBenchmark::SetReportSender([&sent](const auto&, const auto&, const auto&) { ++sent; });
    benchmark->Run();
    EXPECT_TRUE(benchmark->IsRunning());
    RunSeconds(2);
    ASSERT_FALSE(benchmark->IsRunning());
    const std::vector<std::string> lines = ReportLines();
    // The 21 lines are the heading at 0, asynchronous loads at 1 to 8, single loads at 9 to 16,
    // three lines from the empty one at 17, and the streaming heading at 20.
    ASSERT_EQ(lines.size(), 1u + 8u + 8u + 3u + 1u) << "no places to stream at";
    EXPECT_EQ(lines.front(), LoadBenchmark::kAssetHeading);
    for (std::size_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(lines[i].rfind("async ", 0), 0u) << lines[i];
    }
    // The expected text takes its tail, from " / " on, out of the line itself, so the asset's path
    // is fixed while the measured figures may vary.
    EXPECT_EQ(lines[9], "load models/vehicles/flatbed_truck_body" + lines[9].substr(lines[9].find(" / ")));
    EXPECT_EQ(lines[16].rfind("load audio/ui/click / ", 0), 0u) << "the loads one by one, in their order";
    EXPECT_EQ(lines[17], "");
    EXPECT_EQ(lines.back(), LoadBenchmark::kStreamingHeading);
    EXPECT_FALSE(MachineServices::Get().benchmarkRunning) << "set only while the streaming test runs";
    EXPECT_EQ(sent, 0) << "no address, nothing sent";

    benchmark->reportUrl = "https://reports.example/load";
    benchmark->WriteReport({"one line"});
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"one line"}) << "written anew";
    benchmark->WriteReport({});
    EXPECT_EQ(sent, 1) << "no lines, no report";
}

TEST(LoadBenchmark, TheHeaderAndPositionsReadPlainly) {
    EXPECT_EQ(LoadBenchmark::FormatPosition(1.5f, 33, -4), "1.5, 33, -4");
    EXPECT_EQ(LoadBenchmark::GetDeviceHeader().rfind(LoadBenchmark::kHeaderPrefix, 0), 0u);
}

} // namespace
} // namespace sitework::test
