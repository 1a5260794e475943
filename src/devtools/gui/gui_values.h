/// The small values of the widget toolkit: edges, lengths, input commands, event arguments and handler lists.
#pragma once

#include "engine_api/input/key_code.h"
#include "engine_api/math/vector2.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sitework {

/// A thickness on each side of a rectangle: a control's margin or a container's padding. Nothing is checked.
struct GuiEdges {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    constexpr GuiEdges() = default;
    constexpr explicit GuiEdges(float all) : Left(all), Top(all), Right(all), Bottom(all) {}
    constexpr GuiEdges(float horizontal, float vertical)
        : Left(horizontal), Top(vertical), Right(horizontal), Bottom(vertical) {}
    constexpr GuiEdges(float left, float top, float right, float bottom)
        : Left(left), Top(top), Right(right), Bottom(bottom) {}

    static constexpr GuiEdges Empty() { return {}; }

    constexpr float Horizontal() const { return Left + Right; }
    constexpr float Vertical() const { return Top + Bottom; }

    /// Plain float comparison: an edge that is not a number equals nothing, and 0 equals -0.
    friend constexpr bool operator==(const GuiEdges& a, const GuiEdges& b) {
        return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
    }

    /// From the bit patterns, so that 0 and -0 hash apart.
    std::size_t Hash() const {
        return std::bit_cast<std::uint32_t>(Left) ^ std::bit_cast<std::uint32_t>(Top) ^
               std::bit_cast<std::uint32_t>(Right) ^ std::bit_cast<std::uint32_t>(Bottom);
    }

    std::string ToString() const;
};

enum class GuiLengthUnit : std::int32_t { Auto = 0, Fixed = 1, Proportional = 2 };

/// The size of a row or column of a grid: as large as its content, a size in points, or a weighted share of what is
/// left. Made only valid: a value that is not finite, or an unknown unit, is refused.
class GuiLength {
public:
    constexpr GuiLength() = default;
    /// A fixed size.
    explicit GuiLength(float value) : GuiLength(GuiLengthUnit::Fixed, value) {}
    /// Throws `std::invalid_argument` for a value that is not finite or a unit that is not one of the three.
    GuiLength(GuiLengthUnit unit, float value);

    static constexpr GuiLength Auto() { return {}; }

    /// 1 for `Auto`.
    float GetValue() const { return unit == GuiLengthUnit::Auto ? 1.0f : value; }
    GuiLengthUnit Unit() const { return unit; }
    bool IsAuto() const { return unit == GuiLengthUnit::Auto; }
    bool IsFixed() const { return unit == GuiLengthUnit::Fixed; }
    bool IsProportional() const { return unit == GuiLengthUnit::Proportional; }

    friend bool operator==(const GuiLength& a, const GuiLength& b) {
        return a.unit == b.unit && a.GetValue() == b.GetValue();
    }
    int Hash() const { return static_cast<int>(value) + static_cast<int>(unit); }
    std::string ToString() const;

private:
    float value = 0;
    GuiLengthUnit unit = GuiLengthUnit::Auto;
};

/// The command codes that keys and pads offer to controls.
enum class GuiCommand : int {
    None = 0,
    Left = 1,
    Right = 2,
    Up = 3,
    Down = 4,
    Activate = 5,
    Home = 7,
    End = 8,
    Next = 9
};

/// One input command offered to the controls, with where the pointer was.
struct GuiInputCommand {
    GuiCommand code = GuiCommand::None;
    Vector2 position;
    bool first = false;
    /// Asks a list of several choices to widen its choice, as Shift does.
    bool second = false;
};

struct GuiEventArgs {
    bool Handled = false;
};

/// Positions are in points from the top left, y down.
struct GuiMouseEventArgs : GuiEventArgs {
    float x = 0;
    float y = 0;
    int modifiers = 0; ///< 1 Shift, 2 Control, 4 Alt; other bits pass through.

    GuiMouseEventArgs() = default;
    GuiMouseEventArgs(int modifiers, float x, float y) : x(x), y(y), modifiers(modifiers) {}

    Vector2 Position() const { return {x, y}; }
    void SetPosition(float px, float py) {
        x = px;
        y = py;
    }
    bool Shift() const { return (modifiers & 1) != 0; }
    bool Control() const { return (modifiers & 2) != 0; }
    bool Alt() const { return (modifiers & 4) != 0; }
};

/// `button` is the toolkit's number: 1 left, 2 right, 3 middle.
struct GuiMouseButtonEventArgs : GuiMouseEventArgs {
    int button = 0;
    int clickCount = 0;

    GuiMouseButtonEventArgs(int modifiers, int button, int clickCount, float x, float y)
        : GuiMouseEventArgs(modifiers, x, y), button(button), clickCount(clickCount) {}
};

struct GuiMouseMoveEventArgs : GuiMouseEventArgs {
    int button = 0;
    float deltaX = 0;
    float deltaY = 0;

    GuiMouseMoveEventArgs(int modifiers, int button, float x, float y, float deltaX, float deltaY)
        : GuiMouseEventArgs(modifiers, x, y), button(button), deltaX(deltaX), deltaY(deltaY) {}
};

struct GuiKeyEventArgs : GuiEventArgs {
    KeyCode keyCode = KeyCode::None;
    char16_t character = 0;

    GuiKeyEventArgs(KeyCode keyCode, char16_t character) : keyCode(keyCode), character(character) {}
};

/// Handlers called in the order they were added. One added or removed during a raise changes only later raises.
template <class... Args>
class GuiHandlers {
public:
    using Handler = std::function<void(Args...)>;

    /// A number that `Remove` takes back.
    int Add(Handler handler) {
        if (!handler) {
            return 0;
        }
        handlers.emplace_back(++lastId, std::move(handler));
        return lastId;
    }

    void Remove(int id) {
        std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
    }

    bool Empty() const { return handlers.empty(); }
    std::size_t Count() const { return handlers.size(); }

    void Raise(Args... args) const {
        if (handlers.empty()) {
            return;
        }
        const auto calls = handlers;
        for (const auto& entry : calls) {
            entry.second(args...);
        }
    }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int lastId = 0;
};

} // namespace sitework
