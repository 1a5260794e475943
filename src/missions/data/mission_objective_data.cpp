// The definition record of one objective: what it pays and costs, the experience it gives, the cargo and machines it
// needs, its texts and the records of its sub-objectives.
#include "missions/data/mission_objective_data.h"

#include "cargo/manager/cargo_definition.h"
#include "cargo/manager/cargo_manager.h"
#include "data/localization/localization.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/math/mathf.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_table.h"
#include "foundation/io/bytes.h"
#include "missions/data/mission_record_types.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

namespace {
// Fields added to the record over the format's life: each is read only from files newer than its gate.
constexpr FormatVersion kUnitPriceGate{1, 8};
// The comparison is strict, so a file at the gate's own version still lacks the field. A 1.8 file
// passes this gate and carries the costs, but not the unit price, whose gate is 1.8 itself; a
// newly made record then keeps its price of 1.0.
constexpr FormatVersion kCostsGate{1, 7};
constexpr FormatVersion kDescriptionGate{1, 6};
constexpr FormatVersion kMachineTypesGate{1, 4};
constexpr FormatVersion kFeaturesLockedGate{1, 3};

/// A stored feature: id, level, value.
constexpr std::size_t kFeatureBytes = 12;
/// The least a stored cargo entry or child takes: an empty name's length.
constexpr std::size_t kNamedEntryBytes = 4;

// Gives the price of `count` units. Without a cargo manager, or for a name it has no definition
// of, the result is 0, so such cargo adds nothing to the costs instead of failing the sum.
std::int32_t CargoPrice(const std::string& name, std::int32_t count) {
    const Ref<CargoManager> cargo = CargoManager::Instance();
    if (!cargo) {
        return 0;
    }
    const CargoDefinition* definition = cargo->GetDefinition(name);
    return definition ? count * definition->GetPrice() : 0;
}
} // namespace

// With 3 units at 2.5 the product 7.5 becomes 8, while 1 unit at 2.5 becomes 2. A float holds
// whole numbers exactly only up to 16,777,216, so a larger quantity may lose its low digits before
// the rounding.
std::int32_t MissionObjectiveData::GetPayment() const {
    const float product = unitPrice * static_cast<float>(quantity);
    return Mathf::RoundToInt(product);
}

std::int32_t MissionObjectiveData::GetCargoCosts(const CargoCounts& broughtAlong) const {
    std::int32_t costs = 0;
    for (const auto& [cargoName, count] : cargoUsed) {
        // The test is by cargo type, not by amount: if the objective uses 10 of a type and
        // `broughtAlong` lists 2 of it, none of the 10 is charged.
        if (!broughtAlong.Contains(cargoName)) {
            costs += CargoPrice(cargoName, count);
        }
    }
    return costs;
}

// Being optional removes only the record's own payment; the children are still asked. An optional
// record paying 500 with a required child paying 200 totals 200.
std::int32_t MissionObjectiveData::GetTotalPayment() const {
    std::int32_t total = IsOptional() ? 0 : GetPayment();
    for (const auto& child : children) {
        total += child->GetTotalPayment();
    }
    return total;
}

std::int32_t MissionObjectiveData::GetTotalOtherCosts() const {
    // Same rule as for the payment: an optional record's own costs drop out, its children's do
    // not.
    std::int32_t total = IsOptional() ? 0 : otherCosts;
    for (const auto& child : children) {
        total += child->GetTotalOtherCosts();
    }
    return total;
}

// Does not look at `optional`; GetXpReward makes that check before it calls this. With a payment
// of 1000, cargo for 300 and other costs of 100, the net is 600 and the share 12.
float MissionObjectiveData::GetXpShare(const CargoCounts& broughtAlong) const {
    if (useFixedXp) {
        return static_cast<float>(fixedXp);
    }
    const std::int32_t net = GetPayment() - GetCargoCosts(broughtAlong) - otherCosts;
    return static_cast<float>(net) * kXpShare;
}

std::int32_t MissionObjectiveData::GetXpReward(const CargoCounts& broughtAlong) const {
    // Each record is rounded before the sum. Two records with a net of 20 have shares of 0.4 and
    // give 0 together, although a single net of 40 would give 1.
    std::int32_t own = IsOptional() ? 0 : Mathf::RoundToInt(GetXpShare(broughtAlong));
    for (const auto& child : children) {
        own += child->GetXpReward(broughtAlong);
    }
    return own;
}

// The call fills the caches of the descendants as well. Later changes to `cargoUsed` or to a child
// do not reach a cache already built; ResetCargo and Read drop this record's own cache only. The
// returned reference points into that cache and ends with it.
const CargoCounts& MissionObjectiveData::GetAllCargoUsed() {
    if (allCargoCache) {
        return *allCargoCache;
    }
    CargoCounts combined = cargoUsed;
    for (const auto& child : children) {
        MergeCargoCounts(combined, child->GetAllCargoUsed());
    }
    allCargoCache = std::move(combined);
    return *allCargoCache;
}

std::vector<std::shared_ptr<MissionObjectiveData>> MissionObjectiveData::GetListedDescendants() const {
    std::vector<std::shared_ptr<MissionObjectiveData>> found;
    for (const auto& child : children) {
        // An unlisted or optional child is left out itself, yet the walk still goes below it, so
        // its listed, required children are found.
        if (child->listed && !child->IsOptional()) {
            found.push_back(child);
        }
        const auto below = child->GetListedDescendants();
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// Appends without removing duplicates or weaker entries; MissionStageData::GetRequiredFeatures
// passes the whole collection through ReduceMachineRequirements.
void MissionObjectiveData::CollectRequiredFeatures(std::vector<MachineRequirement>& into) const {
    if (!IsOptional()) {
        into.insert(into.end(), requiredFeatures.begin(), requiredFeatures.end());
    }
    for (const auto& child : children) {
        child->CollectRequiredFeatures(into);
    }
}

void MissionObjectiveData::CollectMachineTypes(std::vector<std::int32_t>& into) const {
    if (!IsOptional()) {
        for (const std::int32_t type : machineTypes) {
            // The search covers what earlier records added too, and the order of first appearance
            // stays: types 3, 1 followed by 1, 2 give 3, 1, 2.
            if (std::find(into.begin(), into.end(), type) == into.end()) {
                into.push_back(type);
            }
        }
    }
    for (const auto& child : children) {
        child->CollectMachineTypes(into);
    }
}

std::string MissionObjectiveData::GetTitle() const {
    // The flag decides, not the number, so a `titleId` of 0 is looked up when the flag is set.
    return hasTitleId ? Localization::GetText(TextId{titleId}) : GetDefaultTitle();
}

// For a locked record the passed list is dropped and the present features stay.
void MissionObjectiveData::SetRequiredFeaturesUnlessLocked(std::vector<MachineRequirement> features) {
    if (!featuresLocked) {
        requiredFeatures = std::move(features);
    }
}

void MissionObjectiveData::ResetCargo() {
    cargoUsed.Clear();
    // The cache goes together with the cargo, or GetAllCargoUsed would go on reporting the old
    // amounts. The children keep theirs, so the next request still includes them.
    allCargoCache.reset();
}

// Fields carry no tags, so the order must match Write exactly. A scalar field that an older file
// lacks keeps the value the record already had, which is the default only in a new record.
void MissionObjectiveData::Read(BinaryReader& reader) {
    const FormatVersion version = reader.Version();
    name = reader.ReadString();
    quantity = reader.ReadInt32();
    if (version > kUnitPriceGate) {
        unitPrice = reader.ReadSingle();
    }
    if (version > kCostsGate) {
        otherCosts = reader.ReadInt32();
        useFixedXp = reader.ReadBoolean();
        fixedXp = reader.ReadInt32();
    }
    listed = reader.ReadBoolean();
    optional = reader.ReadInt32();
    hasTitleId = reader.ReadBoolean();
    titleId = reader.ReadInt32();
    if (version > kDescriptionGate) {
        hasDescriptionId = reader.ReadBoolean();
        descriptionId = reader.ReadInt32();
    }
    cargoUsed = CargoCounts();
    allCargoCache.reset();
    for (std::size_t left = reader.ReadLength(kNamedEntryBytes + 4); left > 0; --left) {
        // The name is read in a statement of its own: as arguments of one call, name and count
        // could be read in either order.
        std::string cargoName = reader.ReadString();
        cargoUsed.Set(cargoName, reader.ReadInt32());
    }
    if (version > kFeaturesLockedGate) {
        featuresLocked = reader.ReadBoolean();
    }
    requiredFeatures.clear();
    for (std::size_t left = reader.ReadLength(kFeatureBytes); left > 0; --left) {
        MachineRequirement& feature = requiredFeatures.emplace_back();
        feature.key = reader.ReadInt32();
        feature.order = reader.ReadInt32();
        feature.amount = reader.ReadSingle();
    }
    // Cleared ahead of the version check, so that reading an older file leaves no types from
    // earlier contents.
    machineTypes.clear();
    if (version > kMachineTypesGate) {
        machineTypes = reader.ReadObject<std::vector<std::int32_t>>();
    }
    children.clear();
    for (std::size_t left = reader.ReadLength(kNamedEntryBytes); left > 0; --left) {
        children.push_back(ReadObjectiveData(reader));
    }
}

// Writes the newest layout without version checks, so Read takes it back whole only under a
// version newer than 1.8, the highest gate. A new field needs its place here and in Read, there
// behind a gate of its own.
void MissionObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteString(name);
    writer.WriteInt32(quantity);
    writer.WriteSingle(unitPrice);
    writer.WriteInt32(otherCosts);
    writer.WriteBoolean(useFixedXp);
    writer.WriteInt32(fixedXp);
    writer.WriteBoolean(listed);
    writer.WriteInt32(optional);
    writer.WriteBoolean(hasTitleId);
    writer.WriteInt32(titleId);
    writer.WriteBoolean(hasDescriptionId);
    writer.WriteInt32(descriptionId);
    writer.WriteLength(cargoUsed.Size());
    for (const auto& [cargoName, count] : cargoUsed) {
        writer.WriteString(cargoName);
        writer.WriteInt32(count);
    }
    writer.WriteBoolean(featuresLocked);
    writer.WriteLength(requiredFeatures.size());
    for (const MachineRequirement& feature : requiredFeatures) {
        writer.WriteInt32(feature.key);
        writer.WriteInt32(feature.order);
        writer.WriteSingle(feature.amount);
    }
    writer.WriteObject(machineTypes);
    writer.WriteLength(children.size());
    for (const auto& child : children) {
        WriteObjectiveData(writer, *child);
    }
}

// `listed`, `optional`, `cargoUsed`, `machineTypes` and `children` are stored by Write but are not
// in this table.
void MissionObjectiveData::DescribeFields(FieldTable<MissionObjectiveData>& fields) {
    fields.Add("name", &MissionObjectiveData::name);
    fields.Add("quantity", &MissionObjectiveData::quantity);
    fields.Add("unitPrice", &MissionObjectiveData::unitPrice);
    fields.Add("otherCosts", &MissionObjectiveData::otherCosts);
    fields.Add("useFixedXp", &MissionObjectiveData::useFixedXp);
    fields.Add("fixedXp", &MissionObjectiveData::fixedXp);
    fields.Add("featuresLocked", &MissionObjectiveData::featuresLocked);
    fields.Add("requiredFeatures", &MissionObjectiveData::requiredFeatures);
    fields.Add("hasTitleId", &MissionObjectiveData::hasTitleId);
    fields.Add("titleId", &MissionObjectiveData::titleId);
    fields.Add("hasDescriptionId", &MissionObjectiveData::hasDescriptionId);
    fields.Add("descriptionId", &MissionObjectiveData::descriptionId);
}

void WriteObjectiveData(BinaryWriter& writer, const MissionObjectiveData& record) {
    // `typeid` on the reference gives the object's actual class, so a derived record goes out
    // under its own name. The lookup comes before the first write, so an unregistered class fails
    // without leaving part of a record behind.
    const std::string_view className = MissionRecordTypes::DataName(typeid(record));
    if (className.empty()) {
        throw FormatError(fmt::format("An objective record of class {} has no registered name", typeid(record).name()));
    }
    writer.WriteString(className);
    record.Write(writer);
}

std::shared_ptr<MissionObjectiveData> ReadObjectiveData(BinaryReader& reader) {
    const std::string className = reader.ReadString();
    std::shared_ptr<MissionObjectiveData> record = MissionRecordTypes::CreateData(className);
    if (!record) {
        throw FormatError(fmt::format("No objective record class is named {}", className));
    }
    // Read is virtual: the class chosen by the name decides how many bytes are consumed, and its
    // children come back through this function.
    record->Read(reader);
    return record;
}

} // namespace sitework
