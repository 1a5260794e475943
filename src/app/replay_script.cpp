// A replay: what a player does and waits to see, one step to a line.
#include "app/replay_script.h"

#include "engine/core/engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sitework::app {

namespace {

// Used by a drag and a pinch that name no time.
constexpr double kDefaultDragSeconds = 0.5;
// The same words that the traffic light service gives back, since the runner compares them as
// text. Red with yellow is reported as red and has no word of its own.
constexpr std::array<std::string_view, 3> kLightLamps = {"green", "yellow", "red"};
// Shown when a step is unknown. It is kept by hand beside `ReadAction`, so a new step has to be
// added to both.
constexpr std::string_view kSteps = "press, hold, drag, touch, key, axis, wheel, pinch, type, wait, drive, screenshot, "
                                    "quit";

/// The words of one line: quoted ones may hold spaces, with \" and \\ inside; # starts a comment.
class LineReader {
public:
    // Splits the whole line at once, so an open quote is reported before any word is read. The
    // file's name is kept by reference and has to outlive the reader.
    LineReader(std::string_view text, const std::string& file, int line) : file(file), line(line) {
        std::size_t at = 0;
        while (true) {
            // A carriage return counts as space, so lines that end in one read like the others.
            while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
                ++at;
            }
            // A # starts a comment only where a word could begin; inside a word, as in a#b, it is
            // an ordinary character.
            if (at == text.size() || text[at] == '#') {
                break;
            }
            std::string word;
            if (text[at] == '"') {
                for (++at; at < text.size() && text[at] != '"'; ++at) {
                    // A backslash takes the next character as it is, whichever it is: \n inside
                    // quotes is the letter n, not a new line.
                    if (text[at] == '\\' && at + 1 < text.size()) {
                        ++at;
                    }
                    word += text[at];
                }
                if (at == text.size()) {
                    Fail("a quote is not closed");
                }
                // Steps over the closing quote. The word is kept even if it is empty, so "" can
                // stand for an empty text.
                ++at;
            } else {
                // A quote in the middle of a plain word does not open anything and stays in the
                // word.
                while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) {
                    word += text[at++];
                }
            }
            words.push_back(std::move(word));
        }
    }

    bool IsEmpty() const { return words.empty(); }
    // Needs a line with at least one word; `Parse` skips empty lines before it asks. After `try`
    // or `if` this is still that first word, not the step behind it.
    const std::string& Command() const { return words.front(); }
    bool HasMore() const { return next < words.size(); }

    // Hands out the words from left to right, each once. `what` completes the message when the
    // line ends too soon, as in 'press' needs the name of a widget.
    std::string Word(std::string_view what) {
        if (!HasMore()) {
            Fail(fmt::format("'{}' needs {}", words.front(), what));
        }
        return words[next++];
    }

    float Number(std::string_view what) {
        const std::string word = Word(what);
        float value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The number has to fill the whole word, so 3m is refused, and so are inf and nan, which
        // from_chars would accept. That leaves callers with finite values only.
        if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
            Fail(fmt::format("'{}' is not a number", word));
        }
        return value;
    }

    /// "2s" or "250ms", as whole frames of the replay, rounded up.
    int Frames(std::string_view what) { return FramesOf(Word(what)); }

    // Also takes a word that was read already, for a `wait` whose first word may be a time or a
    // kind.
    int FramesOf(const std::string& word) const {
        const bool milliseconds = word.ends_with("ms");
        // "ms" is tried first, because it ends in s too: 250ms leaves 3 digits, 2s leaves 1. A
        // word without a unit leaves all its characters, and that is how it is refused below.
        const std::size_t digits = word.size() - (milliseconds ? 2 : word.ends_with('s') ? 1 : 0);
        double seconds = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + digits, seconds);
        // Written as not above 0 so that nan is refused as well. The upper limit keeps the count
        // of frames well within an int.
        if (digits == word.size() || error != std::errc() || end != word.data() + digits || !(seconds > 0) ||
            seconds > 1e6) {
            Fail(fmt::format("'{}' is not a time such as 2s or 250ms", word));
        }
        return SecondsToFrames(milliseconds ? seconds / 1000 : seconds);
    }

    // The time may be left out only at the end of the line. Where something follows it, as the
    // second point of a touch does, it has to be written.
    int FramesOr(double seconds, std::string_view what) { return HasMore() ? Frames(what) : SecondsToFrames(seconds); }

    // Called once a step has read all it knows, so that a stray word is an error and not silently
    // ignored.
    void End() {
        if (HasMore()) {
            Fail(fmt::format("'{}' is more than '{}' takes", words[next], words.front()));
        }
    }

    [[noreturn]] void Fail(std::string_view problem) const { throw ReplayError(file, line, problem); }

    // Gives at least one frame, even for 0 seconds, so that a key or a button goes down and up in
    // different frames and the runner can divide by the count.
    static int SecondsToFrames(double seconds) {
        // A little off so that 0.1 s, which is no exact double, is still 3 frames.
        return std::max(1, static_cast<int>(std::ceil(seconds / engine::Engine::kFixedFrameSeconds - 1e-6)));
    }

private:
    const std::string& file;
    int line;
    std::vector<std::string> words;
    // Word 0 is the command, so reading starts behind it.
    std::size_t next = 1;
};

/// The word that names what a press goes to: a widget, or `world` and the point's x, y and z.
constexpr std::string_view kWorld = "world";

/// A point of the world: its x, y and z in metres.
Vector3 ReadWorldPoint(LineReader& reader) {
    // Each read takes the next word, so the order of these lines is the order of the numbers in
    // the replay.
    Vector3 point;
    point.x = reader.Number("the point's x, in metres");
    point.y = reader.Number("the point's y, in metres");
    point.z = reader.Number("the point's z, in metres");
    return point;
}

/// A point of the screen, as shares of its width from the left and of its height from the bottom.
Vector2 ReadScreenShare(LineReader& reader) {
    const Vector2 share(reader.Number("the share of the screen's width from the left, 0 to 1"),
                        reader.Number("the share of the screen's height from the bottom, 0 to 1"));
    // Both edges, 0 and 1, are allowed.
    if (share.x < 0 || share.x > 1 || share.y < 0 || share.y > 1) {
        reader.Fail(fmt::format("{} {} is not on the screen: shares go from 0 to 1", share.x, share.y));
    }
    return share;
}

PressWidget ReadPressTarget(LineReader& reader) {
    PressWidget press{.path = reader.Word("the name of a widget, or 'world' and a point")};
    // Quotes are gone by now, so a widget named just "world" cannot be the target, quoted or not.
    // The runner looks at the point before the path.
    if (press.path == kWorld) {
        press.worldPoint = ReadWorldPoint(reader);
    }
    return press;
}

constexpr std::string_view kTime = "a time such as 2s";

/// `key NAME [TIME [until ...]]`: a key held for a time may be let go early, once a label shows a text, the machine
/// or the hook comes near a point (seen from another, which gives the way to look), the machine reaches a pace, or
/// the teeth of its digging tool are in the ground as deep as the cut needs.
HoldKey ReadKey(LineReader& reader) {
    const std::string name = reader.Word("the name of a key");
    const std::optional<KeyCode> code = KeyCodeFromName(name);
    // A name that stands for no key at all is refused like an unknown one.
    if (!code || *code == KeyCode::None) {
        reader.Fail(fmt::format("there is no key '{}'", name));
    }
    HoldKey key{.key = *code};
    // Without a time the key is down for a single frame: pressed in one and let go in the next.
    // With `until` the time is the limit, after which the step fails.
    key.frames = reader.FramesOr(0, kTime);
    if (!reader.HasMore()) {
        return key;
    }
    constexpr std::string_view kUntil = "a key held for a time may be let go 'until text' a label shows, "
                                        "'until at' a point of the ground, 'until hook' over one, "
                                        "'until speed' a pace or 'until teeth' a depth in the ground";
    // Reached only when a time was given, so a condition always has its limit.
    if (reader.Word("'until'") != "until") {
        reader.Fail(kUntil);
    }
    const std::string what = reader.Word("'text', 'at', 'hook', 'speed' or 'teeth'");
    if (what == "teeth") {
        key.untilTeethDepth = reader.Number("how deep in the ground the teeth go, in metres");
        if (!std::isfinite(*key.untilTeethDepth)) {
            reader.Fail(fmt::format("{} is no depth", *key.untilTeethDepth));
        }
    } else if (what == "speed") {
        key.untilKmh = reader.Number("the speed to let the key go at, in km/h");
        // 0 is allowed, and waits for the machine to stand still.
        if (!(*key.untilKmh >= 0)) {
            reader.Fail(fmt::format("{} is no speed: it is 0 or more", *key.untilKmh));
        }
    } else if (what == "text") {
        key.untilText = reader.Word("the text to let the key go at");
    } else if (what == "at" || what == "hook") {
        key.untilMark = what == "hook" ? HoldKey::Mark::Hook : HoldKey::Mark::Machine;
        const float x = reader.Number("the point's x, in metres");
        const float z = reader.Number("the point's z, in metres");
        // A point on the ground plan: the Vector2 holds the world's x and z, and the runner
        // compares the mark's x and z with it.
        key.untilAt = Vector2(x, z);
        key.untilRadius = reader.Number("how near the point the key is let go, in metres");
        if (!(key.untilRadius > 0)) {
            reader.Fail(fmt::format("{} is no distance: it is more than 0", key.untilRadius));
        }
        if (reader.HasMore()) {
            if (reader.Word("'from'") != "from") {
                reader.Fail("a point to reach may be seen 'from' another, and nothing else follows it");
            }
            const float fromX = reader.Number("the x of the point that it is seen from, in metres");
            const float fromZ = reader.Number("the z of the point that it is seen from, in metres");
            key.untilFrom = Vector2(fromX, fromZ);
            // The runner divides by the squared length of the way between the two points, which
            // would be 0 here.
            if (*key.untilFrom == *key.untilAt) {
                reader.Fail("a point seen from itself shows no way to look");
            }
        }
    } else {
        reader.Fail(kUntil);
    }
    return key;
}

/// `wait TIME`, or `wait` for a widget, a text, a traffic light's lamp, a clear road, a car, a car giving way or rain,
/// for at most a time.
ReplayAction ReadWait(LineReader& reader) {
    const std::string what =
        reader.Word("a time, or 'widget', 'text', 'light', 'clear', 'car', 'giveway' or 'rain' and what to wait for");
    WaitFor wait;
    if (what == "widget" || what == "text") {
        wait.kind = what == "widget" ? WaitFor::Kind::Widget : WaitFor::Kind::Text;
        wait.what = reader.Word(what == "widget" ? "the name of a widget" : "the text to wait for");
    } else if (what == "light") {
        wait.kind = WaitFor::Kind::Light;
        wait.point = ReadWorldPoint(reader);
        wait.what = reader.Word("the lamp to wait for: green, yellow or red");
        // Checked while reading, so a misspelt lamp fails at its line at once and not after a wait
        // that could never be met.
        if (std::ranges::find(kLightLamps, wait.what) == kLightLamps.end()) {
            reader.Fail(fmt::format("a traffic light shows no '{}': its lamps are green, yellow and red", wait.what));
        }
    } else if (what == "clear" || what == "car" || what == "giveway") {
        wait.kind = what == "clear" ? WaitFor::Kind::Clear
                    : what == "car" ? WaitFor::Kind::Car
                                    : WaitFor::Kind::GiveWay;
        wait.point = ReadWorldPoint(reader);
        wait.radius = reader.Number(what == "clear" ? "how far round the point no car may be, in metres"
                                                    : "how far round the point a car is looked for, in metres");
        // The runner compares with the square of the radius or hands it to a service, so a radius
        // that is not above 0 could never find a car.
        if (!(wait.radius > 0)) {
            reader.Fail(fmt::format("{} is no distance: it is more than 0", wait.radius));
        }
    } else if (what == "rain") {
        wait.kind = WaitFor::Kind::Rain;
        wait.radius = reader.Number("how hard the rain falls, from 0 (dry) to 1 (a downpour)");
        // Rain of 0 is refused, as a dry sky would meet it at once.
        if (!(wait.radius > 0 && wait.radius <= 1)) {
            reader.Fail(fmt::format("{} is no rain to wait for: it is more than 0 and at most 1", wait.radius));
        }
    } else {
        // A word that is no known kind is read as a time, so a misspelt kind is reported as not
        // being a time.
        return WaitFrames{reader.FramesOf(what)};
    }
    wait.frames = reader.FramesOr(ReplayScript::kDefaultWaitSeconds, kTime);
    return wait;
}

// Reads the scale, then the time, then the centre; the centre can be given only after a time. A
// scale of 2 ends with the fingers twice as far apart, 0.5 with half the distance.
PinchFingers ReadPinch(LineReader& reader) {
    PinchFingers pinch{.scale = reader.Number("how many times farther apart the fingers end")};
    if (!(pinch.scale > 0)) {
        reader.Fail(fmt::format("{} is no scale: it is more than 0", pinch.scale));
    }
    pinch.frames = std::max(1, reader.FramesOr(kDefaultDragSeconds, kTime));
    if (reader.HasMore()) {
        pinch.screenShare = ReadScreenShare(reader);
    }
    return pinch;
}

// A press on a share of the screen, with no widget to find. With a second point the finger goes
// there at the end of the time and lifts a frame later; without one it lifts where it went down.
PressWidget ReadTouch(LineReader& reader) {
    PressWidget touch;
    touch.screenShare = ReadScreenShare(reader);
    touch.frames = reader.FramesOr(0, kTime);
    if (reader.HasMore()) {
        touch.releaseShare = ReadScreenShare(reader);
    }
    return touch;
}

HoldAxis ReadAxis(LineReader& reader) {
    HoldAxis axis{.name = reader.Word("the name of an axis")};
    axis.value = reader.Number("a value from -1 to 1");
    // Both ends, -1 and 1, are allowed.
    if (axis.value < -1 || axis.value > 1) {
        reader.Fail(fmt::format("{} is not from -1 to 1", axis.value));
    }
    axis.frames = reader.FramesOr(0, kTime);
    return axis;
}

// Takes x and z but no height, since the runner steers on the ground plan. The time is a limit to
// arrive in, not a time to drive for.
DriveTo ReadDrive(LineReader& reader) {
    DriveTo drive;
    drive.x = reader.Number("the point's x, in metres");
    drive.z = reader.Number("the point's z, in metres");
    drive.kmh = reader.Number("the speed to drive at, in km/h");
    if (!(drive.kmh > 0)) {
        reader.Fail(fmt::format("{} km/h is no speed to drive at: it is more than 0", drive.kmh));
    }
    drive.frames = reader.FramesOr(ReplayScript::kDefaultDriveSeconds, kTime);
    if (reader.HasMore()) {
        // The second word is read only if the first one fits. A text can be given only after a
        // time.
        if (reader.Word("'until'") != "until" || reader.Word("'text'") != "text") {
            reader.Fail("a drive may end 'until text' a label shows, and nothing else follows it");
        }
        drive.untilText = reader.Word("the text to let the keys go at");
    }
    return drive;
}

// The command is handed over apart from the reader, whose own first word may be `try` or `if`.
// Presses, holds, drags and touches all become a PressWidget and differ only in the fields they
// fill.
ReplayAction ReadAction(LineReader& reader, const std::string& command) {
    if (command == "press") {
        return ReadPressTarget(reader);
    }
    if (command == "hold") {
        PressWidget press = ReadPressTarget(reader);
        // A hold has to name its time; there is no default as there is for a drag.
        press.frames = reader.Frames(kTime);
        return press;
    }
    if (command == "wheel") {
        TurnWheel wheel{.notches = reader.Number("the notches to turn, away from the player positive")};
        if (reader.HasMore()) {
            wheel.screenShare = ReadScreenShare(reader);
        }
        return wheel;
    }
    if (command == "pinch") {
        return ReadPinch(reader);
    }
    if (command == "touch") {
        return ReadTouch(reader);
    }
    if (command == "drag") {
        PressWidget drag = ReadPressTarget(reader);
        // Pixels, unlike the shares of a touch, so a drag covers a different part of a larger
        // screen. Up is positive.
        drag.offset.x = reader.Number("how far to the right, in pixels");
        drag.offset.y = reader.Number("how far up, in pixels");
        drag.frames = reader.FramesOr(kDefaultDragSeconds, kTime);
        return drag;
    }
    if (command == "key") {
        return ReadKey(reader);
    }
    if (command == "axis") {
        return ReadAxis(reader);
    }
    if (command == "type") {
        return TypeText{reader.Word("the text to type")};
    }
    if (command == "wait") {
        return ReadWait(reader);
    }
    if (command == "drive") {
        return ReadDrive(reader);
    }
    if (command == "screenshot") {
        return TakeScreenshot{reader.Word("the file to save the picture in")};
    }
    if (command == "quit") {
        return Quit{};
    }
    // `Fail` throws, so no path leaves the function without an action.
    reader.Fail(fmt::format("there is no step '{}'; the steps are {}", command, kSteps));
}

} // namespace

// Puts the place in front of the problem, as in run.txt:12: there is no key 'Foo'.
ReplayError::ReplayError(std::string_view file, int line, std::string_view problem)
    : std::runtime_error(fmt::format("{}:{}: {}", file, line, problem)) {}

// Reads the whole text before anything plays, so a mistake on the last line shows before the first
// step runs. A text without steps is accepted, and the runner then finishes at its first call.
ReplayScript ReplayScript::Parse(std::string_view text, std::string fileName) {
    ReplayScript script;
    // Set before the first reader is made, because each reader refers to this string.
    script.fileName = std::move(fileName);
    int line = 0;
    // The loop also runs with `start` at the very end, which covers a last line without a line
    // break. For "a\nb" the starts are 0 and 2, and the 4 after them ends it. The line count goes
    // up on skipped lines too, so the numbers match the file.
    for (std::size_t start = 0; start <= text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        LineReader reader(text.substr(start, end - start), script.fileName, line + 1);
        start = end + 1;
        if (reader.IsEmpty()) {
            continue;
        }
        const bool atOnce = reader.Command() == "if";
        // `if` includes `try`: such a press never fails for want of its target, and moreover does
        // not wait for it.
        const bool optional = atOnce || reader.Command() == "try";
        const std::string command = atOnce     ? reader.Word("a press to make if it can be made")
                                    : optional ? reader.Word("a press or a wait to try")
                                               : reader.Command();
        ReplayAction action = ReadAction(reader, command);
        if (atOnce && !std::holds_alternative<PressWidget>(action)) {
            reader.Fail(fmt::format("only a press, a hold or a drag can be made if it can, not '{}'", command));
        }
        // A plain `wait 2s` gives WaitFrames and not WaitFor, so it is refused here: it has
        // nothing to fail at.
        if (optional && !std::holds_alternative<PressWidget>(action) && !std::holds_alternative<WaitFor>(action)) {
            reader.Fail(fmt::format("only a press, a hold, a drag or a wait for a widget or a text can be tried, "
                                    "not '{}'",
                                    command));
        }
        reader.End();
        script.steps.push_back({std::move(action), line + 1, optional, atOnce});
    }
    return script;
}

ReplayScript ReplayScript::Load(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream.is_open()) {
        // No line was read, so the error names the first.
        throw ReplayError(file.string(), 1, "cannot be read");
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return Parse(text.str(), file.string());
}

} // namespace sitework::app
