// Decodes the input as the values of a save's sections, as they are once their checksums have passed: the first byte
// picks the section, the rest are the value's bytes. Damage must end in a `FormatError` or in sound numbers, never in
// a crash, a hang or memory without end.
#include "career/achievements/achievement_record.h"
#include "career/finance/finance_ledger.h"
#include "career/profile/game_state.h"
#include "cargo/manager/cargo_store.h"
#include "cargo/save/cargo_record.h"
#include "data/datafile/data_file_entry.h"
#include "data/save/save_document.h"
#include "engine/core/engine.h"
#include "locations/core/location.h"
#include "locations/job_sites/job_site_record.h"
#include "machines/save/machine_save_state.h"
#include "missions/data/mission_progress_record.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace sitework {
namespace {

template <class T>
T Decode(ByteSpan bytes) {
    return BinarySerializer::Deserialize<T>(bytes, SaveDocument::kVersion);
}

void DecodeRecord(std::uint8_t section, ByteSpan bytes) {
    switch (section % 10) {
    case 0: {
        const GameState profile = Decode<GameState>(bytes);
        const GameStateData& data = profile.GetData();
        if (data.level < 0 || !std::isfinite(data.timeOfDay) || !std::isfinite(data.bonusProgress)) {
            std::abort(); // numbers that the reader must have put right
        }
        break;
    }
    case 1: Decode<std::vector<FinanceLedger>>(bytes); break;
    case 2: {
        BinaryReader reader(bytes, SaveDocument::kVersion);
        MachineSaveState machine;
        machine.Read(reader);
        if (!std::isfinite(machine.position.x) || !std::isfinite(machine.condition)) {
            std::abort();
        }
        break;
    }
    case 3: Decode<CargoRecord>(bytes); break;
    case 4: Decode<CargoStore>(bytes); break;
    case 5: Decode<MissionProgressRecord>(bytes); break;
    case 6: Decode<std::vector<Location>>(bytes); break;
    case 7: Decode<std::vector<AchievementRecord>>(bytes); break;
    case 8: Decode<std::vector<JobSiteRecord>>(bytes); break;
    default: Decode<std::vector<bool>>(bytes); break;
    }
}

} // namespace
} // namespace sitework

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The profile's reader asks the engine's settings and the level table.
    static sitework::engine::Engine engine(sitework::engine::RunSettings{.headless = true});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sitework;
    if (size == 0) {
        return 0;
    }
    try {
        DecodeRecord(data[0], ByteSpan(data + 1, size - 1));
    } catch (const FormatError&) {
    }
    return 0;
}
