#include "data/datafile/data_file.h"
#include "data/localization/localization.h"
#include "data/localization/localization_document.h"
#include "engine/core/engine.h"
#include "foundation/io/file_store.h"
#include "support/allocation_counter.h"
#include "support/temporary_directory.h"
#include "texts/common.h"

#include <benchmark/benchmark.h>

namespace sitework {
namespace {

/// The text document's layout, written directly so that its rows may repeat a key.
struct RawTextDocument : DataFile {
    RawTextDocument() : DataFile({"data", {1, 1}}) {}
    DataFileSection& date = DeclareSection(0);
    DataFileSection& cultures = DeclareSection(1);
    DataFileSection& keys = DeclareSection(2);
    DataFileSection& texts = DeclareSection(3);
};

/// The text asked for is in the last of `rows` rows, behind rows that all hold another id; a search through the rows
/// would take time in proportion to their number.
void LookUpText(benchmark::State& state) {
    const engine::Engine engine;
    const test::TemporaryDirectory folder;
    FileStore::Init({folder.Path(), folder.Path() / "shipped", folder.Path() / "player"});
    const auto rows = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> keys(rows - 1, "Ok");
    keys.emplace_back("TextUnavailable");
    std::vector<std::string> texts(rows, "OK");
    texts.back() = "Text not available";

    RawTextDocument document;
    document.Create(folder.Path() / "player" / LocalizationDocument::kRelativePath);
    document.date.Add(std::string("2026-01-01 00:00:00"));
    document.cultures.Add(std::vector<std::string>{"en"});
    document.keys.Add(keys);
    document.texts.Add(texts);
    document.Write();
    LocalizationManager::LoadCultureTexts(Culture::English(), true);
    if (Localization::GetText(text::kTextUnavailable) != texts.back()) {
        state.SkipWithError("the texts did not load");
        return;
    }

    std::size_t length = 0;
    const test::AllocationCounter allocations;
    for (auto _ : state) {
        length += Localization::GetText(text::kTextUnavailable).size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
    state.SetComplexityN(state.range(0));
    state.SetLabel("target: under 1 us, constant time, no allocation");
}
// The fit to constant time shows how far the look-ups of the three sizes stray from one another.
BENCHMARK(LookUpText)->Arg(10)->Arg(1000)->Arg(100'000)->Complexity(benchmark::o1);

} // namespace
} // namespace sitework
