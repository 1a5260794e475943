#include "vehicle/telemetry/telemetry_graph_display.h"

#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/raw_image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/input/input.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "machines/core/machine.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/telemetry/data_graph_view.h"
#include "vehicle/telemetry/graph_channel.h"
#include "vehicle/telemetry/wheel_load_page.h"

#include <fmt/format.h>

namespace sitework {

void TelemetryGraphSettings::DescribeFields(FieldTable<TelemetryGraphSettings>& fields) {
    fields.Add("speedRange", &TelemetryGraphSettings::speedRange);
}

TelemetryGraphDisplay::TelemetryGraphDisplay() : current(std::make_unique<WheelLoadPage>()) {}
TelemetryGraphDisplay::~TelemetryGraphDisplay() = default;

void TelemetryGraphDisplay::DescribeFields(FieldTable<TelemetryGraphDisplay>& fields) {
    fields.Add("vehicle", &TelemetryGraphDisplay::vehicle);
    fields.Add("historySeconds", &TelemetryGraphDisplay::historySeconds);
    fields.Add("refreshInterval", &TelemetryGraphDisplay::refreshInterval);
    fields.Add("recordOnStart", &TelemetryGraphDisplay::recordOnStart);
    fields.Add("graphWidth", &TelemetryGraphDisplay::graphWidth);
    fields.Add("graphHeight", &TelemetryGraphDisplay::graphHeight);
    fields.Add("graphSettings", &TelemetryGraphDisplay::graphSettings);
    fields.Add("recordKey", &TelemetryGraphDisplay::recordKey);
    fields.Add("panel", &TelemetryGraphDisplay::panel);
    fields.Add("graphImage", &TelemetryGraphDisplay::graphImage);
    fields.Add("labelText", &TelemetryGraphDisplay::labelText);
}

void TelemetryGraphDisplay::Start() {
    if (!vehicle) {
        vehicle = GetComponentInParent<VehicleController>();
    }
    graph = std::make_unique<DataGraphView>(historySeconds, Time::FixedDeltaTime());
    picture = std::make_shared<Texture2D>(std::max(graphWidth, 2), std::max(graphHeight, 2));
    if (graphImage) {
        graphImage->SetTexture(picture);
    }
    if (panel) {
        // A screen's canvas is drawn from the scene's root: the vehicle's pose would carry it off the screen.
        panel->GetTransform().SetParent({}, false);
        panel->SetActive(false);
    }
    if (recordOnStart) {
        StartRecording();
    }
}

void TelemetryGraphDisplay::OnDestroy() {
    if (panel) {
        Destroy(Ref<Object>(panel.Get()));
    }
}

void TelemetryGraphDisplay::SetCustomChannelSet(std::unique_ptr<TelemetryChannelSet> set) {
    if (set) {
        current = std::move(set);
        applied = false;
    }
}

void TelemetryGraphDisplay::ApplyChannelSet() {
    graph->ClearChannels();
    current->SetSource(vehicle);
    current->SetGraph(graph.get());
    current->SetSettings(&graphSettings);
    current->ConfigureView();
    current->ResetView();
    current->CreateChannels();
    applied = true;
}

void TelemetryGraphDisplay::StartRecording() {
    if (!graph || !vehicle) {
        return;
    }
    if (!applied) {
        ApplyChannelSet();
    }
    graph->Clear();
    current->ResetView();
    recording = true;
    if (panel) {
        panel->SetActive(true);
    }
}

void TelemetryGraphDisplay::StopRecording() {
    recording = false;
    if (panel) {
        panel->SetActive(false);
    }
}

bool TelemetryGraphDisplay::IsControlled() const {
    return vehicle && vehicle->IsInitialized() && vehicle->IsOwnerActive();
}

void TelemetryGraphDisplay::FixedUpdate() {
    if (!recording || !graph) {
        return;
    }
    if (!IsControlled()) {
        StopRecording();
        return;
    }
    current->Sample();
    graph->EndStep();
    graph->FollowLatest();
}

void TelemetryGraphDisplay::Update() {
    if (Input::GetKeyDown(recordKey) && (recording || IsControlled())) {
        ToggleRecording();
    }
    if (recording && Time::UnscaledTime() - lastRedraw >= refreshInterval) {
        Redraw();
        lastRedraw = Time::UnscaledTime();
    }
}

std::string TelemetryGraphDisplay::BuildLabels() const {
    std::string labels = current->GetDisplayName();
    if (!graph) {
        return labels;
    }
    for (const auto& channel : graph->GetChannels()) {
        const std::string value = channel->HasSamples() ? channel->FormatLatest() : "-";
        labels += "\n" + ValueTextFormatter::Colorize(fmt::format("{}  {}", channel->name, value), channel->color);
    }
    return labels;
}

void TelemetryGraphDisplay::Redraw() {
    if (picture) {
        graph->Draw(*picture);
    }
    if (labelText) {
        labelText->SetText(BuildLabels());
    }
}

SITEWORK_COMPONENT(TelemetryGraphDisplay);

} // namespace sitework
