// Reads an outline from the text of a picture's path: its moves, lines and curves.
#include "engine/canvas/pictures/path.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <numbers>
#include <stdexcept>

namespace sitework::engine {
namespace {

class PathParser {
public:
    explicit PathParser(std::string_view text) : text(text) {}

    Path Run() {
        // Each round takes at least a letter or a number, or throws, so the loop ends. Blank text
        // gives an empty path.
        while (SkipSeparators()) {
            ReadCommandLetter();
            RunCommand();
        }
        return std::move(path);
    }

private:
    [[noreturn]] void Fail(std::string_view expected) const {
        throw std::invalid_argument(fmt::format("expected {} at character {} of the path", expected, position + 1));
    }

    /// False at the end of the text.
    bool SkipSeparators() {
        position = std::min(text.find_first_not_of(" ,\t\r\n", position), text.size());
        return position < text.size();
    }

    /// Numbers without a letter repeat the last command; after a move they draw lines.
    void ReadCommandLetter() {
        // Saved before the letter changes, since S and T need to know whether a matching curve
        // came just before.
        previous = command;
        const auto next = static_cast<unsigned char>(text[position]);
        if (std::isalpha(next)) {
            command = static_cast<char>(std::toupper(next));
            relative = std::islower(next);
            if (std::string_view("MLHVCSQTAZ").find(command) == std::string_view::npos) {
                Fail("one of the commands M L H V C S Q T A Z");
            }
            ++position;
        } else if (command == 'M') {
            command = 'L';
        } else if (command == 'Z') {
            // `command` starts out as Z, so text that opens with a number fails here too.
            Fail("a command");
        }
    }

    void RunCommand() {
        const Vector2 pen = path.Pen();
        // Fixed once for each command, so all points of a relative curve count from where the
        // curve starts and not from each other.
        origin = relative ? pen : Vector2{0, 0};
        switch (command) {
        case 'M': return path.MoveTo(ReadPoint());
        case 'L': return path.LineTo(ReadPoint());
        case 'H': return path.LineTo({origin.x + ReadNumber(), pen.y});
        case 'V': return path.LineTo({pen.x, origin.y + ReadNumber()});
        case 'C': return Cubic(ReadPoint());
        // Mirrors the last control in the pen to carry on smoothly: with the pen at x = 10 and the
        // control at 8, the new one is at 12. After any other command the control is the pen
        // itself.
        case 'S': return Cubic(previous == 'C' || previous == 'S' ? pen * 2 - lastControl : pen);
        case 'Q': return Quadratic(ReadPoint());
        case 'T': return Quadratic(previous == 'Q' || previous == 'T' ? pen * 2 - lastControl : pen);
        case 'A': return Arc();
        default: return path.Close();
        }
    }

    void Cubic(Vector2 firstControl) {
        lastControl = ReadPoint();
        path.CubicTo(firstControl, lastControl, ReadPoint());
    }

    void Quadratic(Vector2 control) {
        // Mirrored controls are stored as well, so a run of T commands can go on mirroring.
        lastControl = control;
        path.QuadraticTo(control, ReadPoint());
    }

    void Arc() {
        // Braces guarantee that the numbers are read from left to right; the arguments of a
        // function call have no such order, which is why the values below are read into variables
        // first.
        const Vector2 radii{ReadNumber(), ReadNumber()};
        const float tilt = ReadNumber() * std::numbers::pi_v<float> / 180;
        const bool large = ReadFlag();
        const bool clockwise = ReadFlag();
        path.ArcTo(radii, tilt, large, clockwise, ReadPoint());
    }

    Vector2 ReadPoint() { return origin + Vector2{ReadNumber(), ReadNumber()}; }

    float ReadNumber() {
        SkipSeparators();
        float number = 0;
        const auto [end, error] = std::from_chars(text.data() + position, text.data() + text.size(), number);
        // `from_chars` also accepts words such as inf and nan, which must not get into the
        // coordinates.
        if (error != std::errc{} || !std::isfinite(number)) {
            Fail("a number");
        }
        // Reading stops at the first character that cannot belong to the number, so "10-5" gives
        // 10 and then -5.
        position = end - text.data();
        return number;
    }

    bool ReadFlag() {
        if (!SkipSeparators() || (text[position] != '0' && text[position] != '1')) {
            Fail("0 or 1");
        }
        // A flag is a single digit and needs no separator after it: "0110" gives the flags 0 and
        // 1, then the number 10.
        return text[position++] == '1';
    }

    std::string_view text;
    std::size_t position = 0;
    char command = 'Z';
    char previous = 'Z';
    bool relative = false;
    Vector2 origin;
    Vector2 lastControl;
    Path path;
};

} // namespace

Path Path::Parse(std::string_view text) {
    return PathParser(text).Run();
}

} // namespace sitework::engine
