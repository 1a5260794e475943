// The badge of one marked thing on the map: tinted by its kind and by whether it is the current one, its icon, an arrow
// toward the edge it is held at when it lies off the screen, and the anchor of the info panel while the player has it
// selected.
#include "hud/map/map_indicator_view.h"

#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/math/color.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "hud/map/map_panel.h"
#include "hud/map/world_indicator_target.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/icons/icon_id.h"

namespace sitework {

namespace {

using Palette = ValueTextFormatter;

// Gives a pooled badge its look, its spot and the info panel that hangs from it. Bind sets the
// target and the look, Refresh reads the target again, and Place moves the badge and turns its
// arrow. A click goes to MapPanel::Select, which answers through AttachPanel; from then on Place
// also flips the attached panel to keep it within boundsRect. Holding an attached panel is what
// counts as being selected, so there is no separate flag to keep in step.
Color KindColor(IndicatorKind kind) {
    switch (kind) {
    case IndicatorKind::Location: return Palette::Cyan.ToColor();
    case IndicatorKind::Machine: return Palette::Amber.ToColor();
    case IndicatorKind::Mission: return Palette::Green.ToColor();
    case IndicatorKind::StageArea: return Palette::White.ToColor();
    default: return Palette::White.ToColor();
    }
}

Quaternion TurnZ(float degrees) {
    return Quaternion::Euler(0.0f, 0.0f, degrees);
}

} // namespace

void MapIndicatorView::DescribeFields(FieldTable<MapIndicatorView>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("boundsRect", &MapIndicatorView::boundsRect);
    fields.Require("button", &MapIndicatorView::button);
    fields.Add("baseGraphic", &MapIndicatorView::baseGraphic);
    fields.Add("accentGraphic", &MapIndicatorView::accentGraphic);
    fields.Require("icon", &MapIndicatorView::icon);
    fields.Add("edgeArrow", &MapIndicatorView::edgeArrow);
    fields.Add("uprightPart", &MapIndicatorView::uprightPart);
    fields.Require("rect", &MapIndicatorView::rect);
}
SITEWORK_COMPONENT(MapIndicatorView);

void MapIndicatorView::Awake() {
    ManagedBehaviour::Awake();
    if (!clickBound) {
        button->GetClickEvent().Add({this, &MapIndicatorView::OnClick});
        clickBound = true;
    }
}

void MapIndicatorView::Bind(std::shared_ptr<WorldIndicatorTarget> value) {
    // The target must not be null, as it is read at once for the name.
    target = std::move(value);
    // Named for what it marks, so that a replay or the developers' tools can find it.
    if (target->IsMerged() && !target->GetMembers().empty()) {
        GetGameObject().SetName("Mark Group " + target->GetMembers().front()->ToString());
    } else {
        GetGameObject().SetName("Mark " + target->ToString());
    }
    ApplyLook();
}

void MapIndicatorView::Refresh() {
    if (target) {
        target->Refresh();
        ApplyLook();
    }
}

void MapIndicatorView::ApplyLook() {
    if (!target) {
        return;
    }
    const IndicatorKind kind = target->Kind();
    // A kind outside these four leaves the colours as the view last had them; the icon is set all
    // the same.
    const bool known = kind == IndicatorKind::Location || kind == IndicatorKind::Machine ||
                       kind == IndicatorKind::Mission || kind == IndicatorKind::StageArea;
    if (known) {
        const Color tint = KindColor(kind);
        // The current one is filled with its kind's colour; the others are dark with a coloured ring.
        if (target->IsCurrent()) {
            if (baseGraphic) {
                baseGraphic->SetColor(tint);
            }
            if (accentGraphic) {
                accentGraphic->SetColor(Palette::Black.ToColor());
            }
            icon->SetColor(Palette::Black.ToColor());
        } else {
            if (baseGraphic) {
                baseGraphic->SetColor(Palette::Black85.ToColor());
            }
            if (accentGraphic) {
                accentGraphic->SetColor(tint);
            }
            icon->SetColor(Palette::White.ToColor());
        }
    }
    icon->SetSprite(InterfaceRoot::GetSprite(target->Icon()));
}

void MapIndicatorView::OnClick() {
    if (const Ref<MapPanel> panel = MapPanel::Instance(); panel && target) {
        // Clicking the selected badge passes false and so closes its panel; clicking another one
        // passes true.
        panel->Select(!IsSelected(), this, target);
    }
}

bool MapIndicatorView::IsOnScreen() const {
    return target && target->Edge() == IndicatorEdge::None;
}

Vector2 MapIndicatorView::GetPosition() const {
    return rect->AnchoredPosition();
}

void MapIndicatorView::Place(float /*step*/, Vector2 position) {
    const IndicatorEdge edge = target ? target->Edge() : IndicatorEdge::None;
    // Only a badge that stands over its own place gets the map panel's offset; one held at an edge
    // stays at the point it was given.
    if (edge == IndicatorEdge::None) {
        if (const Ref<MapPanel> panel = MapPanel::Instance()) {
            position += panel->viewOffset;
        }
    }
    rect->SetAnchoredPosition(position);
    if (edgeArrow) {
        // At rest the arrow points down, which serves the bottom edge: a turn of 90 degrees about
        // Z points it right, -90 left and 180 up.
        switch (edge) {
        case IndicatorEdge::Left: edgeArrow->SetLocalRotation(TurnZ(-90.0f)); break;
        case IndicatorEdge::Right: edgeArrow->SetLocalRotation(TurnZ(90.0f)); break;
        case IndicatorEdge::Top: edgeArrow->SetLocalRotation(TurnZ(180.0f)); break;
        default: edgeArrow->SetLocalRotation(Quaternion::Identity()); break;
        }
        edgeArrow->GetGameObject().SetActive(edge != IndicatorEdge::None);
    }
    if (uprightPart) {
        uprightPart->SetLocalRotation(Quaternion::Identity());
    }
    if (!attachedPanel || !attachedPanelRect) {
        return;
    }
    // The panel flips to the side and the height where it stays on the screen.
    const float width = attachedPanel->SizeDelta().x;
    const float rightBound = boundsRect ? boundsRect->GetRect().XMax() : 0.0f;
    const float leftBound = boundsRect ? boundsRect->GetRect().XMin() : 0.0f;
    // A pivot of 0 lays the panel out to the right of the badge, a pivot of 1 to the left. With a
    // right bound of 500 and a panel 300 wide, a badge at x 250 lies past 200, so the panel turns
    // left. It turns back only when the left side runs out of room, which keeps it from switching
    // to and fro near one bound.
    if ((panelSides & kRight) != 0 && position.x > rightBound - width) {
        attachedPanel->SetPivot({1.0f, attachedPanel->Pivot().y});
        panelSides = (panelSides & ~(kLeft | kRight)) | kLeft;
    }
    if ((panelSides & kLeft) != 0 && attachedPanel->Pivot().x >= 1.0f && position.x < leftBound + width) {
        attachedPanel->SetPivot({0.0f, attachedPanel->Pivot().y});
        panelSides = (panelSides & ~(kLeft | kRight)) | kRight;
    }
    const float height = attachedPanelRect->SizeDelta().y;
    const Vector2 inner = attachedPanelRect->AnchoredPosition();
    if (boundsRect && (panelSides & kAbove) != 0 && position.y > boundsRect->GetRect().YMax() - height) {
        attachedPanelRect->SetAnchoredPosition({inner.x, kPanelBelowY});
        panelSides = (panelSides & ~(kAbove | kBelow)) | kBelow;
    }
    // With a lower bound of -400 and a panel 200 high, a badge at y -250 lies under -200, so the
    // inner rectangle moves up to 202. This test comes after the one for above, so a panel that
    // fits neither way ends up above.
    if (boundsRect && (panelSides & kBelow) != 0 && position.y < boundsRect->GetRect().YMin() + height) {
        attachedPanelRect->SetAnchoredPosition({inner.x, height + 2.0f});
        panelSides = (panelSides & ~(kAbove | kBelow)) | kAbove;
    }
}

void MapIndicatorView::AttachPanel(Ref<RectTransform> panel, Ref<RectTransform> panelRect) {
    attachedPanel = panel;
    attachedPanelRect = panelRect;
    // Letting go only forgets the panel: it stays a child of this view until another view attaches
    // it.
    if (!panel) {
        return;
    }
    // The sides must agree with the pivot of 0 and the kPanelBelowY set below, since Place decides
    // its flips from them.
    panelSides = kRight | kBelow;
    if (panelRect) {
        panelRect->SetAnchoredPosition({panelRect->AnchoredPosition().x, kPanelBelowY});
    }
    panel->SetPivot({0.0f, panel->Pivot().y});
    panel->SetParent(rect.Get(), false);
    panel->SetLocalPosition({0.0f, kPanelLift, 0.0f});
    // Last among its siblings, so that the other badges are not drawn over the open panel.
    GetTransform().SetAsLastSibling();
}

// MapPanel::ReleaseView calls this, so that a badge taken from the pool again does not start with
// the turns of its last target.
void MapIndicatorView::ResetRotation() {
    if (edgeArrow) {
        edgeArrow->SetLocalRotation(Quaternion::Identity());
    }
    if (uprightPart) {
        uprightPart->SetLocalRotation(Quaternion::Identity());
    }
}

} // namespace sitework
