// A developer's view of a vehicle's values while it drives, for tuning: one of six pages of channels (or a page of the
// developer's own) is sampled every physics step while it records and plotted over the screen with a label of each
// channel's latest value.
#include "vehicle/telemetry/telemetry_graph_display.h"

#include "data/config/app_config.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/raw_image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/input/input.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/telemetry/data_graph_view.h"
#include "vehicle/telemetry/drivetrain_telemetry_channels.h"
#include "vehicle/telemetry/graph_channel.h"
#include "vehicle/telemetry/suspension_page.h"
#include "vehicle/telemetry/vehicle_state_page.h"
#include "vehicle/telemetry/vehicle_telemetry_channels.h"
#include "vehicle/telemetry/wheel_load_page.h"
#include "vehicle/telemetry/wheel_speed_graph_page.h"

#include <fmt/format.h>

#include <exception>

namespace sitework {

// The keys are strings apart from the member names, so renaming a member leaves its key as it was;
// the two are kept in step by hand.
void TelemetryGraphSettings::DescribeFields(FieldTable<TelemetryGraphSettings>& fields) {
    fields.Add("speedRange", &TelemetryGraphSettings::speedRange);
    fields.Add("rpmRange", &TelemetryGraphSettings::rpmRange);
    fields.Add("torqueRange", &TelemetryGraphSettings::torqueRange);
    fields.Add("powerRange", &TelemetryGraphSettings::powerRange);
    fields.Add("gearCount", &TelemetryGraphSettings::gearCount);
    fields.Add("suspensionRange", &TelemetryGraphSettings::suspensionRange);
    fields.Add("accelerationRange", &TelemetryGraphSettings::accelerationRange);
}

void TelemetryViewport::DescribeFields(FieldTable<TelemetryViewport>& fields) {
    fields.Add("width", &TelemetryViewport::width);
    fields.Add("height", &TelemetryViewport::height);
}

// The order must match Page, because GetChannelSet uses the selection as an index into this array:
// Page::Suspension is 4, so the SuspensionPage stands fifth.
TelemetryGraphDisplay::TelemetryGraphDisplay()
    : builtIn{std::make_unique<DrivetrainTelemetryChannels>(),
              std::make_unique<VehicleTelemetryChannels>(),
              std::make_unique<VehicleStatePage>(),
              std::make_unique<WheelSpeedGraphPage>(),
              std::make_unique<SuspensionPage>(),
              std::make_unique<WheelLoadPage>()} {}
// Defaulted here and not in the header, where the graph and channel set types are only declared: a
// unique_ptr needs the complete type to delete what it holds.
TelemetryGraphDisplay::~TelemetryGraphDisplay() = default;

// Lists the settings and scene references. State of the running display, such as recording, ready
// and appliedSelection, is left out and starts from the defaults in the class.
void TelemetryGraphDisplay::DescribeFields(FieldTable<TelemetryGraphDisplay>& fields) {
    fields.Add("vehicle", &TelemetryGraphDisplay::vehicle);
    fields.Add("selection", &TelemetryGraphDisplay::selection);
    fields.Add("historySeconds", &TelemetryGraphDisplay::historySeconds);
    fields.Add("refreshInterval", &TelemetryGraphDisplay::refreshInterval);
    fields.Add("recordOnStart", &TelemetryGraphDisplay::recordOnStart);
    fields.Add("panSpeed", &TelemetryGraphDisplay::panSpeed);
    fields.Add("zoomSpeed", &TelemetryGraphDisplay::zoomSpeed);
    fields.Add("useLargeViewport", &TelemetryGraphDisplay::useLargeViewport);
    fields.Add("smallViewport", &TelemetryGraphDisplay::smallViewport);
    fields.Add("largeViewport", &TelemetryGraphDisplay::largeViewport);
    fields.Add("graphSettings", &TelemetryGraphDisplay::graphSettings);
    fields.Add("recordKey", &TelemetryGraphDisplay::recordKey);
    fields.Add("leftKey", &TelemetryGraphDisplay::leftKey);
    fields.Add("rightKey", &TelemetryGraphDisplay::rightKey);
    fields.Add("upKey", &TelemetryGraphDisplay::upKey);
    fields.Add("downKey", &TelemetryGraphDisplay::downKey);
    fields.Add("viewportKey", &TelemetryGraphDisplay::viewportKey);
    fields.Add("resetKey", &TelemetryGraphDisplay::resetKey);
    fields.Add("nextKey", &TelemetryGraphDisplay::nextKey);
    fields.Add("previousKey", &TelemetryGraphDisplay::previousKey);
    fields.Add("panel", &TelemetryGraphDisplay::panel);
    fields.Add("graphImage", &TelemetryGraphDisplay::graphImage);
    fields.Add("labelText", &TelemetryGraphDisplay::labelText);
}

void TelemetryGraphDisplay::Start() {
    if (panel) {
        // A screen's canvas is drawn from the scene's root: the vehicle's pose would carry it off the screen.
        panel->GetTransform().SetParent({}, false);
        // Hidden before the menu check below, so that the panel disappears in a player's build as
        // well.
        panel->SetActive(false);
    }
    if (!AppConfig::IsDebugMenuEnabled()) {
        // A player's build: not one call a frame.
        SetEnabled(false);
        // The graph stays null from here on, and that is what makes StartRecording, FixedUpdate
        // and Update return at once if they are still called.
        return;
    }
    if (!vehicle) {
        vehicle = GetComponentInParent<VehicleController>();
    }
    // The graph gets the physics step because FixedUpdate adds one step of samples at a time: 60 s
    // of history at a step of 0.02 s is 3000 steps.
    graph = std::make_unique<DataGraphView>(historySeconds, Time::FixedDeltaTime());
    ApplyViewport();
    if (recordOnStart) {
        StartRecording();
    }
}

// Start moved the panel out from under the vehicle to the scene's root, so it no longer goes when
// the vehicle's objects do and has to be destroyed here.
void TelemetryGraphDisplay::OnDestroy() {
    if (panel) {
        Destroy(Ref<Object>(panel.Get()));
    }
}

// Falls back to a built-in page for a selection it cannot serve: 6 without a custom page gives
// page 5, and -3 gives page 0. The reference is therefore valid for every value of the selection.
TelemetryChannelSet& TelemetryGraphDisplay::GetChannelSet() const {
    if (selection == static_cast<int>(Page::Custom) && custom) {
        return *custom;
    }
    return *builtIn.at(static_cast<std::size_t>(std::clamp(selection, 0, kBuiltInPages - 1)));
}

// Takes ownership and destroys the custom page given before, which current may still point to;
// ApplySelection therefore runs at once and not at the next physics step. Before Start there is no
// graph and current is still null, so the page waits for the first ApplySelection. A null set
// changes nothing.
void TelemetryGraphDisplay::SetCustomChannelSet(std::unique_ptr<TelemetryChannelSet> set) {
    if (!set) {
        return;
    }
    custom = std::move(set);
    selection = static_cast<int>(Page::Custom);
    // Forces a new set-up even when the selection was already on the custom page, where comparing
    // the numbers would show no change.
    appliedSelection = -1;
    if (graph) {
        ApplySelection();
    }
}

// Makes the selected page the current one and rebuilds the graph's channels for it. It needs the
// graph, which each caller checks first.
void TelemetryGraphDisplay::ApplySelection() {
    // Noted before the set-up is tried, so a page that throws is not tried again, and logged
    // again, on every physics step.
    appliedSelection = selection;
    ready = false;
    current = &GetChannelSet();
    graph->ClearChannels();
    // Source, graph and settings go in before the calls below, which read them: VehicleStatePage,
    // for one, divides by the ranges in the settings while it creates its channels.
    current->SetSource(vehicle);
    current->SetGraph(graph.get());
    current->SetSettings(&graphSettings);
    // A page that cannot find what it plots logs why, once, and stays empty.
    try {
        current->ConfigureView();
        current->ResetView();
        current->CreateChannels();
        ready = true;
    } catch (const std::exception& error) {
        // Removes the channels that were added before the failure; ready is still false, so
        // FixedUpdate will not sample the half-built page.
        graph->ClearChannels();
        Log::Error(*this, "{}", error.what());
    }
}

// Changes just the number; the next FixedUpdate sees that it differs from appliedSelection and
// sets the page up. With six pages 5 steps to 0, with a custom page 5 steps to 6 and then to 0.
void TelemetryGraphDisplay::NextChannelSet() {
    selection = selection + 1 >= PageCount() ? 0 : selection + 1;
}

void TelemetryGraphDisplay::PreviousChannelSet() {
    selection = selection - 1 < 0 ? PageCount() - 1 : selection - 1;
}

void TelemetryGraphDisplay::ResetChannelSet() {
    if (current && ready) {
        current->ResetView();
    }
}

void TelemetryGraphDisplay::ToggleViewport() {
    useLargeViewport = !useLargeViewport;
    ApplyViewport();
}

// Makes a new texture of the chosen size and hands it to the image, whose rectangle is set to the
// same pixels so that the plot is not stretched. The floor of 2 keeps a zero or negative setting
// from reaching the texture.
void TelemetryGraphDisplay::ApplyViewport() {
    const TelemetryViewport& size = useLargeViewport ? largeViewport : smallViewport;
    picture = std::make_shared<Texture2D>(std::max(size.width, 2), std::max(size.height, 2));
    if (graphImage) {
        graphImage->SetTexture(picture);
        if (const Ref<RectTransform> rect = graphImage->GetGameObject().GetComponent<RectTransform>()) {
            rect->SetSizeDelta({static_cast<float>(size.width), static_cast<float>(size.height)});
        }
    }
    // The new texture has nothing plotted on it yet, so while recording it is drawn now and does
    // not wait for the refresh interval.
    if (graph && recording) {
        Redraw();
    }
}

// Does nothing without a graph or a vehicle. A selection changed since the last step is applied
// first, so that the clearing and the view reset reach the page about to be recorded.
void TelemetryGraphDisplay::StartRecording() {
    if (!graph || !vehicle) {
        return;
    }
    if (selection != appliedSelection) {
        ApplySelection();
    }
    graph->Clear();
    ResetChannelSet();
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

// Applies a changed selection even when nothing is recorded, then samples once per physics step.
// Losing control of the vehicle ends the recording and hides the panel, including a recording that
// Start began.
void TelemetryGraphDisplay::FixedUpdate() {
    if (!graph) {
        return;
    }
    if (selection != appliedSelection) {
        ApplySelection();
    }
    if (!recording) {
        return;
    }
    if (!IsControlled()) {
        StopRecording();
        return;
    }
    if (ready) {
        // The page stamps its samples with the graph's current time, so they must all be in before
        // EndStep closes the step; the window then follows the newest ones.
        current->Sample();
        graph->EndStep();
        graph->FollowLatest();
    }
}

void TelemetryGraphDisplay::HandleViewKeys() {
    // Unscaled time lets the view be moved while the game is paused or slowed. With panSpeed 0.5,
    // a key held for a frame of 0.02 s pans by 0.01 of the window; opposite keys held together
    // cancel out.
    const float dt = Time::UnscaledDeltaTime();
    const auto held = [](KeyCode key) { return Input::GetKey(key) ? 1.0f : 0.0f; };
    if (Input::IsControlHeld()) {
        graph->ZoomX((held(rightKey) - held(leftKey)) * zoomSpeed * dt);
        graph->ZoomY((held(upKey) - held(downKey)) * zoomSpeed * dt);
    } else {
        graph->Pan((held(rightKey) - held(leftKey)) * panSpeed * dt, (held(upKey) - held(downKey)) * panSpeed * dt);
    }
}

void TelemetryGraphDisplay::Update() {
    if (!graph) {
        return;
    }
    // The key can stop a recording at any time, but it starts one just for a vehicle under
    // control.
    if (Input::GetKeyDown(recordKey) && (recording || IsControlled())) {
        ToggleRecording();
    }
    HandleViewKeys();
    if (Input::GetKeyDown(nextKey)) {
        NextChannelSet();
    }
    if (Input::GetKeyDown(previousKey)) {
        PreviousChannelSet();
    }
    if (Input::GetKeyDown(viewportKey)) {
        ToggleViewport();
    }
    if (Input::GetKeyDown(resetKey)) {
        ResetChannelSet();
    }
    // Redraws are spaced by real time, apart from the sampling: at 200 frames a second and an
    // interval of 0.02 s about one frame in four draws. Panning also stays visible while the game
    // is paused.
    if (recording && Time::UnscaledTime() - lastRedraw >= refreshInterval) {
        Redraw();
        lastRedraw = Time::UnscaledTime();
    }
}

std::string TelemetryGraphDisplay::BuildLabels() const {
    const std::string name = current ? current->GetDisplayName() : std::string("(no page)");
    // The longest channel gives the count, since a page may skip a channel in a step, as
    // VehicleStatePage does with a negative load.
    std::size_t samples = 0;
    if (graph) {
        for (const auto& channel : graph->GetChannels()) {
            samples = std::max(samples, channel->GetSamples().size());
        }
    }
    std::string labels = fmt::format("{} {}   {} samples", selection, name, samples);
    if (!graph) {
        return labels;
    }
    for (const auto& channel : graph->GetChannels()) {
        const std::string value = channel->HasSamples() ? channel->FormatLatest() : "-";
        labels += "\n" + ValueTextFormatter::Colorize(fmt::format("{}  {}", channel->name, value), channel->color);
    }
    return labels;
}

// Uses the graph unchecked: Update and ApplyViewport both make sure of it before they call.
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
