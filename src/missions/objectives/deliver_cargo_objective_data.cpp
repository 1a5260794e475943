// The definition record of a delivery objective: the kind of target, the place, the wanted cargo and who supplies it,
// before the fields that every objective record has.
#include "missions/objectives/deliver_cargo_objective_data.h"

#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "missions/data/mission_record_types.h"
#include "texts/missions_cargo.h"
#include "texts/places.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

namespace {

/// A string's length word and a count make the smallest stored entry.
constexpr std::size_t kSmallestString = 4;
constexpr std::string_view kListPrefix = "\n- ";
constexpr std::string_view kCountSeparator = " x ";
/// The supplier's place, named where the record names no pick-up place: location kind 2, number 1.
constexpr int kDefaultSourceKind = 2;
constexpr int kDefaultSourceNumber = 1;

// Builds one list row from a count and a cargo name. The prefix opens with a line break, so rows
// can be appended one after another without a separator, and the first row also starts on a fresh
// line below the sentence text before it.
std::string ListLine(std::int32_t count, const std::string& cargoName) {
    return fmt::format("{}{}{}{}", kListPrefix, count, kCountSeparator, ValueTextFormatter::NameLabel(cargoName));
}

} // namespace

// Works out three pieces of text, the target, the cargo list and the supplier, then picks one of
// six sentences and puts the pieces in. It is static and takes everything as arguments, so a
// caller can pass names and counts that differ from those in a record.
std::string DeliverCargoObjectiveData::BuildTitle(DeliveryTargetKind kind, const std::string& locationName,
                                                  const std::vector<std::string>& cargoNames,
                                                  const std::vector<std::int32_t>& requiredCounts, CargoSource source,
                                                  const std::string& sourceLocationName, CargoWhereabouts where) {
    if (kind == DeliveryTargetKind::None) {
        return {};
    }
    // Only a named location is called by its name. Point zones and drop points both use the
    // general zone wording, so locationName has no effect on the title for them.
    const std::string target =
        kind == DeliveryTargetKind::NamedLocation
            ? ValueTextFormatter::NameLabelOrDefault(locationName)
            : ValueTextFormatter::Colorize(Localization::GetText(text::kTheZone), ValueTextFormatter::Cyan);
    std::string list;
    if (kind == DeliveryTargetKind::DropPoints) {
        // One line per type, in the order the spots first name it, with the number of its spots.
        std::vector<std::string> seen;
        // For drop points the names are one per spot and requiredCounts is not used. With the
        // names Pipe, Brick, Pipe the first pass adds a line with 2 for Pipe, the second a line
        // with 1 for Brick, and the third finds Pipe in seen and adds nothing.
        for (const std::string& name : cargoNames) {
            if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
                seen.push_back(name);
                const auto count = std::count(cargoNames.begin(), cargoNames.end(), name);
                list += ListLine(static_cast<std::int32_t>(count), name);
            }
        }
    } else {
        // Here names and counts run in parallel and a repeated name keeps its own line. A name
        // without a matching count is listed with 0, which keeps the index inside requiredCounts
        // when that list is shorter.
        for (std::size_t entry = 0; entry < cargoNames.size(); ++entry) {
            list += ListLine(entry < requiredCounts.size() ? requiredCounts[entry] : 0, cargoNames[entry]);
        }
    }
    std::string from;
    // PlayerSupplied is tested first, so a sourceLocationName left in such a record is ignored.
    // Otherwise an empty name falls back to the label of the default pick-up place.
    if (source == CargoSource::PlayerSupplied) {
        from = ValueTextFormatter::NameLabelOrDefault(ValueTextFormatter::kOwnSite);
    } else if (sourceLocationName.empty()) {
        from = ValueTextFormatter::Colorize(
            ValueTextFormatter::GetLocationLabel(kDefaultSourceKind, kDefaultSourceNumber), ValueTextFormatter::Cyan);
    } else {
        from = ValueTextFormatter::NameLabelOrDefault(sourceLocationName);
    }
    const bool spots = kind == DeliveryTargetKind::DropPoints;
    // The sentence for AtSource is the starting choice, and the other two whereabouts replace it.
    // Each has a separate wording for drop points, so a new whereabouts value needs two texts.
    TextId sentence = spots ? text::kDeliveryToSpotsTitle : text::kDeliveryTitle;
    if (where == CargoWhereabouts::InHand) {
        sentence = spots ? text::kDeliveryToSpotsLoadedTitle : text::kDeliveryLoadedTitle;
    } else if (where == CargoWhereabouts::LeftElsewhere) {
        sentence = spots ? text::kDeliveryToSpotsLeftTitle : text::kDeliveryLeftTitle;
    }
    return Localization::Format(sentence, target, list, from);
}

// Leaves out the whereabouts argument, so the record's own title uses the AtSource wording. The
// record holds no progress that could say otherwise.
std::string DeliverCargoObjectiveData::GetDefaultTitle() const {
    return BuildTitle(targetKind, locationName, cargoNames, requiredCounts, cargoSource, sourceLocationName);
}

// Reads the fields in exactly the order in which Write stores them. The data carries no field
// names here, so a field added, removed or moved in one method must change in the other too, or
// every later value is read from the wrong place.
void DeliverCargoObjectiveData::Read(BinaryReader& reader) {
    targetKind = static_cast<DeliveryTargetKind>(reader.ReadInt32());
    locationName = reader.ReadString();
    // The names are appended one by one below, so without this a record that is read twice would
    // keep its old names in front of the new ones.
    cargoNames.clear();
    for (std::size_t left = reader.ReadLength(kSmallestString); left > 0; --left) {
        cargoNames.push_back(reader.ReadString());
    }
    requiredCounts = reader.ReadObject<std::vector<std::int32_t>>();
    cargoSource = static_cast<CargoSource>(reader.ReadInt32());
    sourceLocationName = reader.ReadString();
    MissionObjectiveData::Read(reader);
}

void DeliverCargoObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(static_cast<std::int32_t>(targetKind));
    writer.WriteString(locationName);
    writer.WriteLength(cargoNames.size());
    for (const std::string& name : cargoNames) {
        writer.WriteString(name);
    }
    writer.WriteObject(requiredCounts);
    writer.WriteInt32(static_cast<std::int32_t>(cargoSource));
    writer.WriteString(sourceLocationName);
    // The shared fields come last, matching the base call at the end of Read.
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(DeliverCargoObjectiveData);

} // namespace sitework
