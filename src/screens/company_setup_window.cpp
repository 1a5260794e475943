// The menu window in which the player sets up the company of the selected slot, in five steps: logo, names, colour and
// cloud copy, game rules, and the start.
#include "screens/company_setup_window.h"

#include "career/profile/game_state.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/app_config.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "data/save/file_failure_text.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/input_field.h"
#include "engine_api/canvas/widgets/toggle.h"
#include "engine_api/canvas/widgets/toggle_group.h"
#include "engine_api/input/input.h"
#include "engine_api/input/key_code.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "screens/button_state.h"
#include "screens/main_menu_panel.h"
#include "screens/menu_window_id.h"
#include "screens/option_selector_row.h"
#include "screens/slot_info_panel.h"
#include "screens/slot_summary_window.h"
#include "services/cloud/cloud_document_store.h"
#include "texts/common.h"
#include "texts/menus.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/ui_text.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

namespace sitework {

namespace {

// Keeps the choices of the five steps in the window's own fields until Start. Initialize builds
// the toggles and adds the listeners that last; OnOpened fills the page from the slot's profile
// and adds the listeners that OnClosed clears again. OnNext and OnBack set `step` first and then
// swap the panels, passing each choice on to the slot preview where there is one. OnStart ends in
// ApplyAndStart, which writes the fields to the profile and GameOptions, saves, and raises the
// request to play. Text i of this list fills the caption pair 2i and 2i + 1, so the seventh goes
// to labels 12 and 13.
constexpr std::array kLabelTexts = {text::kCompanyLogoCaption, text::kCompanyNamesCaption, text::kCompanyNameCaption,
                                    text::kCompanyNoteCaption, text::kCloudCopyCaption,    text::kCompanyColourCaption,
                                    text::kGameRulesCaption};
/// The child of a logo or colour toggle that shows the picture or the colour.
constexpr std::string_view kSwatchChild = "Swatch";

// Gives an empty reference when the toggle has no child of that name; callers test it before they
// read or set the picture.
Ref<Image> SwatchOf(const Toggle& toggle) {
    const Ref<Transform> swatch = toggle.GetTransform().Find(kSwatchChild);
    return swatch ? swatch->GetGameObject().GetComponent<Image>() : Ref<Image>();
}

// Alpha is left out, so two colours that differ only in opacity count as the same.
bool SameColour(Color32 a, Color32 b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

} // namespace

// The result has a fixed six places while the loop runs over the palette, so the two sizes must
// change together. The order is kept: place 0 is palette colour 14, place 5 is palette colour 10.
std::array<Color32, 6> CompanySetupWindow::ColourChoices() {
    std::array<Color32, 6> colours{};
    for (std::size_t i = 0; i < kColourPalette.size(); ++i) {
        colours[i] = ValueTextFormatter::PaletteColor(kColourPalette[i]);
    }
    return colours;
}

int CompanySetupWindow::ColourNumber(Color32 colour) {
    const auto colours = ColourChoices();
    // Stays -1 when nothing matches. The loop runs on after a match, so of two equal choices at
    // places 1 and 4 the answer is 5.
    int number = -1;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (SameColour(colours[i], colour)) {
            number = static_cast<int>(i) + 1;
        }
    }
    return number;
}

char32_t CompanySetupWindow::FilterNameChar(char32_t character) {
    // The range test has to come before the cast: U+013C cut down to one byte is 0x3C, the '<'
    // sign, and that letter would be refused although it is allowed.
    if (character < 0x80 && kForbiddenNameCharacters.find(static_cast<char>(character)) != std::string_view::npos) {
        return 0;
    }
    return character;
}

// Null when the window has no menu panel or the panel has no slot preview. The set-up works
// without it, so each caller tests the pointer.
SlotInfoPanel* CompanySetupWindow::Preview() const {
    return menuPanel ? menuPanel->GetSlotPreview().Get() : nullptr;
}

void CompanySetupWindow::Initialize() {
    if (!menuPanel) {
        menuPanel = GetComponentInParent<MainMenuPanel>(true);
    }
    // Start and the toggles get their listeners here and keep them. OnClosed must not clear these,
    // since OnOpened adds back only Back, Next and Close.
    startButton->GetClickEvent().Add({this, &CompanySetupWindow::OnStart});
    cloudToggle->onValueChanged.Add({this, &CompanySetupWindow::SetCloudChoice});
    for (std::size_t i = 0; i < kLabelTexts.size(); ++i) {
        MainMenuPanel::SetSplitLabel(Localization::GetText(kLabelTexts[i]), labels[2 * i].Get(),
                                     labels[2 * i + 1].Get());
    }
    // The filter judges the typed character alone, whatever the text and the position are.
    const InputField::Validator filter = [](const std::string&, int, char32_t character) {
        return FilterNameChar(character);
    };
    for (const Ref<InputField>& input : {nameInput1, nameInput2}) {
        input->SetValidator(filter);
        input->SetCharacterLimit(static_cast<int>(kNameLength));
    }
    // Only the first field is watched, because only the company name decides whether Next can be
    // pressed; the note may stay empty.
    nameInput1->onValueChanged.Add({this, &CompanySetupWindow::OnNameChanged});
    for (int i = 1; i < kStepCount; ++i) {
        ShowStep(i, false);
    }

    const Ref<ToggleGroup> logoGroup = logoParent->GetComponent<ToggleGroup>();
    for (int i = 0; i < kLogoCount; ++i) {
        const Ref<GameObject> copy = Instantiate(logoTogglePrefab, Ref<Transform>(&logoParent->GetTransform()));
        copy->SetName(fmt::format("Logo {}", i + 1));
        copy->SetActive(true);
        const Ref<Toggle> toggle = copy->GetComponent<Toggle>();
        // Switched off before it joins the group and before the listener is added, so this set-up
        // does not reach TakeLogoFromToggles.
        toggle->SetIsOn(false);
        toggle->SetGroup(logoGroup);
        toggle->onValueChanged.Add({this, &CompanySetupWindow::TakeLogoFromToggles});
        // The place in this list is the choice itself: the toggle at place i stands for logo i +
        // 1.
        logoToggles.push_back(toggle);
    }
    const Ref<ToggleGroup> colourGroup = colourParent->GetComponent<ToggleGroup>();
    const auto colours = ColourChoices();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Ref<GameObject> copy = Instantiate(colourTogglePrefab, Ref<Transform>(&colourParent->GetTransform()));
        copy->SetName(fmt::format("Colour {}", i + 1));
        copy->SetActive(true);
        const Ref<Toggle> toggle = copy->GetComponent<Toggle>();
        toggle->SetIsOn(false);
        toggle->SetGroup(colourGroup);
        // The swatch is more than a picture: TakeColourFromToggles and LoadFromProfile read the
        // colour back from it, so a toggle without one can't be chosen.
        if (const Ref<Image> swatch = SwatchOf(*toggle)) {
            swatch->SetColor(colours[i].ToColor());
        }
        toggle->onValueChanged.Add({this, &CompanySetupWindow::TakeColourFromToggles});
        colourToggles.push_back(toggle);
    }
    // The rows are made ready once here; OnOpened gives them their titles, options and current
    // values at each opening.
    for (const Ref<OptionSelectorRow>& row : {periodRow, collisionRow, operatingModeRow}) {
        row->Init();
    }
}

void CompanySetupWindow::Populate() {
    // With the debug menu on, both fields keep what they hold. Otherwise slot 2 gets the default
    // company name followed by 2.
    if (!AppConfig::IsDebugMenuEnabled()) {
        nameInput1->SetText(
            fmt::format("{} {}", Localization::GetText(text::kMenuDefaultCompany), SaveSlotManager::GetCurrentSlot()));
        nameInput2->SetText(Localization::GetText(text::kMenuDefaultNote));
    }
    SetButtonEnabled(*nextButton, true);
    SetButtonEnabled(*backButton, false);
    // The first colour and the first logo are the starting choice, so that a new company has both
    // even if the player picks nothing.
    if (!colourToggles.empty()) {
        colourToggles.front()->SetIsOn(true);
    }
    if (!logoToggles.empty()) {
        logoToggles.front()->SetIsOn(true);
    }
    cloudToggle->SetIsOn(false);
    // The choice of a cloud copy is there once the player keeps a cloud folder.
    cloudToggle->GetGameObject().SetActive(CloudDocumentStore::IsSet());
    // Set before ShowStepNumber, which reads it to choose the number and the button.
    step = 0;
    ShowStep(0, true);
    for (int i = 1; i < kStepCount; ++i) {
        ShowStep(i, false);
    }
    ShowStepNumber();
}

void CompanySetupWindow::OnOpened() {
    // Comes before the profile is read, so that LoadFromProfile has the last word over the
    // starting values.
    ReloadNow();
    backButton->GetClickEvent().Add({this, &CompanySetupWindow::OnBack});
    nextButton->GetClickEvent().Add({this, &CompanySetupWindow::OnNext});
    closeButton->GetClickEvent().Add({this, [this] { OpenBackWindow(); }});
    // Sprites are loaded at each opening and let go in OnClosed. The swatches use the key built
    // with false, the slot preview the one built with true.
    for (int i = 0; i < kLogoCount; ++i) {
        if (const Ref<Image> swatch = SwatchOf(*logoToggles[static_cast<std::size_t>(i)])) {
            swatch->SetSprite(Resources::Load<Sprite>(SlotInfoPanel::LogoPath(GameState::BuildSlotKey(i + 1, false))));
        }
    }
    const GameState& profile = SaveSlotManager::GetCurrentGameState();
    if (titleText) {
        titleText->textId = profile.isNewGame ? text::kMenuSetupTitle : text::kMenuEditTitle;
        titleText->Localize();
    }
    // A new company takes its colour and logo from the toggles that are on, which also fills the
    // preview. An existing one goes the other way, from the profile to the toggles.
    if (profile.isNewGame) {
        TakeColourFromToggles(true);
        TakeLogoFromToggles(true);
        // Must run before the three options are read below, or the rows would show the settings of
        // the game played before.
        GameOptions::ResetToDefaults();
    } else {
        LoadFromProfile();
    }
    // The rows change only these copies; GameOptions gets them back in ApplyAndStart. The names
    // differ on the two sides: the period goes through the day length, and collision damage
    // through the speed limit warnings.
    operatingModeChoice = GameOptions::GetControlScheme();
    periodLengthChoice = GameOptions::GetDayLength();
    collisionDamageChoice = GameOptions::GetSpeedLimitWarnings();

    const auto textOf = [](TextId id) { return Localization::GetText(id); };
    // The choice is a place in this list and not a number of minutes: 0 is 45, 1 is 60 and 2 is
    // 90.
    std::vector<std::string> periods;
    for (const int minutes : kPeriodMinutes) {
        periods.push_back(Localization::Format(text::kPeriodMinutes, minutes));
    }
    periodRow->Setup({textOf(text::kPeriodLengthTitle),
                      {this, &CompanySetupWindow::SetPeriodLengthChoice},
                      std::move(periods),
                      periodLengthChoice});
    // The row works with places, so the flag becomes 1 for on and 0 for off;
    // SetCollisionDamageChoice turns 1 back into true.
    collisionRow->Setup({textOf(text::kCollisionDamageTitle),
                         {this, &CompanySetupWindow::SetCollisionDamageChoice},
                         {textOf(text::kOptionOff), textOf(text::kOptionOn)},
                         collisionDamageChoice ? 1 : 0});
    operatingModeRow->Setup({textOf(text::kOperatingModeTitle),
                             {this, &CompanySetupWindow::SetOperatingModeChoice},
                             {textOf(text::kOperatingModeSimple), textOf(text::kOperatingModeRealistic),
                              textOf(text::kOperatingModeExpert)},
                             operatingModeChoice});
    // The toggles switched on while the window opened show so at once, where a fade would start from nothing.
    for (const Ref<GameObject>& parent : {logoParent, colourParent}) {
        parent->SetActive(false);
        parent->SetActive(true);
    }
    // For a new company the preview hides the names until OnNext leaves the names step and sets
    // them.
    if (SlotInfoPanel* preview = Preview()) {
        preview->SetHighlighted(true);
        if (profile.isNewGame) {
            preview->SetNewMarker(false);
            preview->SetNamesShown(false);
        }
    }
}

// Used only for a slot that already holds a company. The preview is filled from the slot first,
// then the fields and toggles follow the profile.
void CompanySetupWindow::LoadFromProfile() {
    const int slot = SaveSlotManager::GetCurrentSlot();
    const GameState& profile = SaveSlotManager::GetCurrentGameState();
    if (SlotInfoPanel* preview = Preview()) {
        preview->ShowSlot(slot, false, false);
    }
    nameInput1->SetText(profile.name);
    nameInput2->SetText(profile.note);
    const Color32 colour(profile.colour[0], profile.colour[1], profile.colour[2], profile.colour[3]);
    // Stops at the first swatch with the saved colour. When none has it, no toggle is switched
    // here.
    for (const Ref<Toggle>& toggle : colourToggles) {
        const Ref<Image> swatch = SwatchOf(*toggle);
        if (swatch && Color32(swatch->GetColor()) == colour) {
            toggle->SetIsOn(true);
            break;
        }
    }
    // The logo is found by comparing keys: the key of each number from 1 to 6 is built until one
    // equals the profile's, and number 3 switches on the toggle at place 2.
    const std::string key = profile.GetSlotKey(false);
    for (int i = 0; i < kLogoCount; ++i) {
        if (GameState::BuildSlotKey(i + 1, false) == key) {
            logoToggles[static_cast<std::size_t>(i)]->SetIsOn(true);
            break;
        }
    }
    cloudToggle->SetIsOn(profile.cloudSync);
    // A company that already has a cloud copy keeps the toggle even when no cloud folder is set,
    // so that the player can still switch the copy off.
    cloudToggle->GetGameObject().SetActive(CloudDocumentStore::IsSet() || profile.cloudSync);
}

void CompanySetupWindow::OnClosed() {
    ClearContent();
    // Undoes what OnOpened added. Without this, a second opening would add the listeners again and
    // one press of Next would call OnNext twice, skipping a step.
    backButton->GetClickEvent().Clear();
    nextButton->GetClickEvent().Clear();
    closeButton->GetClickEvent().Clear();
    for (const Ref<Toggle>& toggle : logoToggles) {
        if (const Ref<Image> swatch = SwatchOf(*toggle)) {
            swatch->SetSprite(nullptr);
        }
    }
    if (SlotInfoPanel* preview = Preview()) {
        preview->Clear();
        preview->SetHighlighted(false);
    }
}

void CompanySetupWindow::TakeColourFromToggles(bool on) {
    // A change of choice in a group switches one toggle off and another on; only the switching on
    // counts.
    if (!on) {
        return;
    }
    // The event says on or off but not which toggle it was, so the toggles are searched for the
    // one that is on.
    for (const Ref<Toggle>& toggle : colourToggles) {
        if (toggle->IsOn()) {
            if (const Ref<Image> swatch = SwatchOf(*toggle)) {
                chosenColour = Color32(swatch->GetColor());
                if (SlotInfoPanel* preview = Preview()) {
                    preview->SetColor(chosenColour);
                }
            }
            return;
        }
    }
}

void CompanySetupWindow::TakeLogoFromToggles(bool on) {
    if (!on) {
        return;
    }
    for (std::size_t i = 0; i < logoToggles.size(); ++i) {
        if (logoToggles[i]->IsOn()) {
            // Logos are numbered from 1, so the toggle at place 2 gives logo 3. This number is
            // what ApplyAndStart stores.
            logoIndex = static_cast<int>(i) + 1;
            if (SlotInfoPanel* preview = Preview()) {
                preview->SetLogo(GameState::BuildSlotKey(logoIndex, true));
            }
            return;
        }
    }
}

// An empty name closes the way to the next step, except with the debug menu on. OnNext makes the
// same test when it enters the names step.
void CompanySetupWindow::OnNameChanged(const std::string& text) {
    SetButtonEnabled(*nextButton, !text.empty() || AppConfig::IsDebugMenuEnabled());
}

// OnNext, OnStart and ApplyAndStart read this field and not the toggle.
void CompanySetupWindow::SetCloudChoice(bool on) {
    cloudChoice = on;
}

// The index must lie between 0 and kStepCount - 1, as it is not checked. A step may lack its panel
// or its group. A hidden step also stops taking input, so that it can't catch clicks meant for the
// one shown.
void CompanySetupWindow::ShowStep(int index, bool shown) {
    const auto at = static_cast<std::size_t>(index);
    if (stepPanels[at]) {
        stepPanels[at]->SetActive(shown);
    }
    if (stepGroups[at]) {
        stepGroups[at]->SetInteractable(shown);
        stepGroups[at]->SetBlocksRaycasts(shown);
    }
}

// The caller sets `step` to the new step beforehand, because ShowStepNumber reads the field and
// not these arguments.
void CompanySetupWindow::SwitchStep(int from, int to) {
    ShowStep(from, false);
    ShowStep(to, true);
    ShowStepNumber();
}

// Counts from 1 for the player: step 4 reads "5 / 5". There Start takes the place of Next, so one
// of the two is visible at each step.
void CompanySetupWindow::ShowStepNumber() {
    if (stepText) {
        stepText->SetText(fmt::format("{} / {}", step + 1, kStepCount));
    }
    startButton->SetVisible(step == kStepCount - 1);
    nextButton->SetVisible(step != kStepCount - 1);
}

void CompanySetupWindow::Update() {
    // Return, or a controller's A, goes on as the page's own button does: Next to the following step, Start on the
    // last. A dialog over the page, such as the question whether to stop the cloud copy, takes the key for its own
    // answer, and so does a control that the player went to with the arrows or the stick (the slot whose press opened
    // the page among them).
    if (!Input::GetKeyDown(KeyCode::Return) && !Input::GetKeyDown(KeyCode::KeypadEnter) &&
        !Input::GetKeyDown(KeyCode::PadA)) {
        return;
    }
    if (InterfaceRoot::ActiveModal() || EventSystem::SubmittedThisFrame()) {
        return;
    }
    // The key works only where a click would, so an empty company name that disables Next also
    // stops Return.
    const auto takes = [](const Ref<AnimatedButton>& button) {
        return button && button->IsActiveAndEnabled() && button->IsInteractable();
    };
    if (step < kStepCount - 1 && takes(nextButton)) {
        OnNext();
    } else if (step == kStepCount - 1 && takes(startButton)) {
        OnStart();
    }
}

void CompanySetupWindow::OnNext() {
    SlotInfoPanel* preview = Preview();
    switch (step) {
    case 0:
        step = 1;
        // Next was enabled on the logo step, which needs no text, so the name has to be tested on
        // arrival here.
        SetButtonEnabled(*nextButton, !nameInput1->GetText().empty() || AppConfig::IsDebugMenuEnabled());
        SetButtonEnabled(*backButton, true);
        SwitchStep(0, 1);
        break;
    case 1:
        step = 2;
        SwitchStep(1, 2);
        if (preview) {
            // The names reach the preview only when the player leaves their step, not with each
            // letter typed.
            preview->SetNames(nameInput1->GetText(), nameInput2->GetText(), true);
        }
        break;
    case 2:
        step = 3;
        if (cloudChoice && preview) {
            preview->SetCloudMarker(true);
        }
        SwitchStep(2, 3);
        break;
    case 3:
        step = 4;
        SwitchStep(3, 4);
        // Nothing follows the last step; OnBack enables Next again when the player returns from
        // it.
        SetButtonEnabled(*nextButton, false);
        break;
    default: break;
    }
}

void CompanySetupWindow::OnBack() {
    SlotInfoPanel* preview = Preview();
    switch (step) {
    case 1:
        step = 0;
        SetButtonEnabled(*backButton, false);
        // The names step may have left Next disabled by an empty name. The logo step always lets
        // the player go on.
        SetButtonEnabled(*nextButton, true);
        SwitchStep(1, 0);
        break;
    case 2:
        step = 1;
        SwitchStep(2, 1);
        if (preview) {
            // The names leave the preview while they are being edited, and the next OnNext sets
            // them anew.
            preview->SetNamesShown(false);
        }
        break;
    case 3:
        step = 2;
        SwitchStep(3, 2);
        break;
    case 4:
        step = 3;
        if (preview) {
            preview->SetCloudMarker(false);
        }
        SwitchStep(4, 3);
        SetButtonEnabled(*nextButton, true);
        break;
    default: break;
    }
}

void CompanySetupWindow::OnStart() {
    const GameState& profile = SaveSlotManager::GetCurrentGameState();
    // Asks only when an existing company has a cloud copy and the choice is now off. A new
    // company, one without a copy, or one that keeps it goes straight on.
    if (profile.isNewGame || !profile.cloudSync || cloudChoice) {
        ApplyAndStart();
        return;
    }
    // Switching the cloud copy off for a company that has one asks first.
    PopupManager::ShowConfirm(Localization::GetText(text::kCloudOffTitle), Localization::GetText(text::kCloudOffText),
                              {this, &CompanySetupWindow::ApplyAndStart}, {},
                              Localization::GetText(text::kSwitchOffCloud), Localization::GetText(text::kCancel));
}

void CompanySetupWindow::ApplyAndStart() {
    const int slot = SaveSlotManager::GetCurrentSlot();
    // Slot 0 means that none is selected; nothing has been changed yet at this point.
    if (slot == 0) {
        Log::Warning("the company set-up started with no slot selected");
        return;
    }
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    const bool isNew = profile.isNewGame;
    // `slotId` takes the number of the logo, not of the save slot: logo 3 in slot 1 stores 3 here.
    profile.slotId = logoIndex;
    profile.name = nameInput1->GetText();
    profile.note = nameInput2->GetText();
    profile.colour = {chosenColour.r, chosenColour.g, chosenColour.b, chosenColour.a};
    // Written before the save along with the profile. When the save fails these values stay set,
    // and the next press of Start writes them again from the page.
    GameOptions::SetControlScheme(operatingModeChoice);
    GameOptions::SetDayLength(periodLengthChoice);
    GameOptions::SetSpeedLimitWarnings(collisionDamageChoice);
    profile.cloudSync = cloudChoice;
    if (isNew) {
        Log::Info("new company: logo {}, colour {}", logoIndex, ColourNumber(chosenColour));
    }

    // The company is kept in its slot at once, so that it is there however the game goes on.
    const SaveResult saved = SaveFileStore::TrySaveGame();
    if (!saved.saved) {
        // A data folder that may not be written: the player is told, and the set-up stays open to try again.
        PopupManager::ShowMessage(Localization::GetText(text::kSlotNoticeTitle),
                                  WithDataFolder(Localization::Format(text::kMenuSaveFailed, saved.message)));
        return;
    }
    // Reached only after a successful save, so the summary page and the start of the game don't
    // come before the company is on disk.
    SaveSlotManager::SelectSlot(slot);
    if (menuPanel) {
        menuPanel->ShowPage(MenuWindowId::Summary);
    }
    // The company is made: its game starts.
    if (SlotSummaryWindow::PlayRequested().HasListeners()) {
        SlotSummaryWindow::PlayRequested().Raise();
    }
}

// The menu panel, step groups, step text and title are not marked as required, and the code tests
// each of them before use. Buttons, name fields, rows and toggle parents are required and used
// without a test.
void CompanySetupWindow::DescribeFields(FieldTable<CompanySetupWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Add("menuPanel", &CompanySetupWindow::menuPanel);
    fields.Require("stepPanels", &CompanySetupWindow::stepPanels);
    fields.Add("stepGroups", &CompanySetupWindow::stepGroups);
    fields.Require("backButton", &CompanySetupWindow::backButton);
    fields.Require("nextButton", &CompanySetupWindow::nextButton);
    fields.Require("startButton", &CompanySetupWindow::startButton);
    fields.Require("closeButton", &CompanySetupWindow::closeButton);
    fields.Require("nameInput1", &CompanySetupWindow::nameInput1);
    fields.Require("nameInput2", &CompanySetupWindow::nameInput2);
    fields.Require("cloudToggle", &CompanySetupWindow::cloudToggle);
    fields.Require("periodRow", &CompanySetupWindow::periodRow);
    fields.Require("collisionRow", &CompanySetupWindow::collisionRow);
    fields.Require("operatingModeRow", &CompanySetupWindow::operatingModeRow);
    fields.Add("labels", &CompanySetupWindow::labels);
    fields.Require("logoTogglePrefab", &CompanySetupWindow::logoTogglePrefab);
    fields.Require("colourTogglePrefab", &CompanySetupWindow::colourTogglePrefab);
    fields.Require("logoParent", &CompanySetupWindow::logoParent);
    fields.Require("colourParent", &CompanySetupWindow::colourParent);
    fields.Add("stepText", &CompanySetupWindow::stepText);
    fields.Add("titleText", &CompanySetupWindow::titleText);
}

SITEWORK_COMPONENT(CompanySetupWindow);

} // namespace sitework
