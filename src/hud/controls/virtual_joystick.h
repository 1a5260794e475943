/// The on-screen stick: a knob dragged inside a round pad sets one or two named axes between -1 and 1, with a dead
/// zone in the middle. Arrows around it show what each direction does on the current machine and light up while the
/// stick is pushed that way; a marker beside an arrow says that the machine holds that axis still just now.
#pragma once

#include "engine_api/canvas/events/event_handlers.h"
#include "engine_api/math/color.h"
#include "engine_api/math/vector2.h"
#include "engine_api/resources/enum_names.h"
#include "hud/controls/virtual_control.h"

#include <array>
#include <memory>
#include <string>

namespace sitework {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Sprite;
class UIStateAnimator;

enum class StickAxisMode : std::int32_t { Both = 0, XOnly = 1, YOnly = 2 };
SITEWORK_ENUM_NAMES(StickAxisMode, Both, XOnly, YOnly);

/// The pair of direction icons by its number: the first for the negative direction of x (or the positive one of y),
/// the second for the other.
std::array<std::shared_ptr<Sprite>, 2> ControlIconPair(int pairId);

class VirtualJoystick : public VirtualControl,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IInitializePotentialDragHandler,
                        public IDragHandler {
public:
    void Init() override;
    void Reset(bool clearInput) override;
    /// A stick whose set-up failed is on its way out: it is not shown.
    void SetVisible(bool visible, bool alsoActivate) override;
    void SetActive(bool active) override;

    /// Shows or hides the markers of the axis of that name; any other name changes nothing.
    void SetAxisMarkers(std::string_view axisName, bool on);
    /// Pair 0 hides the icons of that axis. `swapY` puts the y pair the other way round.
    void SetAxisIcons(int xPair, int yPair, bool swapY);

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

    const std::array<std::shared_ptr<Sprite>, 2>& LastIcons() const { return lastIcons; }

    /// The knob's travel, in units of `area`.
    int radius = 100;
    /// A share of the travel.
    float deadZone = 0.15f;
    StickAxisMode axisMode = StickAxisMode::Both;
    std::string xAxisName{kStandardAxisX};
    std::string yAxisName{kStandardAxisY};
    Ref<Graphic> background;
    Ref<Graphic> knob;
    /// Where touches are measured.
    Ref<RectTransform> area;
    /// Shown only while the stick is touched.
    Ref<CanvasGroup> hintGroup;
    Ref<Image> iconXNegative;
    Ref<Image> iconXPositive;
    Ref<Image> iconYPositive;
    Ref<Image> iconYNegative;
    Ref<Graphic> markerXNegative;
    Ref<Graphic> markerXPositive;
    Ref<Graphic> markerYPositive;
    Ref<Graphic> markerYNegative;
    Color idleColour{1, 1, 1, 0.25f};
    Color activeColour{1, 1, 1, 1};
    Color dimIconColour{1, 1, 1, 0.25f};
    Color brightIconColour{1, 1, 1, 0.785f};
    /// An arrow lights from this share of the travel.
    float iconThreshold = 0.01f;

    static void DescribeFields(FieldTable<VirtualJoystick>& fields);

private:
    void DragTo(Vector2 screenPoint);
    void Apply(Vector2 knobPosition);
    void ShowDirections(float x, float y);
    void ShowTouched(bool touched);
    RectTransform& KnobRect() const;

    Vector2 homePosition;
    bool useX = true;
    bool useY = true;
    Ref<CanvasGroup> interactionGroup;
    std::array<std::shared_ptr<Sprite>, 2> lastIcons;
};

} // namespace sitework
