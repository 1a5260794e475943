// The condition of one machine of a saved company, read and set through the game's own save code, so that a replay
// can start from a machine worn as far as hours of driving would wear it.
//
//     machine_condition set SLOT_FOLDER ID VALUE     the fleet record of that machine id takes the condition
//     machine_condition below SLOT_FOLDER ID VALUE   fails unless that record's condition is below the value
//
// The rest of the save stays as it was, byte for byte: only that record's value is written again.
#include "data/save/save_document.h"
#include "data/save/save_section.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "foundation/io/whole_file.h"
#include "machines/save/machine_save_state.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace sitework {
namespace {

/// The save of the slot folder: career1.sav in slot1 and so on.
std::filesystem::path SaveOf(const std::filesystem::path& slotFolder) {
    const std::string folder = slotFolder.filename().string();
    return slotFolder / ("career" + folder.substr(folder.find_first_of("0123456789")) + ".sav");
}

/// The fleet records of the save, decoded in the layouts they were written in.
struct Fleet {
    std::vector<MachineSaveState> records;
    /// The stored bytes of each record, kept for every record but the one changed.
    std::vector<Bytes> stored;

    static Fleet Of(const SaveDocument& save) {
        Fleet fleet;
        for (const DataFileSection::Child& child : save.Section(SaveSection::Machines).Children()) {
            const auto* entry = std::get_if<DataFileEntry>(&child);
            if (!entry) {
                continue;
            }
            Bytes bytes = entry->GetValueBytes();
            BinaryReader reader(bytes, entry->GetPayload().version);
            fleet.records.emplace_back().Read(reader);
            fleet.stored.push_back(std::move(bytes));
        }
        return fleet;
    }

    MachineSaveState* Find(int id) {
        for (MachineSaveState& record : records) {
            if (record.id == id && record.state != MachineSaveState::kNotOwnedState) {
                return &record;
            }
        }
        return nullptr;
    }
};

/// The save of the slot folder, open, and its fleet; none, with the reason told, when there is no save or the company
/// owns no machine of that id.
struct Opened {
    std::filesystem::path path;
    SaveDocument save;
    Fleet fleet;
    MachineSaveState* record = nullptr;
};

bool Open(Opened& opened, const std::filesystem::path& slotFolder, int id, bool checkValues) {
    opened.path = SaveOf(slotFolder);
    if (!opened.save.Open(opened.path)) {
        std::fprintf(stderr, "no save at %s\n", opened.path.string().c_str());
        return false;
    }
    if (checkValues) {
        opened.save.CheckValues();
    }
    opened.fleet = Fleet::Of(opened.save);
    opened.record = opened.fleet.Find(id);
    if (!opened.record) {
        std::fprintf(stderr, "the company in %s owns no machine %d\n", opened.path.string().c_str(), id);
        return false;
    }
    return true;
}

int Set(const std::filesystem::path& slotFolder, int id, float condition) {
    Opened opened;
    if (!Open(opened, slotFolder, id, true)) {
        return 1;
    }
    Fleet& fleet = opened.fleet;
    MachineSaveState* record = opened.record;
    record->condition = condition;
    DataFileSection& section = opened.save.Section(SaveSection::Machines);
    section.Clear();
    for (std::size_t i = 0; i < fleet.records.size(); ++i) {
        if (&fleet.records[i] == record) {
            BinaryWriter writer;
            record->Write(writer);
            section.Add(writer.TakeBytes());
        } else {
            section.Add(fleet.stored[i]);
        }
    }
    const Bytes written = opened.save.ToBytes();
    opened.save.Close();
    WriteFileAtomically(opened.path, written);
    std::printf("machine %d: condition %.4f\n", id, static_cast<double>(condition));
    return 0;
}

int Below(const std::filesystem::path& slotFolder, int id, float limit) {
    Opened opened;
    if (!Open(opened, slotFolder, id, false)) {
        return 1;
    }
    const float condition = opened.record->condition;
    std::printf("machine %d: condition %.4f\n", id, static_cast<double>(condition));
    return condition < limit ? 0 : 1;
}

} // namespace
} // namespace sitework

int main(int argc, char** argv) {
    using namespace sitework;
    if (argc == 5) {
        const std::string mode = argv[1];
        const int id = std::atoi(argv[3]);
        const float value = std::strtof(argv[4], nullptr);
        try {
            if (mode == "set") {
                return Set(argv[2], id, value);
            }
            if (mode == "below") {
                return Below(argv[2], id, value);
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", mode.c_str(), error.what());
            return 1;
        }
    }
    std::fprintf(stderr, "usage: machine_condition set|below SLOT_FOLDER MACHINE_ID VALUE\n");
    return 2;
}
