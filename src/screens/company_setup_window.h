/// The menu window in which the player sets up the company of the selected slot, in five steps: logo, names,
/// colour and cloud copy, game rules, and the start. The main menu's slot card shows the choices as they are made.
#pragma once

#include "career/profile/game_state.h"
#include "engine_api/math/color.h"
#include "ui/windows/ui_window.h"

#include <array>
#include <string>
#include <vector>

namespace sitework {

class AnimatedButton;
class MainMenuPanel;
class CanvasGroup;
class GameObject;
class InputField;
class OptionSelectorRow;
class Text;
class Toggle;
class UIText;

class CompanySetupWindow : public UIWindow {
public:
    /// The panel whose windows this one leads to; found above it when not set.
    Ref<MainMenuPanel> menuPanel;
    static constexpr int kStepCount = 5;
    static constexpr int kLogoCount = 6;
    /// Palette colours that a company may take, in the order shown.
    static constexpr std::array<int, 6> kColourPalette = {14, 16, 17, 20, 19, 10};
    /// Characters that a company name may not hold: they would break the lines of reports and file names.
    static constexpr std::string_view kForbiddenNameCharacters = "<>[]{}\\/|\"*?:;";
    static constexpr std::size_t kNameLength = GameState::kNameLength;
    static constexpr std::array<int, 3> kPeriodMinutes = {45, 60, 90};

    int step = 0;
    Color32 chosenColour{255, 255, 255, 255};
    int logoIndex = 1;
    bool cloudChoice = false;
    int operatingModeChoice = 0;
    int periodLengthChoice = 1;
    bool collisionDamageChoice = true;

    std::array<Ref<GameObject>, kStepCount> stepPanels;
    std::array<Ref<CanvasGroup>, kStepCount> stepGroups;
    Ref<AnimatedButton> backButton;
    Ref<AnimatedButton> nextButton;
    Ref<AnimatedButton> startButton;
    Ref<AnimatedButton> closeButton;
    Ref<InputField> nameInput1;
    Ref<InputField> nameInput2;
    Ref<Toggle> cloudToggle;
    Ref<OptionSelectorRow> periodRow;
    Ref<OptionSelectorRow> collisionRow;
    Ref<OptionSelectorRow> operatingModeRow;
    /// Seven pairs of caption texts.
    std::array<Ref<Text>, 14> labels;
    Ref<GameObject> logoTogglePrefab;
    Ref<GameObject> colourTogglePrefab;
    Ref<GameObject> logoParent;
    /// Holds the toggle group that lets one colour be on.
    Ref<GameObject> colourParent;
    Ref<Text> stepText;
    /// Names a new company's set-up, or the change of one that the slot holds.
    Ref<UIText> titleText;

    void Update() override;
    void OnBack();
    void OnNext();
    void OnStart();
    void OnNameChanged(const std::string& text);
    void SetCloudChoice(bool on);
    void TakeColourFromToggles(bool on);
    void TakeLogoFromToggles(bool on);
    void SetPeriodLengthChoice(int index) { periodLengthChoice = index; }
    void SetCollisionDamageChoice(int index) { collisionDamageChoice = index == 1; }
    void SetOperatingModeChoice(int index) { operatingModeChoice = index; }

    /// The character, or 0 to refuse it.
    static char32_t FilterNameChar(char32_t character);
    /// The colours of `kColourPalette`.
    static std::array<Color32, 6> ColourChoices();
    /// 1-based position of the last choice with the colour's red, green and blue; -1 when none has them.
    static int ColourNumber(Color32 colour);

    static void DescribeFields(FieldTable<CompanySetupWindow>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    void OnOpened() override;
    void OnClosed() override;

private:
    void LoadFromProfile();
    void ApplyAndStart();
    void SwitchStep(int from, int to);
    void ShowStep(int index, bool shown);
    void ShowStepNumber();
    class SlotInfoPanel* Preview() const;

    std::vector<Ref<Toggle>> logoToggles;
    std::vector<Ref<Toggle>> colourToggles;
};

} // namespace sitework
