/// Turns the pointers and keys of each frame into interface events, in the order that controls rely on.
#pragma once

#include "engine_api/canvas/events/event_data.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace sitework {
class Selectable;
}

namespace sitework::engine {

/// For each pointer: enter and exit as it moves (also while pressed), then down; on release up, then the click
/// if it ends on the object that took the press, then the end of a drag; a finger that lifts also exits. The second
/// press of a double click whose first click took away what it clicked (a page closed, a popup opened over it) reaches
/// nothing: what now lies there was never aimed at.
class CanvasEvents {
public:
    void Process();

    Ref<GameObject> Selected() const { return selected; }
    void SetSelected(Ref<GameObject> object);

    const std::map<int, PointerEventData>& Pointers() const { return pointers; }

    bool IsNavigating() const { return navigating && selected; }
    /// The selected control was submitted in this frame.
    bool SubmittedThisFrame() const;
    void SetNavigationGate(std::function<bool()> gate) { navigationGate = std::move(gate); }
    /// Selects as the menus' arrows or stick do: shown, and looked for again nearby if it goes away. Brought there
    /// from outside, past the gate, it is looked for again past the gate too, until the gate opens.
    void NavigateTo(const Selectable& control, bool fromOutside = false);
    /// Deselects and stops looking for a control to take the selection's place.
    void EndNavigation();

    static constexpr float kDragThreshold = 10; ///< Pixels.
    static constexpr float kDoubleClickSeconds = 0.4f;
    static constexpr float kDoubleClickPixels = 6;
    /// A menu stick or arrow held past this moves once, then again after the delay and at the rate while held.
    static constexpr float kMoveThreshold = 0.5f;
    static constexpr float kMoveRepeatDelay = 0.4f; ///< Seconds of unscaled time.
    static constexpr float kMoveRepeatRate = 0.12f;
    /// Seconds of unscaled time in which a navigated selection that went away (a button hidden, a page changed)
    /// looks for the control that takes its place, while a page's controls come in.
    static constexpr float kRegainSeconds = 1.0f;

private:
    void ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released, bool isFinger,
                        Vector2 scroll);
    void EnterAndExit(PointerEventData& data, Ref<GameObject> target);
    void ProcessKeys();
    /// The direction that the menus' arrows or stick ask for in this frame, once and then repeating while held.
    std::optional<MoveDirection> TakeMove();
    void Navigate(MoveDirection direction);
    /// Moves the selection; where nothing lies that way in sight, the list that it is a row of scrolls on and the
    /// move waits for the rows to come in.
    void MoveSelection(Selectable* control, MoveDirection direction);
    void RetryPendingMove();
    /// False while the move waits for its list to scroll on.
    bool TryMove(Selectable* control, MoveDirection direction);
    /// After a navigated selection went away, the reachable control nearest to where it was.
    void RegainFocus();
    /// Whether a press at `position` on `current` is the second half of a double click whose first went elsewhere.
    bool FollowsAClickThatWentAway(int pointerId, Vector2 position, Ref<GameObject> current) const;
    /// The gate keeps the keys and the stick from finding a control by themselves: nothing that it lets them into,
    /// such as a menu or a pick list, covers the play.
    bool IsGateShut() const { return navigationGate && !navigationGate(); }

    std::map<int, PointerEventData> pointers;
    std::map<int, Ref<GameObject>> entered;
    std::map<int, bool> held;
    struct LastClick {
        float time = 0;
        Vector2 position;
        Ref<GameObject> clicked;
    };
    std::map<int, LastClick> lastClicks;
    Ref<GameObject> selected;
    bool selecting = false;
    bool navigating = false;
    /// Where the navigated selection was last, and for how many frames more a lost one is looked for.
    Vector2 focusPoint;
    float regainUntil = 0;
    bool pastGate = false;
    int submittedFrame = -1;
    std::function<bool()> navigationGate;
    struct HeldMove {
        MoveDirection direction;
        float nextTime;
    };
    std::optional<HeldMove> heldMove;
    /// A move that found nothing in sight while its list scrolls on, tried again until then.
    struct PendingMove {
        MoveDirection direction;
        float until;
    };
    std::optional<PendingMove> pendingMove;
};

} // namespace sitework::engine
