/// The badge of one marked thing on the map: tinted by its kind and by whether it is the current one, its icon, an
/// arrow toward the edge it is held at when it lies off the screen, and the anchor of the info panel while the
/// player has it selected. The map panel pools them.
#pragma once

#include "engine_api/math/vector2.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <memory>

namespace sitework {

class AnimatedButton;
class Graphic;
class Image;
class RectTransform;
class Transform;
class WorldIndicatorTarget;

class MapIndicatorView : public ManagedBehaviour {
public:
    /// Sides of the attached panel.
    enum PanelSide : std::int32_t { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };
    /// The info panel's inner rectangle sits this far below the view when it opens downward.
    static constexpr float kPanelBelowY = -64.0f;
    static constexpr float kPanelLift = 30.0f;

    Ref<RectTransform> boundsRect;
    Ref<AnimatedButton> button;
    Ref<Graphic> baseGraphic;
    Ref<Graphic> accentGraphic;
    Ref<Image> icon;
    Ref<Transform> edgeArrow;
    Ref<Transform> uprightPart;
    Ref<RectTransform> rect;

    static void DescribeFields(FieldTable<MapIndicatorView>& fields);

    void Bind(std::shared_ptr<WorldIndicatorTarget> value);
    /// Reads the target's flags again and tints anew.
    void Refresh();
    void Place(float step, Vector2 position);
    /// With none, the panel is let go.
    void AttachPanel(Ref<RectTransform> panel, Ref<RectTransform> panelRect);
    void ResetRotation();
    bool IsSelected() const { return static_cast<bool>(attachedPanel); }
    bool IsOnScreen() const;
    const std::shared_ptr<WorldIndicatorTarget>& GetTarget() const { return target; }
    Vector2 GetPosition() const;
    void Unbind() { target.reset(); }

protected:
    void Awake() override;

private:
    void ApplyLook();
    void OnClick();

    std::shared_ptr<WorldIndicatorTarget> target;
    Ref<RectTransform> attachedPanel;
    Ref<RectTransform> attachedPanelRect;
    std::int32_t panelSides = kRight | kBelow;
    bool clickBound = false;
};

} // namespace sitework
