#include "data/datafile/data_file.h"
#include "data/localization/localization.h"
#include "data/localization/localization_document.h"
#include "data/localization/localization_manager.h"
#include "data/localization/text_id.h"
#include "engine/core/engine.h"
#include "foundation/io/file_store.h"
#include "support/allocation_counter.h"
#include "support/temporary_directory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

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

/// The texts hold `rows` rows, their keys the game's own text names in turn, so that the rows past the number of names
/// hold each name again. The look-ups ask for a random sample of the ids that the rows hold, the same mix at every
/// size: a search through the rows would take time in proportion to their number.
void LookUpText(benchmark::State& state) {
    const engine::Engine engine;
    const test::TemporaryDirectory folder;
    FileStore::Init({folder.Path(), folder.Path() / "shipped", folder.Path() / "player"});
    std::vector<TextName> names;
    std::ranges::copy_if(AllTextNames(), std::back_inserter(names),
                         [](const TextName& name) { return name.id != TextId::None; });
    const auto rows = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    for (std::size_t row = 0; row < rows; ++row) {
        keys.emplace_back(names[row % names.size()].name);
        texts.push_back("Text " + std::to_string(row));
    }

    RawTextDocument document;
    document.Create(folder.Path() / "player" / LocalizationDocument::kRelativePath);
    document.date.Add(std::string("2026-01-01 00:00:00"));
    document.cultures.Add(std::vector<std::string>{"en"});
    document.keys.Add(keys);
    document.texts.Add(texts);
    document.Write();
    LocalizationManager::LoadCultureTexts(Culture::English(), true);

    // A power of two of ids, drawn alike at every size, from those of the rows that are each id's first.
    const std::size_t held = std::min(rows, names.size());
    std::vector<TextId> sample(4096);
    std::mt19937 random(23);
    std::uniform_int_distribution<std::size_t> pick(0, held - 1);
    for (TextId& id : sample) {
        const std::size_t row = pick(random);
        id = names[row].id;
        if (Localization::GetText(id) != texts[row]) {
            state.SkipWithError("the texts did not load");
            return;
        }
    }

    std::size_t length = 0;
    std::size_t next = 0;
    const test::AllocationCounter allocations;
    for (auto _ : state) {
        length += Localization::GetText(sample[next++ & (sample.size() - 1)]).size();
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
