// A detachable tool lying in the world (a bucket, forks, a breaker): the place where a quick coupler finds it.
#include "machines/parts/part_station.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine_component.h"

#include <algorithm>

namespace sitework {

// Tells a coupler how this tool sits on the attach point of a given name. `keys` and `entries` run
// in parallel: the place of a name in the first is the index of its record in the second, so both
// must be filled in the same order. `Contains` looks only at the names, while `GetEntry` also
// needs the record beside the name.
void AttachPointRecord::DescribeFields(FieldTable<AttachPointRecord>& fields) {
    fields.Add("value", &AttachPointRecord::value);
    fields.Add("partsPosition", &AttachPointRecord::partsPosition);
    fields.Add("partsRotation", &AttachPointRecord::partsRotation);
    fields.Add("toolPosition", &AttachPointRecord::toolPosition);
    fields.Add("toolRotation", &AttachPointRecord::toolRotation);
}

bool PartStation::Contains(std::string_view key) const {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

AttachPointRecord PartStation::GetEntry(std::string_view key) const {
    const auto found = std::find(keys.begin(), keys.end(), key);
    // For an unknown key this is `keys.size()`, which a longer `entries` would accept as an index;
    // hence the test of `found` as well. A second key beside a single record gives 1 < 1, so it
    // gets the empty record.
    const auto index = static_cast<std::size_t>(found - keys.begin());
    return found != keys.end() && index < entries.size() ? entries[index] : AttachPointRecord{};
}

void PartStation::HidePlaceholder() {
    if (placeholder) {
        placeholder->SetActive(false);
    }
}

void PartStation::ShowPlaceholder() {
    if (placeholder) {
        placeholder->SetActive(true);
    }
}

void PartStation::DescribeFields(FieldTable<PartStation>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("placeholder", &PartStation::placeholder);
    fields.Add("keys", &PartStation::keys);
    fields.Add("entries", &PartStation::entries);
    fields.Add("parts", &PartStation::parts);
    fields.Add("firstLink", &PartStation::firstLink);
    fields.Add("secondLink", &PartStation::secondLink);
    fields.Add("thirdLink", &PartStation::thirdLink);
}

SITEWORK_COMPONENT(PartStation);

} // namespace sitework
