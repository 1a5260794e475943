/// The developer menu's page of switches over running systems: traffic, the time of day and the environment's clock,
/// the world's detail streaming, the job sites' markers, reflections, the HUD's cruise-control button, the frame-rate
/// readout, the quality presets and the render resolution. Every control calls one operation of its system; the page
/// keeps nothing of its own.
#pragma once

#include "devtools/menu/debug_page.h"

namespace sitework {

class AnimatedButton;
class AnimatedToggle;
class ScrollListView;
class Slider;
class Text;

class DeveloperOptionsPage final : public DebugPage {
public:
    Ref<ScrollListView> contentList;
    Ref<Text> headingText;
    Ref<AnimatedButton> reloadButton;
    Ref<AnimatedToggle> trafficSuspendedToggle;
    Ref<Slider> timeOfDaySlider;
    Ref<AnimatedToggle> environmentRunningToggle;
    Ref<AnimatedButton> proxiesOnButton;
    Ref<AnimatedButton> proxiesOffButton;
    Ref<AnimatedButton> streamingOnButton;
    Ref<AnimatedButton> streamingOffButton;
    Ref<AnimatedButton> worldObjectsOnButton;
    Ref<AnimatedButton> worldObjectsOffButton;
    Ref<AnimatedToggle> locationMarkersToggle;
    Ref<AnimatedToggle> reflectionsToggle;
    /// The option of the HUD's cruise-control button: off, the button may not be pressed.
    Ref<AnimatedToggle> cruiseControlToggle;
    Ref<AnimatedToggle> frameRateToggle;
    /// Puts the lap timer's course through the town down, or takes it away.
    Ref<AnimatedToggle> lapCourseToggle;
    /// The quality presets high, middle and low.
    Ref<AnimatedButton> qualityHighButton;
    Ref<AnimatedButton> qualityMiddleButton;
    Ref<AnimatedButton> qualityLowButton;
    Ref<AnimatedButton> resolutionUpButton;
    Ref<AnimatedButton> resolutionDownButton;
    /// Runs the load benchmark, whose figures go to the log and its report.
    Ref<AnimatedButton> benchmarkButton;
    /// Lays the town's lanes out as lane nodes, merges those placed twice and saves the baked records.
    Ref<AnimatedButton> bakeLanesButton;

    static void DescribeFields(FieldTable<DeveloperOptionsPage>& fields);

    static void ApplyQualityPreset(std::int32_t preset);
    /// Sets the option; switched on, a notice says so.
    static void SetCruiseControlButton(bool on);
    /// Closes the menu, so that the run measures the game, and starts the load benchmark.
    void RunBenchmark();
    /// The waypoint baker over the town's lanes; a notice says what it did.
    static void BakeLanes();
    /// The lap course (content/devtools/vehicle/lap_course) in the scene, or not.
    static void SetLapCourse(bool on);
    static bool HasLapCourse();

protected:
    void Initialize() override;
    void Populate() override;

private:
    Routine ReloadPageRoutine();
};

} // namespace sitework
