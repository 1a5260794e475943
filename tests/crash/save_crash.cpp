// The saving of a slot under the worst that can happen to it: the process killed at any moment of a save, a disk
// that is full, and save files damaged in every way. scripts/crash-safety drives it.
//
//     save_crash write DIR           saves slot 1 again and again; prints the number of the save that it finds, then
//                                    that of each save once it is done
//     save_crash check DIR LAST      the slot must read as save LAST or LAST + 1, with nothing to recover
//     save_crash full DIR            a save onto a full disk fails and leaves the previous save as it was
//     save_crash mutate DIR SEED N   N damaged saves: each reads, or falls back to a backup with a warning
#include "career/profile/game_state.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/save/save_slot_paths.h"
#include "engine/core/engine.h"
#include "engine_api/system/log.h"
#include "foundation/io/file_store.h"
#include "foundation/io/whole_file.h"

#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace sitework {
namespace {

/// Seconds that one read of a damaged save may take before it counts as a hang.
constexpr unsigned kReadTimeout = 2;

struct Session {
    explicit Session(const std::filesystem::path& folder)
        : engine(Settings(folder)), sink([this](LogType type, std::string_view message) {
              if (type == LogType::Warning) {
                  ++warnings;
              } else if (type != LogType::Info) {
                  ++errors;
                  lastError = message;
              }
          }) {
        FileStore::Init(DataFolders{folder, folder, folder / "player"});
        SaveSlotManager::Init();
    }

    static engine::RunSettings Settings(const std::filesystem::path& folder) {
        engine::RunSettings settings;
        settings.dataDirectory = folder / "engine";
        return settings;
    }

    engine::Engine engine;
    LogSink sink;
    int warnings = 0;
    int errors = 0;
    std::string lastError;
};

std::string SlotNote() {
    SaveSlotManager::RefreshSlots();
    return SaveSlotManager::GetSlotGameState(1).note;
}

bool SaveAs(const std::string& note) {
    SaveSlotManager::SelectSlot(1);
    SaveSlotManager::GetCurrentGameState().note = note;
    return SaveFileStore::TrySaveGame().saved;
}

int Write(const std::filesystem::path& folder) {
    Session session(folder);
    // A company of some size, so that a save takes long enough to be cut in the middle.
    SaveSlotManager::SelectSlot(1);
    SaveSlotManager::GetCurrentGameState().name = "Crash Test Ltd";
    // Numbering goes on from the save that the slot holds, which is told first: it is the old save until the next
    // one is done.
    const int held = std::atoi(SlotNote().c_str());
    std::printf("%d\n", held);
    std::fflush(stdout);
    for (int save = held + 1;; ++save) {
        if (!SaveAs(std::to_string(save))) {
            std::fprintf(stderr, "save %d failed\n", save);
            return 1;
        }
        std::printf("%d\n", save);
        std::fflush(stdout);
    }
}

int Check(const std::filesystem::path& folder, int last) {
    Session session(folder);
    const std::string note = SlotNote();
    const SlotRecovery recovery = SaveSlotManager::GetSlotRecovery(1);
    const bool known = note == std::to_string(last) || note == std::to_string(last + 1) || (last == 0 && note.empty());
    if (!known || recovery != SlotRecovery::None || session.errors > 0) {
        std::fprintf(stderr, "after save %d the slot reads as \"%s\" (recovery %d, %d errors: %s)\n", last,
                     note.c_str(), static_cast<int>(recovery), session.errors, session.lastError.c_str());
        return 1;
    }
    return 0;
}

int Full(const std::filesystem::path& folder) {
    Session session(folder);
    if (!SaveAs("before")) {
        std::fprintf(stderr, "the first save failed\n");
        return 1;
    }
    const Bytes before = ReadFile(SaveSlotPaths::SaveFile(1));
    // The disk holds a little less than one more save.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{static_cast<rlim_t>(before.size() / 2), limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    const bool saved = SaveAs("after");
    setrlimit(RLIMIT_FSIZE, &limit);
    if (saved) {
        std::fprintf(stderr, "a save onto a full disk reported success\n");
        return 1;
    }
    if (ReadFile(SaveSlotPaths::SaveFile(1)) != before || SlotNote() != "before") {
        std::fprintf(stderr, "the full disk cost the previous save\n");
        return 1;
    }
    if (!SaveAs("later")) {
        std::fprintf(stderr, "no save once the disk had room again\n");
        return 1;
    }
    return SlotNote() == "later" ? 0 : 1;
}

/// One of the ways in which a file goes bad: bits flipped, bytes overwritten, cut short, grown or shifted.
Bytes Damage(Bytes bytes, std::mt19937& random) {
    auto index = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
    const int kind = std::uniform_int_distribution<int>(0, 5)(random);
    const int count = std::uniform_int_distribution<int>(1, 8)(random);
    for (int i = 0; i < count && !bytes.empty(); ++i) {
        switch (kind) {
        case 0: bytes[index(bytes.size())] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
        case 1: bytes[index(bytes.size())] = static_cast<std::uint8_t>(random()); break;
        case 2: bytes.resize(index(bytes.size())); break;
        case 3:
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(index(bytes.size())),
                         static_cast<std::uint8_t>(random()));
            break;
        case 4: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(index(bytes.size()))); break;
        default: {
            // A length or count field made huge.
            const std::size_t at = index(bytes.size());
            for (std::size_t b = at; b < std::min(at + 4, bytes.size()); ++b) {
                bytes[b] = 0xFF;
            }
        }
        }
    }
    return bytes;
}

int Mutate(const std::filesystem::path& folder, unsigned seed, int count) {
    Session session(folder);
    SaveAs("first");
    SaveAs("good");
    const std::filesystem::path file = SaveSlotPaths::SaveFile(1);
    const Bytes good = ReadFile(file);
    std::mt19937 random(seed);
    int restored = 0;
    int refused = 0;
    int readAsIs = 0;
    for (int run = 0; run < count; ++run) {
        const Bytes damaged = Damage(good, random);
        WriteFileAtomically(file, damaged);
        const int warningsBefore = session.warnings;
        alarm(kReadTimeout);
        const std::string note = SlotNote();
        alarm(0);
        const SlotRecovery recovery = SaveSlotManager::GetSlotRecovery(1);
        const bool told = session.warnings > warningsBefore;
        // A save that is not read is kept whole beside the slot.
        const std::filesystem::path aside = file.string() + (recovery == SlotRecovery::Refused ? ".newer" : ".damaged");
        const bool kept = std::filesystem::exists(aside) && ReadFile(aside) == damaged;
        if (recovery == SlotRecovery::None && note == "good") {
            ++readAsIs;
        } else if (recovery == SlotRecovery::RestoredFromBackup && note == "first" && told && kept) {
            ++restored;
        } else if (recovery == SlotRecovery::Refused && told && kept) {
            ++refused;
        } else {
            std::fprintf(stderr, "damaged save %d (seed %u) read as \"%s\", recovery %d, %s\n", run, seed, note.c_str(),
                         static_cast<int>(recovery), kept ? "kept" : "not kept");
            return 1;
        }
        // The backup that took the save's place is the good one again for the next round.
        std::filesystem::remove(aside);
        WriteFileAtomically(file, good);
    }
    std::printf("%d damaged saves: %d restored from a backup with a notice, %d refused with a notice and kept, %d "
                "read as they were\n",
                count, restored, refused, readAsIs);
    return 0;
}

} // namespace
} // namespace sitework

int main(int argc, char** argv) {
    using namespace sitework;
    const std::string mode = argc > 2 ? argv[1] : "";
    try {
        if (mode == "write") {
            return Write(argv[2]);
        }
        if (mode == "check" && argc > 3) {
            return Check(argv[2], std::atoi(argv[3]));
        }
        if (mode == "full") {
            return Full(argv[2]);
        }
        if (mode == "mutate" && argc > 4) {
            return Mutate(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)), std::atoi(argv[4]));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", mode.c_str(), error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: save_crash write|check|full|mutate DIR [LAST | SEED COUNT]\n");
    return 2;
}
