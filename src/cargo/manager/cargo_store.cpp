// The pieces kept as numbers only: a count per cargo type, in the order the types were first stored.
#include "cargo/manager/cargo_store.h"

#include "data/save/save_section_checks.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/field_table.h"
#include "foundation/io/bytes.h"

#include <algorithm>

namespace sitework {

// A save is taken only when this section decodes whole.
SITEWORK_REGISTER(SaveSectionChecks::Register(SaveSection::CargoStore, &SaveSectionChecks::First<CargoStore>));

// A linear scan, which keeps the stored order without a second index. The pointer leads into the
// vector, so it must not be used after an entry is added or erased.
const std::int32_t* CargoStore::Find(std::string_view name) const {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [name](const Entry& entry) { return entry.first == name; });
    return found != entries.end() ? &found->second : nullptr;
}

std::int32_t CargoStore::Count(std::string_view name) const {
    const std::int32_t* count = Find(name);
    return count ? *count : 0;
}

// A negative count takes pieces out. An entry that reaches 0 stays in the list: with 5 stored,
// adding -5 leaves a count of 0 and Has still answers true until Erase is called.
void CargoStore::Add(std::string_view name, std::int32_t count) {
    if (std::int32_t* stored = const_cast<std::int32_t*>(Find(name))) {
        *stored += count;
    } else {
        entries.emplace_back(std::string(name), count);
    }
}

void CargoStore::Erase(std::string_view name) {
    std::erase_if(entries, [name](const Entry& entry) { return entry.first == name; });
}

void CargoStore::Write(BinaryWriter& writer) const {
    writer.WriteLength(entries.size());
    for (const auto& [name, count] : entries) {
        writer.WriteString(name);
        writer.WriteInt32(count);
    }
}

// The reads mirror Write: the length, then a name and a count for each entry. Old entries go
// first, so a throw halfway leaves just those read so far.
void CargoStore::Read(BinaryReader& reader) {
    entries.clear();
    for (std::size_t left = reader.ReadLength(); left > 0; --left) {
        std::string name = reader.ReadString();
        // Find stops at the first match, so a second entry of the same name would never be
        // counted.
        if (Has(name)) {
            throw FormatError("A stored dictionary holds a key twice");
        }
        const std::int32_t count = reader.ReadInt32();
        entries.emplace_back(std::move(name), count);
    }
}

} // namespace sitework
