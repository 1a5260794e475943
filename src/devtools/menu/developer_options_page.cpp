// The developer menu's page of switches over running systems: traffic, the time of day and the environment's clock, the
// world's detail streaming, the job sites' markers, reflections, the HUD's cruise-control button, the frame-rate
// readout, the quality presets and the render resolution.
#include "devtools/menu/developer_options_page.h"

#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_options.h"
#include "data/config/game_settings.h"
#include "devtools/benchmark/load_benchmark.h"
#include "devtools/traffic/waypoint_baker.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/slider.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "foundation/diagnostics/device_info_report.h"
#include "hud/interface/ui_manager.h"
#include "locations/job_sites/job_site_registry.h"
#include "traffic/manager/traffic_manager.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/animated_toggle.h"
#include "ui/popups/popup_manager.h"
#include "ui/widgets/scroll_list_view.h"
#include "world/environment/environment_controller.h"
#include "world/streaming/world_detail_streamer.h"

#include <fmt/format.h>

#include <functional>

namespace sitework {

namespace {

// Connects the page's buttons, toggles and slider to the running systems and reads the systems'
// state back into the controls. Initialize attaches one handler to each control, and these
// handlers look their system up at the moment of use, so a missing system makes the control do
// nothing. Populate goes the other way, from system to control, and has to choose for each toggle
// whether setting it may run its handler. The only state kept here is the lap course object, which
// lives at file scope and not in the page.
void OnClick(const Ref<AnimatedButton>& button, std::function<void()> action) {
    if (button) {
        button->GetClickEvent().Add(Action(std::move(action)));
    }
}

// The counterpart of OnClick for toggles: the action gets the toggle's new state. A toggle that is
// not set is passed over, so the callers need no check of their own.
void OnToggle(const Ref<AnimatedToggle>& toggle, std::function<void(bool)> action) {
    if (toggle) {
        toggle->GetValueChangedEvent().Add(Delegate<void(bool)>(std::move(action)));
    }
}

constexpr std::string_view kLapCoursePath = "devtools/vehicle/lap_course";
constexpr float kCruiseNoticeSeconds = 2.0f;
// The course placed by SetLapCourse, empty while there is none. It belongs to no page object, so
// the static methods can reach it and Populate can show its state on whichever page is open.
EngineStatic<Ref<GameObject>> lapCourse;

// Runs the action on the detail streamer, or not at all when there is none. The action is used
// only during the call, so callers may pass a temporary lambda.
void Streamer(const std::function<void(WorldDetailStreamer&)>& action) {
    if (const Ref<WorldDetailStreamer> streamer = WorldDetailStreamer::Instance()) {
        action(*streamer);
    }
}

} // namespace

// The controls are all registered with Add, and Initialize and Populate test each one before using
// it. A new control needs its entry here and its handler in Initialize, and also a line in
// Populate if it shows a state.
void DeveloperOptionsPage::DescribeFields(FieldTable<DeveloperOptionsPage>& fields) {
    fields.Inherit<DebugPage>();
    fields.Add("contentList", &DeveloperOptionsPage::contentList);
    fields.Add("headingText", &DeveloperOptionsPage::headingText);
    fields.Add("reloadButton", &DeveloperOptionsPage::reloadButton);
    fields.Add("trafficSuspendedToggle", &DeveloperOptionsPage::trafficSuspendedToggle);
    fields.Add("timeOfDaySlider", &DeveloperOptionsPage::timeOfDaySlider);
    fields.Add("environmentRunningToggle", &DeveloperOptionsPage::environmentRunningToggle);
    fields.Add("proxiesOnButton", &DeveloperOptionsPage::proxiesOnButton);
    fields.Add("proxiesOffButton", &DeveloperOptionsPage::proxiesOffButton);
    fields.Add("streamingOnButton", &DeveloperOptionsPage::streamingOnButton);
    fields.Add("streamingOffButton", &DeveloperOptionsPage::streamingOffButton);
    fields.Add("worldObjectsOnButton", &DeveloperOptionsPage::worldObjectsOnButton);
    fields.Add("worldObjectsOffButton", &DeveloperOptionsPage::worldObjectsOffButton);
    fields.Add("locationMarkersToggle", &DeveloperOptionsPage::locationMarkersToggle);
    fields.Add("reflectionsToggle", &DeveloperOptionsPage::reflectionsToggle);
    fields.Add("cruiseControlToggle", &DeveloperOptionsPage::cruiseControlToggle);
    fields.Add("frameRateToggle", &DeveloperOptionsPage::frameRateToggle);
    fields.Add("lapCourseToggle", &DeveloperOptionsPage::lapCourseToggle);
    fields.Add("qualityHighButton", &DeveloperOptionsPage::qualityHighButton);
    fields.Add("qualityMiddleButton", &DeveloperOptionsPage::qualityMiddleButton);
    fields.Add("qualityLowButton", &DeveloperOptionsPage::qualityLowButton);
    fields.Add("resolutionUpButton", &DeveloperOptionsPage::resolutionUpButton);
    fields.Add("resolutionDownButton", &DeveloperOptionsPage::resolutionDownButton);
    fields.Add("benchmarkButton", &DeveloperOptionsPage::benchmarkButton);
    fields.Add("bakeLanesButton", &DeveloperOptionsPage::bakeLanesButton);
}

// Only the reload and benchmark handlers capture the page; the others work on systems or static
// methods and do not touch it.
void DeveloperOptionsPage::Initialize() {
    if (contentList) {
        contentList->Initialize();
    }
    OnClick(reloadButton, [this] { StartCoroutine(ReloadPageRoutine()); });
    // The instance is fetched on each change instead of being captured, so the handler follows a
    // manager that is created, replaced or removed after the page was set up.
    OnToggle(trafficSuspendedToggle, [](bool on) {
        if (const Ref<TrafficManager> traffic = TrafficManager::Instance()) {
            traffic->SetSuspended(on);
        }
    });
    if (timeOfDaySlider) {
        timeOfDaySlider->onValueChanged.Add(Delegate<void(float)>([](float time) {
            if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
                environment->SetTimeOfDay(time);
            }
        }));
    }
    OnToggle(environmentRunningToggle, [](bool on) {
        if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
            environment->SetReady(on);
        }
    });
    OnClick(proxiesOnButton, [] { Streamer([](WorldDetailStreamer& s) { s.SetProxiesEnabled(true, false); }); });
    OnClick(proxiesOffButton, [] { Streamer([](WorldDetailStreamer& s) { s.SetProxiesEnabled(false, true); }); });
    // The streamer's flag means paused, so the button that switches streaming on passes false and
    // the one that switches it off passes true.
    OnClick(streamingOnButton, [] { Streamer([](WorldDetailStreamer& s) { s.SetPausedFlag(false); }); });
    OnClick(streamingOffButton, [] { Streamer([](WorldDetailStreamer& s) { s.SetPausedFlag(true); }); });
    OnClick(worldObjectsOnButton, [] { Streamer([](WorldDetailStreamer& s) { s.SetObjectsActive(true); }); });
    OnClick(worldObjectsOffButton, [] { Streamer([](WorldDetailStreamer& s) { s.SetObjectsActive(false); }); });
    // The registry flips its markers, whatever the toggle says.
    OnToggle(locationMarkersToggle, [](bool) { JobSiteRegistry::ToggleDebugMarkers(); });
    OnToggle(reflectionsToggle, [](bool on) { GameSettings::SetRealtimeReflections(on); });
    OnToggle(cruiseControlToggle, [](bool on) { SetCruiseControlButton(on); });
    OnToggle(frameRateToggle, [](bool on) { UIManager::SetDebugPanelVisible(on); });
    OnToggle(lapCourseToggle, [](bool on) { SetLapCourse(on); });
    // The presets are numbered upwards with quality: 0 is low, 1 middle and 2 high.
    OnClick(qualityHighButton, [] { ApplyQualityPreset(2); });
    OnClick(qualityMiddleButton, [] { ApplyQualityPreset(1); });
    OnClick(qualityLowButton, [] { ApplyQualityPreset(0); });
    OnClick(resolutionUpButton, [] {
        if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
            camera->GetResolutionScaler().StepUp();
        }
    });
    OnClick(benchmarkButton, [this] { RunBenchmark(); });
    OnClick(bakeLanesButton, [] { BakeLanes(); });
    OnClick(resolutionDownButton, [] {
        if (const Ref<GameCameraController> camera = GameCameraController::Instance()) {
            camera->GetResolutionScaler().StepDown();
        }
    });
}

// The option is stored in both directions, but only switching it on shows the notice.
void DeveloperOptionsPage::SetCruiseControlButton(bool on) {
    GameOptions::SetCruiseControlButton(on);
    if (on) {
        PopupManager::ShowToast("The cruise-control button can be pressed.", 0, true, kCruiseNoticeSeconds);
    }
}

// The bake has finished by the time the notice is built, since its counts come from the returned
// result. The notice names the file without its folder.
void DeveloperOptionsPage::BakeLanes() {
    const WaypointBaker::TownBake bake = WaypointBaker::BakeTownNetwork();
    PopupManager::ShowToast(fmt::format("{} lane nodes baked to {}, {} merged.", bake.baked,
                                        bake.file.filename().string(), bake.merged.duplicates));
}

void DeveloperOptionsPage::RunBenchmark() {
    // While a run is in progress a press does nothing, and the menu stays open too. The check
    // stands before the closing message so that the menu closes only when a run really follows.
    if (const Ref<LoadBenchmark> benchmark = LoadBenchmark::Instance(); benchmark && !benchmark->IsRunning()) {
        SendToOwner(kCloseToHud);
        benchmark->Run();
    }
}

// Copies the present state of the systems into the controls. Where a system has no instance its
// controls are left as they were. SetIsOn is used where the handler merely writes the same value
// back, SetIsOnWithoutNotify where running the handler would have an effect of its own.
void DeveloperOptionsPage::Populate() {
    if (headingText) {
        headingText->SetText("Running systems");
    }
    // Filling the controls runs their handlers with the values just read, which changes nothing.
    if (const Ref<TrafficManager> traffic = TrafficManager::Instance(); traffic && trafficSuspendedToggle) {
        trafficSuspendedToggle->SetIsOn(traffic->IsSuspended());
    }
    if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
        if (timeOfDaySlider) {
            timeOfDaySlider->SetValue(environment->GetTimeOfDay());
        }
        if (environmentRunningToggle) {
            environmentRunningToggle->SetIsOn(environment->IsReady());
        }
    }
    if (const Ref<JobSiteRegistry> registry = JobSiteRegistry::Instance(); registry && locationMarkersToggle) {
        // This must stay quiet because the handler flips the markers instead of setting them. With
        // the markers on, a notifying call that turns the toggle on would switch them off and
        // leave the toggle showing the opposite.
        locationMarkersToggle->SetIsOnWithoutNotify(registry->IsDebugMarkersOn());
    }
    if (reflectionsToggle) {
        reflectionsToggle->SetIsOn(GameSettings::GetRealtimeReflections());
    }
    if (cruiseControlToggle) {
        // Quietly: reading the option back is no reason for its notice.
        cruiseControlToggle->SetIsOnWithoutNotify(GameOptions::GetCruiseControlButton());
    }
    if (frameRateToggle) {
        // The state is read from the device report's overlay, while the handler writes through
        // UIManager. Both have to speak of the same readout for the toggle to show the truth.
        frameRateToggle->SetIsOn(DeviceInfoReport::OverlayVisible());
    }
    if (lapCourseToggle) {
        lapCourseToggle->SetIsOnWithoutNotify(HasLapCourse());
    }
}

bool DeveloperOptionsPage::HasLapCourse() {
    return static_cast<bool>(*lapCourse);
}

// Calling it twice with the same value changes nothing: a second on finds the course already there
// and places no other, and an off without a course has nothing to destroy.
void DeveloperOptionsPage::SetLapCourse(bool on) {
    if (on && !*lapCourse) {
        *lapCourse = Instantiate(Resources::LoadPrefab(kLapCoursePath));
    } else if (!on && *lapCourse) {
        // The reference is emptied right after the destroy, so HasLapCourse says no at once and
        // the next on places a fresh course.
        Destroy(lapCourse->Get());
        *lapCourse = {};
    }
}

// Hands the number on without a range check, so callers have to keep to 0, 1 and 2.
void DeveloperOptionsPage::ApplyQualityPreset(std::int32_t preset) {
    GameSettings::SetQualityPreset(preset);
}

// The co_await is what makes this function a coroutine. Nothing follows the wait, but without it
// the body would be a plain function that returns no Routine.
Routine DeveloperOptionsPage::ReloadPageRoutine() {
    Reload(true);
    co_await NextFrame();
}

SITEWORK_COMPONENT(DeveloperOptionsPage);

} // namespace sitework
