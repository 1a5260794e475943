/// What the canvas tests share: a screen of known size, a pointer to press with, and a recorder of events.
#pragma once

#include "engine/canvas/canvas_system.h"
#include "engine/input/input_event.h"
#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/events/event_handlers.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/resources/field_table.h"
#include "support/engine_test.h"

#include <string>
#include <vector>

namespace sitework::test {

/// Writes down every pointer and selection event that reaches its object.
class EventRecorder : public Behaviour,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public ISelectHandler,
                      public IDeselectHandler {
public:
    static inline std::vector<std::string>* log = nullptr;

    void OnPointerEnter(PointerEventData&) override { Write("enter"); }
    void OnPointerExit(PointerEventData&) override { Write("exit"); }
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnSelect() override { Write("select"); }
    void OnDeselect() override { Write("deselect"); }

private:
    void Write(std::string_view what) const {
        if (log) {
            log->push_back(GetGameObject().Name() + " " + std::string(what));
        }
    }
};

class CanvasTest : public EngineTest {
protected:
    CanvasTest() {
        EventRecorder::log = &events;
        settings.width = kScreenWidth;
        settings.height = kScreenHeight;
        RestartEngine();
        MoveTo({-100, -100}); // off the screen until a test moves it
    }
    ~CanvasTest() override { EventRecorder::log = nullptr; }

    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;

    /// A canvas over the whole screen with the objects of `childrenYaml` (a YAML list) on it, laid out.
    GameObject& SpawnCanvas(std::string_view childrenYaml) {
        GameObject& root =
            Spawn(fmt::format("name: Canvas\nRectTransform: {{}}\nCanvas: {{}}\nchildren: {}", childrenYaml));
        RunFrames();
        return root;
    }

    RectTransform& Find(GameObject& root, std::string_view path) {
        const Ref<Transform> found = root.GetTransform().Find(path);
        if (!found) {
            throw std::runtime_error(fmt::format("nothing at {}", path));
        }
        return RectTransform::Of(found->GetGameObject());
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

    engine::CanvasSystem& System() { return engine::CanvasSystem::Get(); }

    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};

} // namespace sitework::test
