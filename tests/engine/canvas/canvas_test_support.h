/// What the canvas tests share: a screen of known size, a pointer to press with, and a recorder of events.
#pragma once

#include "engine/canvas/canvas_system.h"
#include "engine/input/input_event.h"
#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/events/event_handlers.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/resources/field_table.h"
#include "support/pointer_test.h"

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
    // Shared by every recorder and not owned by them. The fixture points it at its own list, and
    // while it is null events are dropped.
    static inline std::vector<std::string>* log = nullptr;

    void OnPointerEnter(PointerEventData&) override { Write("enter"); }
    void OnPointerExit(PointerEventData&) override { Write("exit"); }
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnSelect() override { Write("select"); }
    void OnDeselect() override { Write("deselect"); }

private:
    // An entry is the object's name and the event, such as "Box click" for an object named Box.
    void Write(std::string_view what) const {
        if (log) {
            log->push_back(GetGameObject().Name() + " " + std::string(what));
        }
    }
};

// Starts the engine afresh for each test, so that no object, input or setting carries over from
// another.
class CanvasTest : public PointerTest {
protected:
    CanvasTest() {
        EventRecorder::log = &events;
        // The size must be set before the restart, as the engine comes up with these settings.
        settings.width = kScreenWidth;
        settings.height = kScreenHeight;
        RestartEngine();
        MoveTo({-100, -100}); // off the screen until a test moves it
    }
    // Runs before the events member is destroyed, so a recorder that outlives the fixture finds
    // null and not a dangling pointer.
    ~CanvasTest() override { EventRecorder::log = nullptr; }

    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;

    // The path is relative to root, as in "Column/Fixed". A wrong one throws with the path in its
    // message, so callers can use the reference without a check.
    RectTransform& Find(GameObject& root, std::string_view path) {
        const Ref<Transform> found = root.GetTransform().Find(path);
        if (!found) {
            throw std::runtime_error(fmt::format("nothing at {}", path));
        }
        return RectTransform::Of(found->GetGameObject());
    }

    engine::CanvasSystem& System() { return engine::CanvasSystem::Get(); }

    // Hands over the events since the last call and leaves the list empty, so each check sees only
    // what is new.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};

} // namespace sitework::test
