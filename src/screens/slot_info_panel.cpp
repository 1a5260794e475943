// The card of one save slot: the company's two name lines, its colour and its logo, and markers for a new slot, a cloud
// copy and the highlight.
#include "screens/slot_info_panel.h"

#include "career/profile/game_state.h"
#include "career/save/save_slot_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"

#include <algorithm>

namespace sitework {

namespace {

// Shows a save slot's game state on a card and loads the slot's logo by its key. ShowSlot reads
// the state and hands it to the small setters, each of which skips a part the card does not have.
// The logo takes a longer path: SetLogo records the key and marks the load as pending, LoadLogo or
// a direct load fetches the sprite, and ShowLogoSprite ends the wait. OnEnable takes up a load
// that is still pending, and ClearLogo resets all of this state.
void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

} // namespace

// The dots of a key become folder separators: a key "a.b" leads to "a/b" under the logo folder.
std::string SlotInfoPanel::LogoPath(std::string_view key) {
    std::string path(key);
    std::replace(path.begin(), path.end(), '.', '/');
    return std::string(kLogoFolder) + path;
}

void SlotInfoPanel::Init() {
    ManagedBehaviour::Init();
    Clear();
}

// The new-slot marker and the highlight are not touched here; they change only through their own
// setters.
void SlotInfoPanel::Clear() {
    SetNames({}, {}, false);
    SetCloudMarker(false);
    if (colourImage) {
        colourImage->SetColor(ValueTextFormatter::PaletteTint(kEmptyColour));
    }
    ClearLogo();
}

void SlotInfoPanel::ClearLogo() {
    // Stopped first, or a load still under way could put its sprite on the card after it was
    // cleared.
    logoRoutine.Stop();
    if (logoImage) {
        logoImage->SetColor(ValueTextFormatter::PaletteTint(kNoLogoColour));
        // The local pointer keeps the sprite alive while the image lets go of it; only then is it
        // handed over for unloading.
        if (std::shared_ptr<Sprite> shown = logoImage->GetSprite()) {
            logoImage->SetSprite(nullptr);
            Resources::UnloadAsset(std::move(shown));
        }
    }
    // With the old key kept, SetLogo would take the same logo for one already shown and return
    // early.
    logoKey.clear();
    logoPending = false;
}

void SlotInfoPanel::ShowSlot(int slot, bool showCloud, bool showNames) {
    const GameState& profile = SaveSlotManager::GetSlotGameState(slot);
    SetLogo(profile.GetSlotKey(true));
    const auto& colour = profile.colour;
    SetColor(Color32(colour[0], colour[1], colour[2], colour[3]));
    SetNames(profile.name, profile.note, showNames);
    SetNewMarker(false);
    // The marker needs both the caller's wish and a slot that has cloud sync on.
    SetCloudMarker(showCloud && profile.cloudSync);
}

void SlotInfoPanel::SetNames(std::string_view line1, std::string_view line2, bool show) {
    if (nameLine1Text) {
        nameLine1Text->SetText(line1);
    }
    if (nameLine2Text) {
        nameLine2Text->SetText(line2);
    }
    SetNamesShown(show);
}

void SlotInfoPanel::SetColor(Color32 colour) {
    if (colourImage) {
        colourImage->SetColor(colour.ToColor());
    }
}

void SlotInfoPanel::SetNamesShown(bool shown) {
    SetShown(namesRoot, shown);
}

void SlotInfoPanel::SetCloudMarker(bool shown) {
    SetShown(cloudMarker, shown);
}

void SlotInfoPanel::SetNewMarker(bool shown) {
    SetShown(newMarker, shown);
}

// With a canvas group, only a highlighted card takes input.
void SlotInfoPanel::SetHighlighted(bool highlighted) {
    SetShown(highlight, highlighted);
    if (canvasGroup) {
        canvasGroup->SetInteractable(highlighted);
        canvasGroup->SetBlocksRaycasts(highlighted);
    }
}

// A repeated key returns at once, so showing the same slot again neither reloads its logo nor
// restarts a load under way. A new key stops the old load first, so that a late result cannot
// replace the newer logo.
void SlotInfoPanel::SetLogo(std::string_view key) {
    if (key == logoKey) {
        return;
    }
    logoKey = std::string(key);
    logoRoutine.Stop();
    logoPending = true;
    // An active card loads over several frames; an inactive one loads within this call.
    if (GetGameObject().IsActiveInHierarchy()) {
        logoRoutine = StartCoroutine(LoadLogo(logoKey));
    } else {
        ShowLogoSprite(Resources::Load<Sprite>(LogoPath(logoKey)));
    }
}

// Starts the load again from the stored key when it was never finished and no routine is working
// on it. A finished logo is not pending and is left alone.
void SlotInfoPanel::OnEnable() {
    if (logoPending && !logoRoutine.IsRunning()) {
        logoRoutine = StartCoroutine(LoadLogo(logoKey));
    }
}

// The key is taken by value, so the routine keeps its own copy across frames even when logoKey
// changes.
Routine SlotInfoPanel::LoadLogo(std::string key) {
    const AssetRequest<Sprite> request = Resources::LoadAsync<Sprite>(LogoPath(key));
    while (!request.IsDone()) {
        co_await NextFrame();
    }
    ShowLogoSprite(request.Result());
}

void SlotInfoPanel::ShowLogoSprite(std::shared_ptr<Sprite> sprite) {
    // Cleared even when the card has no logo image, so OnEnable does not load the logo again for
    // nothing.
    logoPending = false;
    if (!logoImage) {
        return;
    }
    logoImage->SetColor(ValueTextFormatter::PaletteTint(kLogoColour));
    logoImage->SetSprite(std::move(sprite));
}

void SlotInfoPanel::DescribeFields(FieldTable<SlotInfoPanel>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("canvasGroup", &SlotInfoPanel::canvasGroup);
    fields.Add("logoImage", &SlotInfoPanel::logoImage);
    fields.Add("colourImage", &SlotInfoPanel::colourImage);
    fields.Add("nameLine1Text", &SlotInfoPanel::nameLine1Text);
    fields.Add("nameLine2Text", &SlotInfoPanel::nameLine2Text);
    fields.Add("namesRoot", &SlotInfoPanel::namesRoot);
    fields.Add("newMarker", &SlotInfoPanel::newMarker);
    fields.Add("cloudMarker", &SlotInfoPanel::cloudMarker);
    fields.Add("highlight", &SlotInfoPanel::highlight);
}

SITEWORK_COMPONENT(SlotInfoPanel);

} // namespace sitework
