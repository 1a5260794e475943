/// The base of every control: it follows the pointer and the selection, and tints a graphic to show them.
#pragma once

#include "engine_api/canvas/events/event_handlers.h"
#include "engine_api/math/color.h"
#include "engine_api/objects/behaviour.h"

namespace sitework {

class CanvasGroup;
class Graphic;
class ScrollRect;

/// The tints of a control, by which its graphic's own colour is multiplied.
struct ColorBlock {
    Color normal{0.92f, 0.92f, 0.92f};
    Color highlighted = Color::White();
    Color pressed{0.74f, 0.74f, 0.74f};
    Color disabled{0.6f, 0.6f, 0.6f, 0.5f};
    /// Seconds of unscaled time.
    float fadeDuration = 0.08f;

    static void DescribeFields(FieldTable<ColorBlock>& fields);
};

enum class SelectableTransition { None, ColorTint };

/// Whether the menus' arrows and stick lead to the control. A press never selects it: the pointer needs no selection,
/// and a field that takes the keyboard selects itself.
enum class Navigation { None, Automatic };

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    /// Its own switch is on, and no canvas group above it forbids interaction.
    bool IsInteractable() const;
    void SetInteractable(bool value);

    /// The graphic that is tinted; by default the one on the same object.
    Ref<Graphic> TargetGraphic() const { return targetGraphic; }
    void SetTargetGraphic(Ref<Graphic> value);
    const ColorBlock& Colors() const { return colors; }
    void SetColors(const ColorBlock& value);
    void SetTransition(SelectableTransition value);
    Navigation GetNavigation() const { return navigation; }
    void SetNavigation(Navigation value) { navigation = value; }

    void Select();
    /// Shows its state again after a canvas group above it changed whether it may be used.
    void RefreshLook() { ShowState(false); }

    /// The nearest control that can be navigated to in that direction on the screen.
    Ref<Selectable> FindSelectable(MoveDirection direction) const;
    /// Takes input and is what a press at its middle would reach: nothing covers it, such as a popup's backdrop, and no
    /// mask hides it.
    /// A control that its list has scrolled out of sight is reachable too, when nothing covers the list: selecting
    /// it scrolls it into sight.
    bool IsReachable() const;
    /// The scrolling list that the control is a row of, if any.
    Ref<ScrollRect> EnclosingList() const;
    /// The reachable control nearest to a screen point: where navigation starts (from the middle of the screen) and
    /// where it goes on when the selected control went away (from where that one was).
    static Ref<Selectable> FindReachableNearest(Vector2 screenPoint);
    static Vector2 ScreenMiddle();
    /// The middle of its rectangle on the screen.
    Vector2 Center() const;

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnMove(MoveDirection direction) override;

    static void DescribeFields(FieldTable<Selectable>& fields);

protected:
    // A subclass that overrides one of these calls it too.
    void OnEnable() override;
    void OnDisable() override;

    /// Running and interactable.
    bool AcceptsInput() const { return IsActiveAndEnabled() && IsInteractable(); }
    bool Accepts(const PointerEventData& event) const { return event.IsPrimary() && AcceptsInput(); }

private:
    Color Tint() const;
    void ShowState(bool instant);

    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    Navigation navigation = Navigation::Automatic;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    /// Shown while the control is selected.
    Ref<Graphic> focusGraphic;
    /// Faded while the control is switched off, so that its caption and icon fade with it.
    Ref<CanvasGroup> fadeGroup;

    bool isPointerInside = false;
    bool isPointerDown = false;
    bool isSelected = false;
};

} // namespace sitework
