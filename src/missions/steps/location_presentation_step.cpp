// A mission step that plays the camera presentation of a named place and waits until it has ended.
#include "missions/steps/location_presentation_step.h"

#include "engine_api/resources/field_table.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/i_gate_marker.h"

namespace sitework {

void LocationPresentationStep::DescribeFields(FieldTable<LocationPresentationStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("locationName", &LocationPresentationStep::locationName);
}

void LocationPresentationStep::OnStarted() {
    location = LocationManager::Lookup(locationName);
}

Routine LocationPresentationStep::Execute() {
    const Ref<IGateMarker> presentation = location ? location->GetGateMarker() : Ref<IGateMarker>();
    if (!presentation) {
        co_return;
    }
    finished = false;
    presentation->Activate({this, &LocationPresentationStep::OnPresentationDone});
    while (!finished) {
        co_await NextFrame();
    }
}

SITEWORK_COMPONENT(LocationPresentationStep);

} // namespace sitework
