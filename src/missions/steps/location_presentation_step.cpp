// A mission step that plays the camera presentation of a named place and waits until it has ended.
#include "missions/steps/location_presentation_step.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/i_gate_marker.h"
#include "world/streaming/asset_streamer.h"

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
    // The ground about the place is streamed in first: a shot from above over cells still loading shows them as
    // bare sky-coloured gaps. A streamer that never settles holds it back no longer than the deadline.
    const Ref<AssetStreamer> streamer = AssetStreamer::Instance();
    const float deadline = Time::RealtimeSinceStartup() + kStreamingWaitSeconds;
    while (streamer && streamer->IsStreaming() && !streamer->IsIdle() && Time::RealtimeSinceStartup() < deadline) {
        co_await NextFrame();
    }
    presentation->Activate({this, &LocationPresentationStep::OnPresentationDone});
    while (!finished) {
        co_await NextFrame();
    }
}

SITEWORK_COMPONENT(LocationPresentationStep);

} // namespace sitework
