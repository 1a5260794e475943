// The saving of a slot under the worst that can happen to it: the process killed at any moment of a save, a disk
// that is full, and save files damaged in every way. scripts/crash-safety drives it.
//
//     save_crash count DIR COMPANY   counts what the company holds, which must reach every section of a save
//     save_crash same DIR BEFORE AFTER
//                                    the company of slot folder AFTER counts the same as that of BEFORE
//     save_crash write DIR           saves slot 1 again and again; prints the number of the save that it finds, then
//                                    that of each save once it is done
//     save_crash check DIR LAST      the slot must read as save LAST or LAST + 1, with nothing to recover
//     save_crash full DIR            a save onto a full disk fails and leaves the previous save as it was
//     save_crash fulldisk DIR        the same on a disk that is really full: DIR lies on a small file system
//     save_crash odd DIR             slot folders that are a file or a link to nowhere, and a folder for a save
//     save_crash readonly DIR        after fulldisk, with DIR read-only: the slot reads, a save fails and says so
//     save_crash mutate DIR SEED N   N damaged saves: each reads whole, falls back to a backup with a notice, or is
//                                    refused with a notice and kept
//
// With COMPANY (a slot folder that a played game left) after the arguments, each save holds that company: its
// machines, cargo, missions, places, achievements, job sites, collectibles and books, and the ground of its beds and
// tiles, which carry the save's number so that a mix of two saves shows.
#include "career/achievements/achievement_record.h"
#include "career/finance/finance_ledger.h"
#include "career/profile/game_state.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "cargo/hook/crane_hook_record.h"
#include "cargo/receivers/cargo_attach_point_record.h"
#include "cargo/receivers/cargo_holder_record.h"
#include "data/save/save_backups.h"
#include "data/save/save_generation.h"
#include "data/save/save_section_writers.h"
#include "data/save/save_slot_paths.h"
#include "engine/core/engine.h"
#include "engine_api/system/log.h"
#include "foundation/io/file_store.h"
#include "foundation/io/whole_file.h"
#include "locations/job_sites/job_site_record.h"
#include "machines/save/machine_save_state.h"
#include "missions/data/mission_progress_record.h"

#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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

/// The sections that the game's managers write, which a company brings along as they were saved.
constexpr std::array kManagerSections{
    SaveSection::Machines, SaveSection::CargoPieces, SaveSection::CargoStore,   SaveSection::JobSites,
    SaveSection::Missions, SaveSection::Locations,   SaveSection::Collectibles, SaveSection::Achievements,
};

/// The values of a section, decoded and checked.
std::vector<Bytes> ValuesOf(const DataFileSection& section) {
    std::vector<Bytes> values;
    for (const DataFileSection::Child& child : section.Children()) {
        if (const auto* entry = std::get_if<DataFileEntry>(&child)) {
            values.push_back(entry->GetValueBytes());
        }
    }
    return values;
}

/// What a company holds, counted from its save and its ground: what a damaged save must never lose in silence.
struct Tally {
    int machines = 0;
    int piecesOnBeds = 0;
    int piecesOnHooks = 0;
    int loosePieces = 0;
    int runningMissions = 0;
    int achievements = 0;
    int jobSites = 0;
    /// The hidden places' found flags, one for each place, and how many of them are found.
    int collectiblePlaces = 0;
    int collectiblesFound = 0;
    int statements = 0;
    int beds = 0;
    int dugTiles = 0;
    /// Which pieces lie on the beds and hang on the hooks, by id, and which mission runs at which stage.
    std::vector<std::string> bedPieces;
    std::vector<std::string> hookPieces;
    std::string mission;

    /// The first value of a section, or none.
    template <class T>
    static T FirstOf(const SaveDocument& save, SaveSection section) {
        return save.Section(section).FirstValue<T>().value_or(T{});
    }

    static Tally Of(const SaveDocument& save, const std::filesystem::path& slotFolder) {
        Tally tally;
        for (const DataFileSection::Child& child : save.Section(SaveSection::Machines).Children()) {
            const auto* entry = std::get_if<DataFileEntry>(&child);
            if (!entry) {
                continue;
            }
            const Bytes bytes = entry->GetValueBytes();
            BinaryReader reader(bytes, entry->GetPayload().version);
            MachineSaveState machine;
            machine.Read(reader);
            ++tally.machines;
            for (const auto& [part, state] : machine.partStates.Entries()) {
                if (const auto* bed = dynamic_cast<const CargoHolderRecord*>(state.get())) {
                    tally.piecesOnBeds += static_cast<int>(bed->cargoNames.size());
                    tally.bedPieces.insert(tally.bedPieces.end(), bed->ids.begin(), bed->ids.end());
                } else if (const auto* point = dynamic_cast<const CargoAttachPointRecord*>(state.get())) {
                    if (point->attached) {
                        ++tally.piecesOnBeds;
                        tally.bedPieces.push_back(point->cargoId);
                    }
                } else if (const auto* hook = dynamic_cast<const CraneHookRecord*>(state.get())) {
                    if (hook->hasLoad) {
                        ++tally.piecesOnHooks;
                        tally.hookPieces.push_back(hook->cargoId);
                    }
                }
            }
        }
        tally.loosePieces = static_cast<int>(save.Section(SaveSection::CargoPieces).Count());
        const auto mission = save.Section(SaveSection::Missions).FirstValue<MissionProgressRecord>();
        tally.runningMissions = mission && mission->hasMission ? 1 : 0;
        if (tally.runningMissions > 0) {
            tally.mission = fmt::format("{} at stage {}", mission->missionName, mission->currentStageIndex);
        }
        std::ranges::sort(tally.bedPieces);
        std::ranges::sort(tally.hookPieces);
        tally.achievements =
            static_cast<int>(FirstOf<std::vector<AchievementRecord>>(save, SaveSection::Achievements).size());
        tally.jobSites = static_cast<int>(FirstOf<std::vector<JobSiteRecord>>(save, SaveSection::JobSites).size());
        for (const bool found : FirstOf<std::vector<bool>>(save, SaveSection::Collectibles)) {
            ++tally.collectiblePlaces;
            tally.collectiblesFound += found ? 1 : 0;
        }
        const auto books = save.Section(SaveSection::Ledgers).FirstValue<std::vector<FinanceLedger>>();
        tally.statements = books && !books->empty() ? static_cast<int>(books->size()) - 1 : 0;
        for (const auto& file : std::filesystem::directory_iterator(slotFolder)) {
            tally.beds += file.path().extension() == ".bed" ? 1 : 0;
            tally.dugTiles += file.path().extension() == ".tile" ? 1 : 0;
        }
        return tally;
    }

    /// The parts of a company that this one lacks; empty when it reaches every section.
    std::string Lacks() const {
        std::string lacks;
        const std::pair<int, const char*> parts[]{
            {machines, "machines"},
            {piecesOnBeds, "a piece on a bed"},
            {piecesOnHooks, "a piece on a hook"},
            {runningMissions, "a mission"},
            {achievements, "achievements"},
            {jobSites, "job sites"},
            {collectiblePlaces, "collectibles"},
            {statements, "a closed statement"},
            {dugTiles, "dug ground"},
        };
        for (const auto& [count, name] : parts) {
            if (count == 0) {
                lacks += lacks.empty() ? name : fmt::format(", {}", name);
            }
        }
        return lacks;
    }

    std::string Describe() const {
        return fmt::format(
            "{} machines, {} pieces on beds and {} on hooks, {} loose pieces, {} running mission{}, {} "
            "achievements, {} job sites, {} hidden places ({} found), {} closed statements, {} beds and {} "
            "dug tiles",
            machines, piecesOnBeds, piecesOnHooks, loosePieces, runningMissions,
            mission.empty() ? "" : " (" + mission + ")", achievements, jobSites, collectiblePlaces, collectiblesFound,
            statements, beds, dugTiles);
    }

    bool operator==(const Tally&) const = default;
};

/// A played company that each save writes again: its sections through writers of their own, its ledgers through the
/// profile, and its beds and tiles into the save's set.
class Company {
public:
    explicit Company(const std::filesystem::path& slotFolder) {
        const std::filesystem::path save = slotFolder / SaveSlotPaths::SaveFile(1).filename();
        if (!document.Open(save)) {
            throw IoError("the company has no save at " + save.string());
        }
        document.CheckValues();
        tally = Tally::Of(document, slotFolder);
        for (const auto& file : std::filesystem::directory_iterator(slotFolder)) {
            if (file.is_regular_file() && file.path() != save) {
                ground.emplace_back(file.path().filename(), ReadFile(file.path()));
            }
        }
        for (SaveSection section : kManagerSections) {
            writers.push_back(SaveSectionWriters::Register(section, [this, section](DataFileSection& target) {
                for (const Bytes& value : ValuesOf(document.Section(section))) {
                    target.AddEntry(DataFileEntry(value, DataFileEntryFlags::None));
                }
            }));
        }
        written = SaveFileStore::Events().written.Subscribe([this] {
            for (const auto& [name, bytes] : ground) {
                SaveGeneration::WriteFile(SaveSlotPaths::SlotFolder(1) / name, Stamped(bytes, Note()));
            }
        });
    }

    /// Puts the company's own save in the slot, with its profile and its books.
    void Install() const { WriteFileAtomically(SaveSlotPaths::SaveFile(1), document.ToBytes()); }

    /// Why the slot's save and ground do not hold the whole company of the save numbered `note`; empty when they do.
    std::string Missing(const std::string& note) const {
        SaveDocument read;
        if (!read.Open(SaveSlotPaths::SaveFile(1))) {
            return "there is no save";
        }
        for (SaveSection section : kManagerSections) {
            if (ValuesOf(read.Section(section)) != ValuesOf(document.Section(section))) {
                return fmt::format("section {} is not the company's", static_cast<int>(section));
            }
        }
        if (read.Section(SaveSection::Ledgers).FirstValue<std::vector<FinanceLedger>>() !=
            document.Section(SaveSection::Ledgers).FirstValue<std::vector<FinanceLedger>>()) {
            return "the books are not the company's";
        }
        for (const auto& [name, bytes] : ground) {
            const std::filesystem::path path = SaveSlotPaths::SlotFolder(1) / name;
            if (!std::filesystem::exists(path) || ReadFile(path) != Stamped(bytes, note)) {
                return fmt::format("{} is not the ground of save {}", name.string(), note);
            }
        }
        // Counted again from what was read: every machine, piece, mission, statement and dug tile is there.
        if (const Tally counted = Tally::Of(read, SaveSlotPaths::SlotFolder(1)); !(counted == tally)) {
            return fmt::format("it holds {}, the company {}", counted.Describe(), tally.Describe());
        }
        return {};
    }

    const Tally& Counted() const { return tally; }

private:
    static std::string Note() { return SaveSlotManager::GetCurrentGameState().note; }
    static Bytes Stamped(Bytes bytes, const std::string& note) {
        bytes.insert(bytes.end(), note.begin(), note.end());
        return bytes;
    }

    SaveDocument document;
    Tally tally;
    std::vector<std::pair<std::filesystem::path, Bytes>> ground;
    std::vector<Subscription> writers;
    Subscription written;
};

std::optional<Company> company;

std::string SlotNote() {
    SaveSlotManager::RefreshSlots();
    return SaveSlotManager::GetSlotGameState(1).note;
}

bool SaveAs(const std::string& note, int slot = 1) {
    SaveSlotManager::SelectSlot(slot);
    if (company) {
        // As the game does on loading: the books go on from the save.
        SaveSlotManager::GetCurrentGameState().GetData().SetLedgerHistory(
            SaveFileStore::ReadSectionValue<std::vector<FinanceLedger>>(SaveSection::Ledgers));
    }
    SaveSlotManager::GetCurrentGameState().note = note;
    return SaveFileStore::TrySaveGame().saved;
}

int Write(const std::filesystem::path& folder, const char* companyFolder) {
    Session session(folder);
    // A company of some size, so that a save takes long enough to be cut in the middle.
    if (companyFolder) {
        // Started again on the slot, the company's parts come along with each save as before.
        company.emplace(companyFolder);
        if (!std::filesystem::exists(SaveSlotPaths::SaveFile(1))) {
            company->Install();
        }
    }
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

int Check(const std::filesystem::path& folder, int last, const char* companyFolder) {
    Session session(folder);
    const std::string note = SlotNote();
    const SlotRecovery recovery = SaveSlotManager::GetSlotRecovery(1);
    // Before its first save is done the slot holds what it started with: nothing, or the company as it was played.
    const bool untouched = last == 0 && (note.empty() || (companyFolder && std::atoi(note.c_str()) == 0));
    const bool known = note == std::to_string(last) || note == std::to_string(last + 1) || untouched;
    std::string missing;
    if (companyFolder && known && !untouched) {
        company.emplace(companyFolder);
        missing = company->Missing(note);
    }
    if (!known || recovery != SlotRecovery::None || session.errors > 0 || !missing.empty()) {
        std::fprintf(stderr, "after save %d the slot reads as \"%s\" (recovery %d, %d errors: %s) %s\n", last,
                     note.c_str(), static_cast<int>(recovery), session.errors, session.lastError.c_str(),
                     missing.c_str());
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

/// A save onto a disk that is really full, as a small tmpfs gives: the save fails, says so, and the previous set stays
/// whole and readable; once there is room again the next save is written.
int FullDisk(const std::filesystem::path& folder, const char* companyFolder) {
    Session session(folder);
    if (companyFolder) {
        company.emplace(companyFolder);
        company->Install();
    }
    if (!SaveAs("before")) {
        std::fprintf(stderr, "the first save failed\n");
        return 1;
    }
    const Bytes before = ReadFile(SaveSlotPaths::SaveFile(1));
    const std::filesystem::path filler = folder / "filler";
    {
        std::FILE* stream = std::fopen(filler.c_str(), "wb");
        const std::vector<char> block(4096, 'x');
        while (stream && std::fwrite(block.data(), 1, block.size(), stream) == block.size() &&
               std::fflush(stream) == 0) {
        }
        // The last bytes that still fit, one at a time.
        while (stream && std::fputc('x', stream) != EOF && std::fflush(stream) == 0) {
        }
        if (stream) {
            std::fclose(stream);
        }
    }
    const int errorsBefore = session.errors;
    const SaveResult result = SaveFileStore::TrySaveGame();
    std::string problem;
    if (result.saved) {
        problem = "a save onto a full disk reported success";
    } else if (session.errors == errorsBefore || result.message.empty()) {
        problem = "a save onto a full disk failed without saying so";
    } else if (ReadFile(SaveSlotPaths::SaveFile(1)) != before || SlotNote() != "before") {
        problem = "the full disk cost the previous save";
    } else if (company && !company->Missing("before").empty()) {
        problem = "the full disk cost a part of the previous save: " + company->Missing("before");
    }
    std::filesystem::remove(filler);
    if (problem.empty() &&
        (!SaveAs("later") || SlotNote() != "later" || (company && !company->Missing("later").empty()))) {
        problem = "no whole save once the disk had room again";
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "%s (%s)\n", problem.c_str(), result.message.c_str());
        return 1;
    }
    std::printf("the save failed with \"%s\"\n", result.message.c_str());
    return 0;
}

/// A folder that may not be written: the slot reads as it was left, and a save fails and says so.
int ReadOnly(const std::filesystem::path& folder, const char* companyFolder) {
    Session session(folder);
    if (companyFolder) {
        company.emplace(companyFolder);
    }
    const std::string note = SlotNote();
    const std::string missing = company ? company->Missing(note) : std::string();
    if (note != "later" || !missing.empty()) {
        std::fprintf(stderr, "the slot reads as \"%s\" %s\n", note.c_str(), missing.c_str());
        return 1;
    }
    SaveSlotManager::SelectSlot(1);
    const SaveResult result = SaveFileStore::TrySaveGame();
    if (result.saved || result.message.empty() || SlotNote() != "later") {
        std::fprintf(stderr, "a save into a read-only folder did not fail as it should: %s\n", result.message.c_str());
        return 1;
    }
    std::printf("the slot read whole, and the save failed with \"%s\"\n", result.message.c_str());
    return 0;
}

/// Slot folders that are not folders: one a file, one a link to nowhere, one a folder where the save file should be.
/// Each such slot is that slot's trouble alone: the whole slot reads, the others are told as unreachable or kept.
int OddFolders(const std::filesystem::path& folder) {
    {
        Session session(folder);
        SaveAs("one", 1);
        SaveAs("two", 2);
        SaveAs("three", 3);
        std::filesystem::remove_all(SaveSlotPaths::SlotFolder(2));
        WriteFileAtomically(SaveSlotPaths::SlotFolder(2), AsBytes("a file where a folder should be"));
        std::filesystem::remove_all(SaveSlotPaths::SlotFolder(3));
        std::filesystem::create_symlink(folder / "nowhere", SaveSlotPaths::SlotFolder(3));
    }
    Session session(folder);
    const std::string one = SlotNote();
    const SlotRecovery two = SaveSlotManager::GetSlotRecovery(2);
    if (one != "one" || two != SlotRecovery::Unreachable ||
        ReadFile(SaveSlotPaths::SlotFolder(2)) != Bytes(AsBytes("a file where a folder should be").begin(),
                                                        AsBytes("a file where a folder should be").end())) {
        std::fprintf(stderr, "odd folders: slot 1 reads as \"%s\", slot 2 as recovery %d\n", one.c_str(),
                     static_cast<int>(two));
        return 1;
    }
    // A folder in the place of slot 1's save: it is set aside, and the backup takes the save's place.
    std::filesystem::remove(SaveSlotPaths::SaveFile(1));
    std::filesystem::create_directories(SaveSlotPaths::SaveFile(1) / "inside");
    const std::string restored = SlotNote();
    if (SaveSlotManager::GetSlotRecovery(1) != SlotRecovery::Lost || !restored.empty() ||
        !std::filesystem::is_directory(SaveSlotPaths::SaveFile(1).string() + ".damaged")) {
        std::fprintf(stderr, "a folder in place of the save: slot 1 reads as \"%s\", recovery %d\n", restored.c_str(),
                     static_cast<int>(SaveSlotManager::GetSlotRecovery(1)));
        return 1;
    }
    std::printf("a slot folder that is a file and one that links to nowhere left slot 1 whole; a folder in place "
                "of a save was set aside\n");
    return 0;
}

/// One of the ways in which a file goes bad: bits flipped, bytes overwritten, cut short, grown or shifted, a block
/// zeroed, a header field changed, a count made huge.
Bytes Damage(Bytes bytes, std::mt19937& random) {
    auto index = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
    const int kind = std::uniform_int_distribution<int>(0, 7)(random);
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
        case 5: {
            // A block of the disk that came back as zeros.
            const std::size_t at = index(bytes.size());
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + 512, bytes.size())), 0);
            break;
        }
        case 6:
            // A field of the header: the magic, the tag, the version, the counts of the layout.
            bytes[index(std::min<std::size_t>(bytes.size(), 32))] = static_cast<std::uint8_t>(random());
            break;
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

int Mutate(const std::filesystem::path& folder, unsigned seed, int count, const char* companyFolder) {
    Session session(folder);
    if (companyFolder) {
        company.emplace(companyFolder);
        company->Install();
    }
    SaveAs("two", 2);
    SaveAs("three", 3);
    SaveAs("first");
    SaveAs("good");
    const std::filesystem::path file = SaveSlotPaths::SaveFile(1);
    const Bytes good = ReadFile(file);
    std::vector<std::pair<std::filesystem::path, Bytes>> goodGround;
    for (const std::filesystem::path& path : SaveBackups::GroundFiles(SaveSlotPaths::SlotFolder(1), file)) {
        goodGround.emplace_back(path, ReadFile(path));
    }
    std::mt19937 random(seed);
    int restored = 0;
    int refused = 0;
    int readAsIs = 0;
    for (int run = 0; run < count; ++run) {
        const Bytes damaged = Damage(good, random);
        if (std::getenv("SAVE_CRASH_KEEP")) {
            WriteFileAtomically(folder / fmt::format("damaged{}.sav", run), damaged);
        }
        WriteFileAtomically(file, damaged);
        const int warningsBefore = session.warnings;
        alarm(kReadTimeout);
        const std::string note = SlotNote();
        alarm(0);
        const SlotRecovery recovery = SaveSlotManager::GetSlotRecovery(1);
        const bool told = session.warnings > warningsBefore;
        if (SaveSlotManager::GetSlotGameState(2).note != "two" ||
            SaveSlotManager::GetSlotGameState(3).note != "three") {
            std::fprintf(stderr, "damaged save %d (seed %u) of slot 1 cost slot 2 or 3\n", run, seed);
            return 1;
        }
        // A save that is not read is kept whole beside the slot.
        const std::filesystem::path aside = file.string() + (recovery == SlotRecovery::Refused ? ".newer" : ".damaged");
        const bool kept = std::filesystem::exists(aside) && ReadFile(aside) == damaged;
        const std::string missing =
            company && recovery != SlotRecovery::Refused ? company->Missing(note) : std::string();
        if (!missing.empty()) {
            std::fprintf(stderr, "damaged save %d (seed %u) read as \"%s\", recovery %d, but %s\n", run, seed,
                         note.c_str(), static_cast<int>(recovery), missing.c_str());
            return 1;
        }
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
        for (const auto& [path, bytes] : goodGround) {
            WriteFileAtomically(path, bytes);
        }
    }
    std::printf("%d damaged saves: %d restored from a backup with a notice, %d refused with a notice and kept, %d "
                "read as they were\n",
                count, restored, refused, readAsIs);
    return 0;
}

/// Counts what the company holds; it must reach every section of a save.
int Count(const std::filesystem::path& folder, const char* companyFolder) {
    Session session(folder);
    const Tally tally = Company(companyFolder).Counted();
    if (const std::string lacks = tally.Lacks(); !lacks.empty()) {
        std::fprintf(stderr, "the company at %s has no %s: it holds %s\n", companyFolder, lacks.c_str(),
                     tally.Describe().c_str());
        return 1;
    }
    std::printf("%s\n", tally.Describe().c_str());
    return 0;
}

/// The company of a slot after it was loaded, played and saved again counts what it counted before.
int Same(const std::filesystem::path& folder, const char* before, const char* after) {
    Session session(folder);
    const Tally first = Company(before).Counted();
    const Tally again = Company(after).Counted();
    if (!(first == again)) {
        std::fprintf(stderr, "saved again, the company holds %s; before it held %s\n", again.Describe().c_str(),
                     first.Describe().c_str());
        return 1;
    }
    std::printf("saved again, the company holds %s, as before\n", again.Describe().c_str());
    return 0;
}

} // namespace
} // namespace sitework

int main(int argc, char** argv) {
    using namespace sitework;
    const std::string mode = argc > 2 ? argv[1] : "";
    try {
        if (mode == "count" && argc > 3) {
            return Count(argv[2], argv[3]);
        }
        if (mode == "same" && argc > 4) {
            return Same(argv[2], argv[3], argv[4]);
        }
        if (mode == "write") {
            return Write(argv[2], argc > 3 ? argv[3] : nullptr);
        }
        if (mode == "check" && argc > 3) {
            return Check(argv[2], std::atoi(argv[3]), argc > 4 ? argv[4] : nullptr);
        }
        if (mode == "full") {
            return Full(argv[2]);
        }
        if (mode == "odd") {
            return OddFolders(argv[2]);
        }
        if (mode == "readonly") {
            return ReadOnly(argv[2], argc > 3 ? argv[3] : nullptr);
        }
        if (mode == "fulldisk") {
            return FullDisk(argv[2], argc > 3 ? argv[3] : nullptr);
        }
        if (mode == "mutate" && argc > 4) {
            return Mutate(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)), std::atoi(argv[4]),
                          argc > 5 ? argv[5] : nullptr);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", mode.c_str(), error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: save_crash count|write|check|full|mutate DIR [LAST | SEED COUNT] [COMPANY]\n");
    return 2;
}
