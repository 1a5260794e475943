// The checklist popup: a title over a picture of the time of day, a header picture and the company's logo, and a list
// of lines that the player reveals one at a time with the continue buttons; after the last line the close button shows.
#include "ui/popups/checklist_popup_view.h"

#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/checklist_row.h"
#include "ui/widgets/scroll_list_view.h"

namespace sitework {

namespace {

/// A path that the store does not hold, such as the logo of no company, leaves the image clear rather than a blank
/// box.
void ShowSprite(Image& image, std::shared_ptr<Sprite> sprite, int shownColour, int clearedColour) {
    // Whether a sprite was found is noted before the move, because the pointer can no longer be
    // relied on after it and the tint below depends on the answer.
    const bool found = sprite != nullptr;
    image.SetSprite(std::move(sprite));
    image.SetColor(ValueTextFormatter::PaletteTint(found ? shownColour : clearedColour));
}

// Unloads the sprite that the image holds and then drops the image's reference to it. An image
// without a sprite skips the unload, so calling this twice in a row is harmless.
void ReleaseSprite(Image& image) {
    if (const std::shared_ptr<Sprite> sprite = image.GetSprite()) {
        Resources::UnloadAsset(sprite);
    }
    image.SetSprite(nullptr);
}
} // namespace

// Both continue buttons share one handler, so either of them reveals the next line or closes the
// popup.
void ChecklistPopupView::Initialize() {
    lineList->Initialize();
    closeButton->GetClickEvent().Add({this, &ChecklistPopupView::CloseAnimated});
    continueButton->GetClickEvent().Add({this, &ChecklistPopupView::OnContinue});
    secondContinueButton->GetClickEvent().Add({this, &ChecklistPopupView::OnContinue});
    animator->InitializeHidden();
}

// ClearLines comes first: it returns the rows of an earlier checklist to the pool and empties the
// image paths, so it has to run before LoadHeaderImages sets those paths again. The record,
// hasRequest and the zero count must be in place before ShowNextLine, which reads all three.
void ChecklistPopupView::OnShow(const ChecklistData& record) {
    ClearLines();
    request = record;
    hasRequest = true;
    onClosed = record.onClosed;
    shownCount = 0;
    // The picture of the light as it is now; it stays while the checklist is open.
    if (InterfaceRoot::IsDaytime()) {
        LoadBackground(kDayBackground);
        titleText->SetColor(ValueTextFormatter::PaletteTint(kDarkTitleColour));
    } else {
        LoadBackground(kNightBackground);
        titleText->SetColor(ValueTextFormatter::PaletteTint(kShownColour));
    }
    LoadHeaderImages(kHeaderPicture, InterfaceRoot::GetCompanyLogoPath());
    // Hidden before ShowNextLine and not after it: a checklist of one line is complete at once,
    // and ShowNextLine then shows this button again.
    closeButton->SetVisible(false);
    titleText->SetText(request.title);
    ShowNextLine();
    animator->SetState(UIState::Normal);
}

// With three lines, OnShow reveals the first, two presses reveal the second and third, and the
// next press closes. With no lines, 0 < 0 is false and the first press closes.
void ChecklistPopupView::OnContinue() {
    if (hasRequest && shownCount < request.lines.size()) {
        ShowNextLine();
    } else {
        CloseAnimated();
    }
}

// DoClose is handed to the animator as a callback instead of being called here, so the rows and
// pictures are still in place while the popup leaves.
void ChecklistPopupView::CloseAnimated() {
    animator->SetStateThen(UIState::Hidden, {this, [this] { DoClose(false); }});
}

// Takes a row from the pool or makes one, fills it from the line at shownCount and adds it to the
// list. Nothing happens without a record or once each line is out, which keeps the index below
// within range.
void ChecklistPopupView::ShowNextLine() {
    if (!hasRequest || shownCount == request.lines.size()) {
        return;
    }
    Ref<ChecklistRow> row;
    if (!rowPool.empty()) {
        row = rowPool.back();
        rowPool.pop_back();
    } else {
        // Init runs only on a fresh copy of the template; a pooled row went through it when it was
        // made.
        row = Instantiate(rowTemplate);
        row->Init();
    }
    lineList->AddItem(Ref<RectTransform>(row->GetRect()), true);
    row->Setup(request.lines[shownCount]);
    row->SetShown(true);
    shownRows.push_back(row);
    // Raised only after Setup has used it as the index: the first call reads lines[0] and leaves
    // the count at 1. The comparison below needs the new value, so for three lines the close
    // button shows when the count goes from 2 to 3.
    ++shownCount;
    lineList->ScrollToEnd(false);
    if (shownCount == request.lines.size()) {
        closeButton->SetVisible(true);
    }
}

// Hides the shown rows and moves them to the pool, last row first. Rows A, B, C enter the pool as
// C, B, A, and since ShowNextLine takes from the back, the next checklist gets A first again. An
// empty reference is dropped and not pooled.
void ChecklistPopupView::ClearLines() {
    ClearImages();
    while (!shownRows.empty()) {
        const Ref<ChecklistRow> row = shownRows.back();
        shownRows.pop_back();
        if (row) {
            row->SetShown(false);
            rowPool.push_back(row);
        }
    }
    lineList->Clear(false);
}

// Covers the header picture and the logo only. The background has its own ClearBackground, which
// runs on closing, whereas this runs through ClearLines on each show as well.
void ChecklistPopupView::ClearImages() {
    for (const Ref<Image>& image : {headerImage, logoImage}) {
        image->SetColor(ValueTextFormatter::PaletteTint(kClearedColour));
        ReleaseSprite(*image);
    }
    headerPath.clear();
    logoPath.clear();
}

void ChecklistPopupView::ClearBackground() {
    backgroundImage->SetColor(ValueTextFormatter::PaletteTint(kClearedColour));
    ReleaseSprite(*backgroundImage);
    backgroundPath.clear();
}

// The path is copied into a member before the routine starts, since the routine reads it from
// there and a view could outlive its text. The earlier routine is stopped so that a late result
// cannot replace the newer picture.
void ChecklistPopupView::LoadBackground(std::string_view path) {
    backgroundPath = std::string(path);
    backgroundRoutine.Stop();
    backgroundRoutine = StartCoroutine(LoadBackgroundRoutine());
}

// Checks the request once per frame, so the popup can already be on screen with its lines while
// the picture is still loading.
Routine ChecklistPopupView::LoadBackgroundRoutine() {
    const AssetRequest<Sprite> request = Resources::LoadAsync<Sprite>(backgroundPath);
    while (!request.IsDone()) {
        co_await NextFrame();
    }
    ShowSprite(*backgroundImage, request.Result(), kShownColour, kClearedColour);
}

// Both paths are stored before the routine starts, because the logo's path is read only after the
// header has finished loading.
void ChecklistPopupView::LoadHeaderImages(std::string_view header, std::string_view logo) {
    headerPath = std::string(header);
    logoPath = std::string(logo);
    imagesRoutine.Stop();
    imagesRoutine = StartCoroutine(LoadHeaderImagesRoutine());
}

// Loads one picture after the other. A header that is not found does not hold back the logo:
// ShowSprite accepts the null result and the routine goes on.
Routine ChecklistPopupView::LoadHeaderImagesRoutine() {
    const AssetRequest<Sprite> header = Resources::LoadAsync<Sprite>(headerPath);
    while (!header.IsDone()) {
        co_await NextFrame();
    }
    ShowSprite(*headerImage, header.Result(), kShownColour, kClearedColour);
    const AssetRequest<Sprite> logo = Resources::LoadAsync<Sprite>(logoPath);
    while (!logo.IsDone()) {
        co_await NextFrame();
    }
    ShowSprite(*logoImage, logo.Result(), kShownColour, kClearedColour);
}

// Coroutines stop first, otherwise a load still under way could put a sprite back into an image
// that has just been cleared. Once hasRequest is false, ShowNextLine does nothing until the next
// OnShow. The base class closes last, when the view is already emptied.
void ChecklistPopupView::DoClose(bool keep) {
    StopAllCoroutines();
    ClearLines();
    // The picture of the time of day goes with the view too, rather than waiting for the next checklist.
    ClearBackground();
    animator->SetState(UIState::Hidden, true);
    hasRequest = false;
    PopupView::DoClose(keep);
}

// Each reference here is required because the methods above use it without a null check. A new
// reference that may be absent needs a check where it is used.
void ChecklistPopupView::DescribeFields(FieldTable<ChecklistPopupView>& fields) {
    fields.Inherit<BasePopupView>();
    fields.Require("titleText", &ChecklistPopupView::titleText);
    fields.Require("continueButton", &ChecklistPopupView::continueButton);
    fields.Require("closeButton", &ChecklistPopupView::closeButton);
    fields.Require("secondContinueButton", &ChecklistPopupView::secondContinueButton);
    fields.Require("lineList", &ChecklistPopupView::lineList);
    fields.Require("rowTemplate", &ChecklistPopupView::rowTemplate);
    fields.Require("headerImage", &ChecklistPopupView::headerImage);
    fields.Require("logoImage", &ChecklistPopupView::logoImage);
    fields.Require("backgroundImage", &ChecklistPopupView::backgroundImage);
    fields.Require("animator", &ChecklistPopupView::animator);
}

SITEWORK_COMPONENT(ChecklistPopupView);

} // namespace sitework
