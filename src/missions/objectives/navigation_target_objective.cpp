// The player must pick a location of a given kind, and optionally a given number, as the navigation target of the
// minimap.
#include "missions/objectives/navigation_target_objective.h"

#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/field_table.h"
#include "foundation/events/event_channel_registry.h"
#include "locations/core/location.h"
#include "missions/data/mission_record_types.h"
#include "missions/objectives/navigation_target_objective_data.h"
#include "missions/objectives/objective_labels.h"
#include "missions/runtime/mission_interface.h"
#include "texts/mission_objectives.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

// Whether a target counts is decided in two places with the same test: once on activation against
// the target already set, and afterwards in the change handler. A match on activation completes
// the objective without any subscription; a later match only sets `conditionMet`. The record
// carries the kind and number through saving and loading. It words its title with the objective's
// own static formatter, so both give the same sentence for the same two values.
std::string NavigationTargetObjectiveData::GetDefaultTitle() const {
    return NavigationTargetObjective::FormatDescription(locationKind, locationId);
}

// The two numbers come before the base record's fields, in the order `Write` puts them out.
// Changing the order on one side alone would make the values after it read wrongly.
void NavigationTargetObjectiveData::Read(BinaryReader& reader) {
    locationKind = reader.ReadInt32();
    locationId = reader.ReadInt32();
    MissionObjectiveData::Read(reader);
}

void NavigationTargetObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(locationKind);
    writer.WriteInt32(locationId);
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(NavigationTargetObjectiveData);

void NavigationTargetObjective::DescribeFields(FieldTable<NavigationTargetObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("locationKind", &NavigationTargetObjective::locationKind);
    fields.Add("locationId", &NavigationTargetObjective::locationId);
}

std::string NavigationTargetObjective::FormatDescription(std::int32_t locationKind, std::int32_t locationId) {
    // Only the place label is coloured; it is then inserted into the localized sentence, whose
    // other words keep their normal colour.
    const std::string label =
        ValueTextFormatter::Colorize(ValueTextFormatter::GetLocationLabel(locationKind, locationId),
                                     ValueTextFormatter::PaletteColor(ObjectiveLabels::kLocationPalette));
    return Localization::Format(text::kNavigationTargetTitle, label);
}

void NavigationTargetObjective::FillRecord(NavigationTargetObjectiveData& record) {
    // The record names the wanted location, so that the mission screens can say where to go.
    record.locationKind = locationKind;
    record.locationId = locationId;
}

std::string NavigationTargetObjective::GetDefaultHeading() {
    return Localization::GetText(text::kNavigationTargetHeading);
}

std::string NavigationTargetObjective::GetDefaultText() {
    return FormatDescription(locationKind, locationId);
}

void NavigationTargetObjective::ShowInformation() {
    PopupManager::ShowMessage(GetHeading(), GetTitle());
}

// `savedState` is ignored, so a restored objective is judged by the target set at that moment. The
// current target is tested before subscribing because the handler hears only changes raised later.
bool NavigationTargetObjective::OnActivate(const ObjectiveState* /*savedState*/) {
    if (const Ref<INavigationTarget> navigation = MissionInterface::GetNavigation();
        navigation && navigation->HasTarget()) {
        const Ref<Location> target = navigation->GetTarget();
        if (target && target->Matches(static_cast<LocationKind>(locationKind), locationId)) {
            return true;
        }
    }
    // `Unsubscribe` must name this same object and method pair to take the handler off again.
    EventChannelRegistry::NavigationTargetChanged += {this, &NavigationTargetObjective::OnTargetChanged};
    StartListening();
    return false;
}

void NavigationTargetObjective::OnTargetChanged(const NavigationTargetChangedArgs& args) {
    // A cleared target arrives as null and is passed over. Neither that nor a later target
    // elsewhere resets `conditionMet`, so one matching pick is enough.
    if (args.target && args.target->Matches(static_cast<LocationKind>(locationKind), locationId)) {
        conditionMet = true;
    }
}

void NavigationTargetObjective::Unsubscribe() {
    EventChannelRegistry::NavigationTargetChanged -= {this, &NavigationTargetObjective::OnTargetChanged};
}

SITEWORK_COMPONENT(NavigationTargetObjective);

} // namespace sitework
