// Each manager that keeps state in the save registers the writer of its own section here.
#include "data/save/save_section_writers.h"

#include "data/datafile/data_file_section.h"
#include "engine_api/system/engine_static.h"

#include <array>

namespace sitework {

namespace {

struct Registration {
    SaveSectionWriters::Writer writer;
    /// Tells a registration from the one that replaced it.
    std::uint64_t number = 0;
};

struct WriterState {
    std::array<Registration, kSaveSectionCount + 1> sections;
    std::uint64_t registrations = 0;
};

EngineStatic<WriterState> state;

} // namespace

Subscription SaveSectionWriters::Register(SaveSection section, Writer writer) {
    const auto index = static_cast<std::size_t>(section);
    const std::uint64_t number = ++state->registrations;
    state->sections[index] = {std::move(writer), number};
    return Subscription([index, number] {
        if (state->sections[index].number == number) {
            state->sections[index] = {};
        }
    });
}

bool SaveSectionWriters::Has(SaveSection section) {
    return static_cast<bool>(state->sections[static_cast<std::size_t>(section)].writer);
}

void SaveSectionWriters::Write(SaveSection section, DataFileSection& target) {
    if (const Writer& writer = state->sections[static_cast<std::size_t>(section)].writer) {
        writer(target);
    }
}

} // namespace sitework
