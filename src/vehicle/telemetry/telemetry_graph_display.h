/// A developer's view of a vehicle's values while it drives, for tuning: one of six pages of channels (or a page of
/// the developer's own) is sampled every physics step while it records and plotted over the screen with a label of
/// each channel's latest value. Keypad keys start and stop it, pick the page, pan and zoom (with Control held) and
/// switch between a small and a large plot. It records only while its machine is the one under control, and only
/// in a build with the developer menu: without it the component switches itself off.
#pragma once

#include "engine_api/input/key_code.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"
#include "vehicle/telemetry/telemetry_graph_settings.h"

#include <array>
#include <memory>

namespace sitework {

class DataGraphView;
class GameObject;
class RawImage;
class TelemetryChannelSet;
class Text;
class Texture2D;
class VehicleController;

/// The pixels of one of the plot's two sizes.
struct TelemetryViewport {
    int width = 512;
    int height = 256;

    static void DescribeFields(FieldTable<TelemetryViewport>& fields);
};

class TelemetryGraphDisplay final : public Behaviour {
public:
    /// The built-in pages, in the order that the page keys step through.
    enum class Page : int { Drivetrain, Driving, Engine, WheelSpeeds, Suspension, WheelLoads, Custom };
    static constexpr int kBuiltInPages = 6;

    /// The vehicle whose values are plotted; the nearest one up the hierarchy when unset.
    Ref<VehicleController> vehicle;
    /// 0 to 5 a built-in page, 6 the developer's own.
    int selection = 0;
    /// Seconds of samples kept.
    float historySeconds = 60.0f;
    /// Seconds between two redraws while recording.
    float refreshInterval = 0.02f;
    bool recordOnStart = false;
    /// Shares of the shown window a second.
    float panSpeed = 0.5f;
    /// The zoom keys narrow the window by e^(zoomSpeed) a second.
    float zoomSpeed = 1.0f;
    bool useLargeViewport = false;
    TelemetryViewport smallViewport;
    TelemetryViewport largeViewport{1024, 384};
    TelemetryGraphSettings graphSettings;
    KeyCode recordKey = KeyCode::Keypad0;
    KeyCode leftKey = KeyCode::Keypad4;
    KeyCode rightKey = KeyCode::Keypad6;
    KeyCode upKey = KeyCode::Keypad8;
    KeyCode downKey = KeyCode::Keypad2;
    KeyCode viewportKey = KeyCode::KeypadPeriod;
    KeyCode resetKey = KeyCode::Keypad5;
    KeyCode nextKey = KeyCode::KeypadPlus;
    KeyCode previousKey = KeyCode::KeypadMinus;
    /// Shown while recording: the plot's picture and the labels.
    Ref<GameObject> panel;
    Ref<RawImage> graphImage;
    Ref<Text> labelText;

    TelemetryGraphDisplay();
    ~TelemetryGraphDisplay() override;

    /// Plots this page instead of the built-in ones: the selection goes to it.
    void SetCustomChannelSet(std::unique_ptr<TelemetryChannelSet> set);
    TelemetryChannelSet* GetCustomChannelSet() const { return custom.get(); }
    /// The page of the selection.
    TelemetryChannelSet& GetChannelSet() const;
    DataGraphView& GetGraph() const { return *graph; }

    void StartRecording();
    void StopRecording();
    void ToggleRecording() { recording ? StopRecording() : StartRecording(); }
    bool IsRecording() const { return recording; }
    /// Step the selection, wrapping round; the developer's own page is among them once it is given.
    void NextChannelSet();
    void PreviousChannelSet();
    /// Puts the shown window of the page back where the page starts it.
    void ResetChannelSet();
    void ToggleViewport();
    /// The page's number and name, and the channels' names and latest values, one line each, in their colours.
    std::string BuildLabels() const;

    static void DescribeFields(FieldTable<TelemetryGraphDisplay>& fields);

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsControlled() const;
    int PageCount() const { return custom ? kBuiltInPages + 1 : kBuiltInPages; }
    void ApplySelection();
    void ApplyViewport();
    void HandleViewKeys();
    void Redraw();

    std::unique_ptr<DataGraphView> graph;
    std::array<std::unique_ptr<TelemetryChannelSet>, kBuiltInPages> builtIn;
    std::unique_ptr<TelemetryChannelSet> custom;
    TelemetryChannelSet* current = nullptr;
    std::shared_ptr<Texture2D> picture;
    int appliedSelection = -1;
    /// The current page has its channels: a page whose set-up failed is never sampled.
    bool ready = false;
    bool recording = false;
    float lastRedraw = 0.0f;
};

} // namespace sitework
