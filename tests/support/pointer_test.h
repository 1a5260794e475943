/// A test fixture that works a canvas with the mouse: a canvas spawned over the screen, and the pointer moved,
/// pressed and let go through the engine's input, one event at a time.
#pragma once

#include "engine/input/input_event.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/game_object.h"
#include "support/engine_test.h"

#include <fmt/format.h>

#include <string_view>

namespace sitework::test {

class PointerTest : public EngineTest {
protected:
    /// A canvas over the screen with the objects of `childrenYaml` (a YAML list) on it, laid out.
    GameObject& SpawnCanvas(std::string_view childrenYaml) {
        GameObject& root =
            Spawn(fmt::format("name: Canvas\nRectTransform: {{}}\nCanvas: {{}}\nchildren: {}", childrenYaml));
        RunFrames();
        return root;
    }

    /// The centre of a rectangle on the screen.
    static Vector2 CenterOf(const RectTransform& rect) {
        const auto corners = rect.WorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    void MoveTo(Vector2 point) { engine::QueueInput(engine::MouseMoveEvent{point}); }
    void Press() { engine::QueueInput(engine::KeyEvent{KeyCode::Mouse0, true}); }
    void Release() { engine::QueueInput(engine::KeyEvent{KeyCode::Mouse0, false}); }

    /// Moves there, presses and lets go, a frame for each.
    void Click(Vector2 point) {
        MoveTo(point);
        RunFrames();
        Press();
        RunFrames();
        Release();
        RunFrames();
    }
};

} // namespace sitework::test
