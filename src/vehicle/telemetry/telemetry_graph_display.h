/// A developer's view of a vehicle's values while it drives, for tuning: a key starts and stops recording, and while
/// it records the current set of channels is sampled every physics step and plotted over the screen with a label of
/// each channel's latest value. It records only while its machine is the one under control.
#pragma once

#include "engine_api/input/key_code.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"
#include "vehicle/telemetry/telemetry_graph_settings.h"

#include <memory>

namespace sitework {

class DataGraphView;
class GameObject;
class RawImage;
class TelemetryChannelSet;
class Text;
class Texture2D;
class VehicleController;

class TelemetryGraphDisplay final : public Behaviour {
public:
    /// The vehicle whose values are plotted; the nearest one up the hierarchy when unset.
    Ref<VehicleController> vehicle;
    /// Seconds of samples kept.
    float historySeconds = 60.0f;
    /// Seconds between two redraws while recording.
    float refreshInterval = 0.02f;
    bool recordOnStart = false;
    /// Pixels of the plot.
    int graphWidth = 512;
    int graphHeight = 256;
    TelemetryGraphSettings graphSettings;
    KeyCode recordKey = KeyCode::Keypad0;
    /// Shown while recording: the plot's picture and the labels.
    Ref<GameObject> panel;
    Ref<RawImage> graphImage;
    Ref<Text> labelText;

    TelemetryGraphDisplay();
    ~TelemetryGraphDisplay() override;

    /// Plots this set instead of the wheel loads.
    void SetCustomChannelSet(std::unique_ptr<TelemetryChannelSet> set);
    TelemetryChannelSet& GetChannelSet() const { return *current; }
    DataGraphView& GetGraph() const { return *graph; }

    void StartRecording();
    void StopRecording();
    void ToggleRecording() { recording ? StopRecording() : StartRecording(); }
    bool IsRecording() const { return recording; }
    /// The channels' names and latest values, one line each, in their colours.
    std::string BuildLabels() const;

    static void DescribeFields(FieldTable<TelemetryGraphDisplay>& fields);

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsControlled() const;
    void ApplyChannelSet();
    void Redraw();

    std::unique_ptr<DataGraphView> graph;
    std::unique_ptr<TelemetryChannelSet> current;
    std::shared_ptr<Texture2D> picture;
    bool recording = false;
    bool applied = false;
    float lastRedraw = 0.0f;
};

} // namespace sitework
