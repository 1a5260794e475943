// One level's button on a perk's row: locked, owned or the next one that can be chosen, and marked while chosen and not
// yet applied.
#include "screens/career/perk_step_view.h"

#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

namespace {

// Both setters store their value and then redraw in two passes: Refresh paints the look of the
// state, and RefreshSelection lays the selected look over it. The order matters because both
// passes write the frame colour and the second picture, and the later one wins. The pictures are
// not chosen by path here but copied from source images, so a changed source shows at the button's
// next redraw.
constexpr int kFrameColour = 1;
constexpr int kSelectedFrameColour = 12;
constexpr Color kLockedFrame{1.0f, 1.0f, 1.0f, 0.5f};

// A missing target or source leaves the target with the look it already had, so a button without a
// second picture can go through the same code.
void CopyLook(const Ref<Image>& target, const Ref<Image>& source) {
    if (target && source) {
        target->SetSprite(source->GetSprite());
        target->SetColor(source->GetColor());
    }
}

} // namespace

void PerkStepView::SetState(PerkStepState value) {
    state = value;
    Refresh();
    RefreshSelection();
}

// Goes through Refresh as well, since RefreshSelection cannot undo itself: after deselecting, it
// is Refresh that puts back the frame colour and second picture of the state.
void PerkStepView::SetSelected(bool value) {
    selected = value;
    Refresh();
    RefreshSelection();
}

void PerkStepView::Refresh() {
    switch (state) {
    case PerkStepState::Locked:
        CopyLook(icon, lockedSource);
        if (frame) {
            frame->SetColor(kLockedFrame);
        }
        CopyLook(secondImage, secondLockedSource);
        break;
    case PerkStepState::Available:
        CopyLook(icon, availableSource);
        if (frame) {
            frame->SetColor(ValueTextFormatter::PaletteTint(kFrameColour));
        }
        CopyLook(secondImage, secondAvailableSource);
        break;
    case PerkStepState::Owned:
        CopyLook(icon, ownedSource);
        if (frame) {
            // The same tint as for Available: an owned step differs by its icon and second
            // picture, not by its frame.
            frame->SetColor(ValueTextFormatter::PaletteTint(kFrameColour));
        }
        CopyLook(secondImage, secondOwnedSource);
        break;
    }
}

void PerkStepView::RefreshSelection() {
    if (selectionMarker) {
        selectionMarker->SetActive(selected);
    }
    // The marker is already switched off at this point. The icon is not touched below, so a
    // selected step still shows the icon of its state.
    if (!selected) {
        return;
    }
    if (frame) {
        frame->SetColor(ValueTextFormatter::PaletteTint(kSelectedFrameColour));
    }
    CopyLook(secondImage, secondSelectedSource);
}

void PerkStepView::DescribeFields(FieldTable<PerkStepView>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("icon", &PerkStepView::icon);
    fields.Require("lockedSource", &PerkStepView::lockedSource);
    fields.Require("availableSource", &PerkStepView::availableSource);
    fields.Require("ownedSource", &PerkStepView::ownedSource);
    fields.Add("selectionMarker", &PerkStepView::selectionMarker);
    fields.Add("frame", &PerkStepView::frame);
    fields.Add("secondImage", &PerkStepView::secondImage);
    fields.Add("secondSelectedSource", &PerkStepView::secondSelectedSource);
    fields.Add("secondAvailableSource", &PerkStepView::secondAvailableSource);
    fields.Add("secondOwnedSource", &PerkStepView::secondOwnedSource);
    fields.Add("secondLockedSource", &PerkStepView::secondLockedSource);
}

SITEWORK_COMPONENT(PerkStepView);

} // namespace sitework
