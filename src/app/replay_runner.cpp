// Plays a replay: before each frame it queues what the player does in it, as the devices would.
#include "app/replay_runner.h"

#include "engine/core/engine.h"
#include "engine/input/widget_locator.h"
#include "engine_api/system/screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sitework::app {

namespace {

// The cast drops a part of a frame, so the default wait is never longer than its seconds, while
// times written in a replay are rounded up.
int DefaultWaitFrames() {
    return static_cast<int>(ReplayScript::kDefaultWaitSeconds / engine::Engine::kFixedFrameSeconds);
}

/// A point of the screen given as shares of its width and height, in pixels.
Vector2 ScreenPoint(const Vector2& share) {
    // Both shares count from the left and the bottom: on a screen of 1280 by 720, the share 0.5
    // 0.25 is the pixel 640 180. The size is read at each call, so a resized window moves the
    // point with it.
    return Vector2(share.x * static_cast<float>(Screen::Width()), share.y * static_cast<float>(Screen::Height()));
}

// Turns a step's frame count back into seconds for the failure messages. Times were rounded up to
// whole frames when they were read, so the figure may be a little more than the replay says.
double Seconds(int frames) {
    return frames * engine::Engine::kFixedFrameSeconds;
}

/// How far a point of the ground lies from a point to reach, or, seen from another, from the line that runs from that
/// one through it and on; behind the one that it is seen from, the distance to that one.
float DistanceToMark(const Vector2& point, const Vector2& target, const std::optional<Vector2>& from) {
    // With nowhere to look from, the plain distance counts.
    if (!from) {
        return (target - point).Magnitude();
    }
    const Vector2 way = target - *from;
    const Vector2 offset = point - *from;
    // The share of the way from `from` to the target at which the point lies abreast. With `from`
    // at 0 0, the target at 0 10 and the point at 3 20, it is 200 / 100 = 2, and what is left of
    // the offset is 3 0: 3 m off the line, though the point is well past the target. A point at 0
    // -4 gives -0.4 and counts as 4 m away. The two ends must differ, or this divides by zero; the
    // parser refuses such a pair.
    const float along = Vector2::Dot(offset, way) / way.SqrMagnitude();
    return along <= 0 ? offset.Magnitude() : (offset - way * along).Magnitude();
}

} // namespace

// The script is taken over, but the services are kept by reference, so they have to outlive the
// runner.
ReplayRunner::ReplayRunner(ReplayScript replayScript, const AppServices& appServices)
    : script(std::move(replayScript)), services(appServices) {}

// Runs the current step once a frame. A step that is done hands over to the next within the same
// frame, so several steps can queue input for one frame; a busy one ends the turn. Each step
// therefore sees `stepFrames` at 0 in its first call, and one higher in each call after it.
ReplayRunner::Status ReplayRunner::BeforeFrame() {
    while (step < script.Steps().size()) {
        const Progress progress =
            std::visit([this](const auto& action) { return Run(action); }, script.Steps()[step].action);
        if (progress == Progress::Finished) {
            break;
        }
        if (progress == Progress::Busy) {
            ++stepFrames;
            return Status::Playing;
        }
        // All that belongs to one step is reset here. The driving keys are not: a drive may leave
        // them down for the drive that follows it.
        ++step;
        stepFrames = 0;
        pressedAt.reset();
    }
    // After `quit` this skips the steps that are left, so that further calls report Finished again
    // and run nothing.
    step = script.Steps().size();
    return Status::Finished;
}

// Works in two stages: until `pressedAt` is set it looks for the place, and from then on it counts
// the frames held. The place is fixed when the press goes down, so a widget that moves later is
// not followed.
ReplayRunner::Progress ReplayRunner::Run(const PressWidget& press) {
    if (!pressedAt) {
        // A share of the screen is known at once, so a touch goes down in its first frame; a point
        // of the world or a widget may have to be waited for.
        const std::optional<Vector2> target = press.screenShare  ? ScreenPoint(*press.screenShare)
                                              : press.worldPoint ? FindWorldPoint(*press.worldPoint)
                                                                 : FindWidget(press);
        if (!target) {
            // Not there yet, or a press that may not come and did not; one made only if it can be goes on at once.
            return stepFrames < DefaultWaitFrames() && !script.Steps()[step].atOnce ? Progress::Busy : Progress::Done;
        }
        pressedAt = *target;
        pressedFrame = stepFrames;
        // The pointer moves before the button goes down, so that the press lands on the target and
        // not where the pointer was.
        services.queueInput(engine::MouseMoveEvent{*pressedAt});
        services.queueInput(engine::KeyEvent{KeyCode::Mouse0, true});
        return Progress::Busy;
    }
    // Counted from the frame of the press, not from the start of the step, so time spent waiting
    // for the target does not shorten the hold.
    const int held = stepFrames - pressedFrame;
    // A touch that slides on lets go a frame after it got there, so that what lies there sees the finger first.
    const int releaseFrame = press.releaseShare ? press.frames + 1 : press.frames;
    // The step ends the frame after the release. With 3 frames to hold, the button goes down at 0
    // and up at 3, and the next step starts at 4.
    if (held > releaseFrame) {
        return Progress::Done;
    }
    // Slides evenly from the place pressed: an offset of 30 pixels over 15 frames moves 2 pixels a
    // frame. The whole offset is reached in the frame of the release, where the move is queued
    // ahead of the button.
    if (press.offset != Vector2()) {
        const float share = static_cast<float>(held) / static_cast<float>(press.frames);
        services.queueInput(engine::MouseMoveEvent{*pressedAt + press.offset * share});
    }
    if (press.releaseShare && held == press.frames) {
        services.queueInput(engine::MouseMoveEvent{ScreenPoint(*press.releaseShare)});
    }
    if (held == releaseFrame) {
        services.queueInput(engine::KeyEvent{KeyCode::Mouse0, false});
    }
    return Progress::Busy;
}

// Gives the widget's centre once it can be pressed. A widget that is there but not reachable is
// waited for like a missing one; only the failure tells the two apart. Past the time, an optional
// step gets nothing back, which its press takes as done.
std::optional<Vector2> ReplayRunner::FindWidget(const PressWidget& press) const {
    const std::optional<engine::WidgetPlace> place = Locator().FindWidget(press.path);
    if (place && place->reachable) {
        return place->center;
    }
    if (stepFrames < DefaultWaitFrames() || script.Steps()[step].optional) {
        return std::nullopt;
    }
    Fail(place
             ? fmt::format("the widget '{}' cannot be pressed: something covers it, or it is switched off", press.path)
             : fmt::format("waited {} s for the widget '{}' to press, and it did not come",
                           ReplayScript::kDefaultWaitSeconds, press.path));
}

// Without a service that shows world points, the point counts as never on the screen, and the step
// waits and fails as for one out of view.
std::optional<Vector2> ReplayRunner::FindWorldPoint(const Vector3& point) const {
    if (std::optional<Vector2> shown = services.worldToScreen ? services.worldToScreen(point) : std::nullopt) {
        return shown;
    }
    if (stepFrames < DefaultWaitFrames() || script.Steps()[step].optional) {
        return std::nullopt;
    }
    Fail(fmt::format("waited {} s for the point {:g} {:g} {:g} of the world to be on the screen, and it did not come",
                     ReplayScript::kDefaultWaitSeconds, point.x, point.y, point.z));
}

// The first frame passes by all the conditions below and presses the key, so even a condition that
// is already met gives at least one frame of holding. A key let go by a condition ends the step in
// that same frame, while a plain hold ends it one frame after the release.
ReplayRunner::Progress ReplayRunner::Run(const HoldKey& hold) {
    // A hold that waits for something lets its key go once it is there or the time is up; the time up first fails
    // with what was seen.
    const auto letGoOnceMet = [this, &hold](bool met, const auto& describeFailure) {
        if (!met && stepFrames < hold.frames) {
            return Progress::Busy;
        }
        // The key goes up before a failure is thrown, so it is not left down. The description is a
        // callable because it is needed only on failure.
        services.queueInput(engine::KeyEvent{hold.key, false});
        if (!met) {
            Fail(describeFailure());
        }
        return Progress::Done;
    };
    if (!hold.untilText.empty() && stepFrames > 0) {
        return letGoOnceMet(Locator().FindText(hold.untilText).has_value(), [&] {
            return fmt::format("held the key {:g} s for the text '{}', and it did not come", Seconds(hold.frames),
                               hold.untilText);
        });
    }
    if (hold.untilKmh && stepFrames > 0) {
        const std::optional<DrivenMachine> machine = services.drivenMachine ? services.drivenMachine() : std::nullopt;
        // The pace counts without its sign: a machine that reverses at 4 km/h has met a limit of
        // 5. With no machine the condition is not met, and the hold runs on to its time.
        return letGoOnceMet(machine && std::abs(machine->kmh) <= *hold.untilKmh, [&] {
            return machine ? fmt::format("held the key {:g} s to go {:g} km/h, and the machine still goes {:.1f}",
                                         Seconds(hold.frames), *hold.untilKmh, machine->kmh)
                           : fmt::format("held the key {:g} s to go {:g} km/h, and the player drives no machine",
                                         Seconds(hold.frames), *hold.untilKmh);
        });
    }
    if (hold.untilTeethDepth && stepFrames > 0) {
        const std::optional<float> depth = services.heldTeethDepth ? services.heldTeethDepth() : std::nullopt;
        // The depth is negative while the teeth are above the ground, so it can be compared
        // directly; the message turns the sign into words. No depth at all means no tool, or no
        // tooth over a ground tile.
        return letGoOnceMet(depth && *depth >= *hold.untilTeethDepth, [&] {
            return depth ? fmt::format("held the key {:g} s for the teeth to go {:g} m in, and they are {:.2f} m {}",
                                       Seconds(hold.frames), *hold.untilTeethDepth, std::abs(*depth),
                                       *depth < 0 ? "above the ground" : "in")
                         : fmt::format("held the key {:g} s for the teeth to go {:g} m in, and the machine in the "
                                       "player's hands has no digging tool over the ground",
                                       Seconds(hold.frames), *hold.untilTeethDepth);
        });
    }
    if (hold.untilAt && stepFrames > 0) {
        const bool byHook = hold.untilMark == HoldKey::Mark::Hook;
        std::optional<Vector3> mark;
        if (byHook) {
            mark = services.heldHook ? services.heldHook() : std::nullopt;
        } else if (const std::optional<DrivenMachine> machine =
                       services.drivenMachine ? services.drivenMachine() : std::nullopt) {
            mark = machine->position;
        }
        // Only x and z count, so the height of a hook above its point makes no difference. With no
        // mark the distance is infinite, which no finite radius can meet.
        const float distance = mark ? DistanceToMark(Vector2(mark->x, mark->z), *hold.untilAt, hold.untilFrom)
                                    : std::numeric_limits<float>::infinity();
        return letGoOnceMet(distance <= hold.untilRadius, [&] {
            const std::string_view what = byHook ? "the hook" : "the machine";
            const std::string seen = hold.untilFrom
                                         ? fmt::format(" seen from {:g} {:g}", hold.untilFrom->x, hold.untilFrom->y)
                                         : std::string();
            return mark ? fmt::format("held the key {:g} s to reach {:g} {:g}{}, and {} is still {:.2f} m {}",
                                      Seconds(hold.frames), hold.untilAt->x, hold.untilAt->y, seen, what, distance,
                                      hold.untilFrom ? "off the line" : "away")
                        : fmt::format("held the key {:g} s to reach {:g} {:g}, and {}", Seconds(hold.frames),
                                      hold.untilAt->x, hold.untilAt->y,
                                      byHook ? "the machine in the player's hands has no hook"
                                             : "the player drives no machine");
        });
    }
    if (stepFrames > hold.frames) {
        return Progress::Done;
    }
    // A hold is at least one frame long, so the press and the release fall in different frames.
    if (stepFrames == 0 || stepFrames == hold.frames) {
        services.queueInput(engine::KeyEvent{hold.key, stepFrames == 0});
    }
    return Progress::Busy;
}

// Sets the axis once and puts it back to 0 after `frames` frames; no event is queued in between.
// The step ends the frame after, so the 0 has a frame to itself before the next step.
ReplayRunner::Progress ReplayRunner::Run(const HoldAxis& hold) {
    if (stepFrames > hold.frames) {
        return Progress::Done;
    }
    if (stepFrames == 0 || stepFrames == hold.frames) {
        services.queueInput(engine::NamedAxisEvent{hold.name, stepFrames == 0 ? hold.value : 0.0f});
    }
    return Progress::Busy;
}

ReplayRunner::Progress ReplayRunner::Run(const TurnWheel& wheel) {
    if (stepFrames > 0) {
        return Progress::Done;
    }
    // The pointer goes first, so that the notches turn over the place named.
    services.queueInput(engine::MouseMoveEvent{ScreenPoint(wheel.screenShare)});
    services.queueInput(engine::WheelEvent{{0.0f, wheel.notches}});
    return Progress::Busy;
}

ReplayRunner::Progress ReplayRunner::Run(const PinchFingers& pinch) {
    // Two fingers a tenth of the screen's height either side of the point, along the width.
    const Vector2 centre = ScreenPoint(pinch.screenShare);
    // A share of 1 in height gives the screen's height in pixels, so the distance is the same
    // share on screens of other sizes.
    const float start = 0.1f * ScreenPoint({0.0f, 1.0f}).y;
    // Held at 1 for the frame after the last move, so that the fingers lift exactly where they
    // came to rest.
    const float share = std::min(1.0f, static_cast<float>(stepFrames) / static_cast<float>(pinch.frames));
    // With a screen 1000 pixels high, a scale of 2 and 10 frames, each finger starts 100 pixels
    // from the centre, is 150 away at frame 5 and 200 at frame 10. A scale below 1 brings them
    // together.
    const float half = start * (1.0f + (pinch.scale - 1.0f) * share);
    const auto fingers = [&](TouchPhase phase) {
        services.queueInput(engine::TouchEvent{0, phase, centre - Vector2(half, 0.0f)});
        services.queueInput(engine::TouchEvent{1, phase, centre + Vector2(half, 0.0f)});
    };
    if (stepFrames == 0) {
        fingers(TouchPhase::Began);
    } else if (stepFrames <= pinch.frames) {
        fingers(TouchPhase::Moved);
    } else {
        fingers(TouchPhase::Ended);
        // Unlike a press, the step is done in the frame in which the fingers lift, so the next
        // step's input joins that frame.
        return Progress::Done;
    }
    return Progress::Busy;
}

ReplayRunner::Progress ReplayRunner::Run(const TypeText& type) {
    if (stepFrames > 0) {
        return Progress::Done;
    }
    // The whole text goes in as one event, in one frame.
    services.queueInput(engine::TextEvent{type.text});
    return Progress::Busy;
}

// A condition whose service is missing does not hold. That goes for a clear road too, so a wait
// for one cannot pass merely because nobody can tell about the traffic.
bool ReplayRunner::Holds(const WaitFor& wait) const {
    switch (wait.kind) {
    // Here it is enough that the widget is found; a press also needs it reachable.
    case WaitFor::Kind::Widget: return Locator().FindWidget(wait.what).has_value();
    case WaitFor::Kind::Text: return Locator().FindText(wait.what).has_value();
    // A light that shows no lamp gives an empty optional, which equals none of the names.
    case WaitFor::Kind::Light: return services.trafficLightShown && services.trafficLightShown(wait.point) == wait.what;
    case WaitFor::Kind::Clear: return services.trafficNear && !services.trafficNear(wait.point, wait.radius);
    case WaitFor::Kind::Car: return services.trafficNear && services.trafficNear(wait.point, wait.radius);
    // For rain, `radius` carries how hard it has to fall.
    case WaitFor::Kind::Rain: return services.rainFalling && services.rainFalling() >= wait.radius;
    case WaitFor::Kind::GiveWay: return services.trafficGivingWay && services.trafficGivingWay(wait.point, wait.radius);
    }
    return false;
}

// The condition is tested before the time, so one that holds already costs no frame, and one that
// comes true in the very last frame still counts.
ReplayRunner::Progress ReplayRunner::Run(const WaitFor& wait) {
    if (Holds(wait)) {
        return Progress::Done;
    }
    if (stepFrames < wait.frames) {
        return Progress::Busy;
    }
    // An optional wait that runs out is given up quietly, and the replay goes on.
    if (script.Steps()[step].optional) {
        return Progress::Done;
    }
    // `Fail` throws, so no case runs into the next.
    switch (wait.kind) {
    case WaitFor::Kind::Widget:
    case WaitFor::Kind::Text:
        Fail(fmt::format("waited {:g} s for {} '{}', and it did not come", Seconds(wait.frames),
                         wait.kind == WaitFor::Kind::Widget ? "the widget" : "the text", wait.what));
    case WaitFor::Kind::Light:
        Fail(fmt::format("waited {:g} s for the traffic light nearest {:g} {:g} {:g} to show {}, and it did not",
                         Seconds(wait.frames), wait.point.x, wait.point.y, wait.point.z, wait.what));
    case WaitFor::Kind::Clear:
        Fail(fmt::format("waited {:g} s for the road within {:g} m of {:g} {:g} {:g} to be clear of cars, and it was "
                         "not",
                         Seconds(wait.frames), wait.radius, wait.point.x, wait.point.y, wait.point.z));
    case WaitFor::Kind::Car:
        Fail(fmt::format("waited {:g} s for a car to come within {:g} m of {:g} {:g} {:g}, and none came",
                         Seconds(wait.frames), wait.radius, wait.point.x, wait.point.y, wait.point.z));
    case WaitFor::Kind::Rain:
        Fail(fmt::format("waited {:g} s for rain of at least {:g}, and it fell at {:g}", Seconds(wait.frames),
                         wait.radius, services.rainFalling ? services.rainFalling() : 0.0f));
    case WaitFor::Kind::GiveWay:
        Fail(fmt::format("waited {:g} s for a car within {:g} m of {:g} {:g} {:g} to stand and give way, and none did",
                         Seconds(wait.frames), wait.radius, wait.point.x, wait.point.y, wait.point.z));
    }
    Fail("waited for nothing that a replay knows");
}

// Steers with the keys W, S, A and D, as a player would, and works out anew in each frame which of
// them should be down. Arriving, seeing the text and running out of time each end the drive.
ReplayRunner::Progress ReplayRunner::Run(const DriveTo& drive) {
    // Within this angle the point lies ahead, and the wheel is left straight.
    constexpr float kAheadDegrees = 3.0f;
    // A driver slows down for a sharp turn, and brakes only when well over the speed.
    constexpr float kSharpTurnDegrees = 35.0f;
    constexpr float kTurningKmh = 15.0f;
    // Between the wanted speed and this much above it neither W nor S is down, and the machine
    // rolls. At 40 km/h wanted, W is held below 40 and S above 48.
    constexpr float kBrakeAboveKmh = 8.0f;
    constexpr float kSteerAheadFrames = 15.0f;
    const std::optional<DrivenMachine> machine = services.drivenMachine ? services.drivenMachine() : std::nullopt;
    // Without a machine the offsets are 0, and so is the distance; that is why arriving below asks
    // for the machine as well.
    const float toX = machine ? drive.x - machine->position.x : 0.0f;
    const float toZ = machine ? drive.z - machine->position.z : 0.0f;
    const float distance = std::hypot(toX, toZ);
    // The text is looked for from the second frame on, and comes before arriving: once it shows,
    // the keys go up even if another drive follows.
    if (!drive.untilText.empty() && stepFrames > 0 && Locator().FindText(drive.untilText).has_value()) {
        ReleaseDrivingKeys();
        return Progress::Done;
    }
    if (machine && distance <= DriveTo::kRadius) {
        // A drive that goes on to the next point keeps its keys: let go and pressed again in one frame, a key may
        // read as let go.
        const std::size_t next = step + 1;
        if (next >= script.Steps().size() || !std::holds_alternative<DriveTo>(script.Steps()[next].action)) {
            ReleaseDrivingKeys();
        }
        return Progress::Done;
    }
    // Time spent waiting for a machine counts toward the same limit, and the message tells which
    // of the two was missing.
    if (stepFrames >= drive.frames) {
        ReleaseDrivingKeys();
        Fail(machine ? fmt::format("drove {:g} s toward {:g} {:g}, and it is still {:.0f} m away",
                                   Seconds(drive.frames), drive.x, drive.z, distance)
                     : fmt::format("waited {:g} s for a machine to drive, and the player drives none",
                                   Seconds(drive.frames)));
    }
    if (!machine) {
        return Progress::Busy;
    }
    // Seen from above, with x to the east and z to the north: how far the point lies to the right of the heading.
    const float heading = std::atan2(machine->forward.x, machine->forward.z);
    float offDegrees = (std::atan2(toX, toZ) - heading) * 180.0f / std::numbers::pi_v<float>;
    // Brings the angle into -180 to 180, so the machine turns the short way: 340 degrees to the
    // right becomes 20 to the left.
    offDegrees = std::remainder(offDegrees, 360.0f);
    // The keys ease the wheel in and out, so a driver steers ahead of the turn: by where the point is going to lie
    // as the machine goes on turning as it does, not only by where it lies now.
    const float turning = stepFrames == 0 ? 0.0f : std::remainder(offDegrees - lastOffDegrees, 360.0f);
    lastOffDegrees = offDegrees;
    // Say the point lies 20 degrees to the right and lay 22 to the right a frame ago: turning is
    // -2, and steer is 20 - 30 = -10. A is pressed to straighten up, although the point is still
    // to the right.
    const float steer = offDegrees + turning * kSteerAheadFrames;
    HoldDrivingKey(KeyCode::D, steer > kAheadDegrees);
    HoldDrivingKey(KeyCode::A, steer < -kAheadDegrees);
    // The turn is judged by where the point lies now, not by the look ahead. A drive slower than
    // the turning speed keeps its own pace.
    const float wanted = std::abs(offDegrees) > kSharpTurnDegrees ? std::min(drive.kmh, kTurningKmh) : drive.kmh;
    HoldDrivingKey(KeyCode::W, machine->kmh < wanted);
    HoldDrivingKey(KeyCode::S, machine->kmh > wanted + kBrakeAboveKmh);
    return Progress::Busy;
}

// The key has to be one of `drivingKeys`, because its place there is the index of its state.
// Repeated calls with the same state queue nothing, so a drive can call this in every frame.
void ReplayRunner::HoldDrivingKey(KeyCode key, bool down) {
    const auto index = static_cast<std::size_t>(std::ranges::find(drivingKeys, key) - drivingKeys.begin());
    if (drivingKeysDown[index] != down) {
        drivingKeysDown[index] = down;
        services.queueInput(engine::KeyEvent{key, down});
    }
}

// Queues a release only for the keys that are down.
void ReplayRunner::ReleaseDrivingKeys() {
    for (const KeyCode key : drivingKeys) {
        HoldDrivingKey(key, false);
    }
}

// Two frames of waiting are busy at 0 and 1; at 2 the next step starts, in that same frame.
ReplayRunner::Progress ReplayRunner::Run(const WaitFrames& wait) {
    return stepFrames < wait.frames ? Progress::Busy : Progress::Done;
}

// Takes no frame of its own. An error in saving becomes a replay error, which carries the line of
// the step.
ReplayRunner::Progress ReplayRunner::Run(const TakeScreenshot& screenshot) {
    try {
        services.SaveScreenshot(screenshot.file);
    } catch (const std::exception& error) {
        Fail(fmt::format("cannot save the screenshot: {}", error.what()));
    }
    return Progress::Done;
}

// Asked for anew at each use and not kept. With no locator the step fails at once, even an
// optional one, without waiting for its time.
const engine::WidgetLocator& ReplayRunner::Locator() const {
    const engine::WidgetLocator* locator = services.widgetLocator ? services.widgetLocator() : nullptr;
    if (!locator) {
        Fail("nothing on the screen can be found by name yet");
    }
    return *locator;
}

// Names the line of the current step, so it may be called only while a step runs and `step` is in
// range.
void ReplayRunner::Fail(std::string_view problem) const {
    throw ReplayError(script.FileName(), script.Steps()[step].line, problem);
}

} // namespace sitework::app
