/// A replay: what a player does and waits to see, one step to a line. docs/replays.md describes the language.
#pragma once

#include "engine_api/input/key_code.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sitework::app {

/// Presses a widget at its centre with the left mouse button, holds it and lets go, moving by `offset` pixels
/// (right and up) on the way. A tap holds for one frame and moves not at all. With `worldPoint` it presses the
/// screen where the game's camera shows that point of the world (metres), over whatever is there.
struct PressWidget {
    std::string path;
    int frames = 1;
    Vector2 offset;
    std::optional<Vector3> worldPoint;
    /// Instead of a widget, a point of the screen as shares of its width from the left and of its height from the
    /// bottom: a finger on the world, where no widget is.
    std::optional<Vector2> screenShare;
    /// Where a touch slides to before it lets go, in the same shares, as onto a button of a menu that the hold
    /// opened.
    std::optional<Vector2> releaseShare;
};

struct HoldKey {
    KeyCode key = KeyCode::None;
    int frames = 1;
    /// When set, the key goes up as soon as a label on the screen contains these words, as a player lets go once the
    /// game shows what they held it for; the time is then the most it may take.
    std::string untilText;
    /// What has to come near `untilAt`: the machine in the player's hands, or the hook that it carries.
    enum class Mark { Machine, Hook };
    /// When set, the key goes up as soon as the machine in the player's hands (or its hook, seen from above) is within
    /// `untilRadius` metres of this point of the ground (its x and z), as a driver lets go on reaching a mark and an
    /// operator on swinging the hook over one; the time is then the most it may take.
    std::optional<Vector2> untilAt;
    Mark untilMark = Mark::Machine;
    float untilRadius = 0;
    /// When set, what counts is the way to `untilAt` as seen from this point: the key goes up as soon as the mark is
    /// within `untilRadius` metres of the line from here through `untilAt` and on, however far along it lies, as an
    /// operator slews until the hook is in line with a spot, seen from the slewing ring, and runs the boom out after.
    std::optional<Vector2> untilFrom;
    /// When set, the key goes up as soon as the machine in the player's hands goes no faster than this, forwards or
    /// back, in km/h, as a driver brakes until it stands rather than for a time after which it would back away.
    std::optional<float> untilKmh;
    /// When set, the key goes up as soon as the teeth of the digging tool of the machine in the player's hands reach
    /// this many metres under the ground, as an operator stops the boom once the teeth are in as far as a cut needs.
    std::optional<float> untilTeethDepth;
};

/// Holds a named axis at a value, then lets it go back to 0.
struct HoldAxis {
    std::string name;
    float value = 0;
    int frames = 1;
};

/// Turns the mouse wheel over a point of the screen (shares, as for a touch): notches away from the player are
/// positive.
struct TurnWheel {
    float notches = 1;
    Vector2 screenShare{0.5f, 0.5f};
};

/// Two fingers about a point of the screen (shares) move apart or together over the frames, until the distance
/// between them is `scale` times what it was, and let go.
struct PinchFingers {
    float scale = 1;
    int frames = 1;
    Vector2 screenShare{0.5f, 0.5f};
};

struct TypeText {
    std::string text;
};

/// Until the widget is there, or a label that contains the text, for at most `frames` frames. On the road, as a
/// driver looks out: until the traffic light nearest `point` shows the lamp named by `what` (`green`, `yellow` or
/// `red`), until no traffic car is within `radius` metres of `point`, until one is, or until one there stands to give
/// way. Under the sky: until the rain falls at least as hard as `radius` (0 dry to 1 a downpour).
struct WaitFor {
    enum class Kind { Widget, Text, Light, Clear, Car, GiveWay, Rain };
    Kind kind = Kind::Widget;
    std::string what;
    int frames = 0;
    Vector3 point;
    float radius = 0;
};

/// Drives the machine in control toward a point of the ground (its x and z), as a player at the wheel would with
/// the keys: W held while it goes slower than `kmh`, S while it goes much faster, and A or D while the point lies
/// off to that side, until it is within `radius` metres of the point; then every key is let go. It may take at most
/// `frames` frames. With `untilText`, the keys are let go as soon as a label shows the text, as a driver stops
/// for what the game tells on the way.
struct DriveTo {
    float x = 0;
    float z = 0;
    float kmh = 0;
    int frames = 0;
    std::string untilText;
    static constexpr float kRadius = 6.0f;
};

struct WaitFrames {
    int frames = 1;
};

struct TakeScreenshot {
    std::filesystem::path file;
};

struct Quit {};

using ReplayAction = std::variant<PressWidget, HoldKey, HoldAxis, TurnWheel, PinchFingers, TypeText, WaitFor, DriveTo,
                                  WaitFrames, TakeScreenshot, Quit>;

struct ReplayStep {
    ReplayAction action;
    int line = 0;
    /// A step written after `try`: when what it waits for does not come, the run goes on instead of failing.
    bool optional = false;
    /// A press written after `if`: made only when its widget can be pressed at once; otherwise the run goes on in the
    /// same frame. It answers what may or may not be on the screen, such as a question that the game asks by itself.
    bool atOnce = false;
};

/// What is wrong with a replay, and where: "menu.replay:4: ...".
class ReplayError : public std::runtime_error {
public:
    ReplayError(std::string_view file, int line, std::string_view problem);
};

class ReplayScript {
public:
    /// How long a wait lasts when its line does not say.
    static constexpr double kDefaultWaitSeconds = 10.0;
    /// How long a drive may take when its line does not say.
    static constexpr double kDefaultDriveSeconds = 60.0;

    /// Throws `ReplayError` for the first line that cannot be read.
    static ReplayScript Parse(std::string_view text, std::string fileName);
    static ReplayScript Load(const std::filesystem::path& file);

    const std::string& FileName() const { return fileName; }
    const std::vector<ReplayStep>& Steps() const { return steps; }

private:
    std::string fileName;
    std::vector<ReplayStep> steps;
};

} // namespace sitework::app
