// The entry of every benchmark program: the library's own, except that a table of comma-separated values, on the
// screen or in the file, names every row's counters in its header.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The library marks its table of comma-separated values for removal one day; while it has one, the programs offer it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

/// Hands every row to a table of comma-separated values at the end, in one go. The library's table names in its header
/// the counters of the first rows it is given, and stops the program at a later row with a counter that the header
/// lacks, where the benchmarks of one program count things of their own; given every row at once, it names every
/// counter, and leaves a row's cell empty where the row has no such counter.
class WholeTable final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override {
        table.SetOutputStream(&GetOutputStream());
        table.SetErrorStream(&GetErrorStream());
        return table.ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override { rows.insert(rows.end(), runs.begin(), runs.end()); }

    void Finalize() override {
        if (!rows.empty()) {
            table.ReportRuns(rows);
        }
        table.Finalize();
    }

private:
    benchmark::CSVReporter table;
    std::vector<Run> rows;
};

/// The value of the library's option `--NAME=VALUE`, as the library reads it: the last one given, or else its variable
/// in the environment, or else `fallback`.
std::string Option(int argc, char** argv, const char* name, const char* variable, const char* fallback) {
    const std::string prefix = std::string("--") + name + "=";
    for (int i = argc - 1; i > 0; --i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            return argv[i] + prefix.size();
        }
    }
    const char* set = std::getenv(variable);
    return set ? set : fallback;
}

} // namespace

int main(int argc, char** argv) {
    // Read before the library takes its own options out of the arguments.
    const bool fileIsTable = Option(argc, argv, "benchmark_out_format", "BENCHMARK_OUT_FORMAT", "json") == "csv" &&
                             !Option(argc, argv, "benchmark_out", "BENCHMARK_OUT", "").empty();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    WholeTable shown;
    WholeTable written;
    benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
    if (dynamic_cast<benchmark::CSVReporter*>(display)) {
        display = &shown;
    }
    benchmark::RunSpecifiedBenchmarks(display, fileIsTable ? &written : nullptr);
    benchmark::Shutdown();
    return 0;
}

#pragma GCC diagnostic pop
