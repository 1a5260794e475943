/// The options window: every game option of the profile, the graphics preset, the language and the usage
/// statistics, one row each. The rows are made from one table; each reads its option afresh whenever it is shown.
#pragma once

#include "screens/menu_window_id.h"
#include "ui/windows/ui_window.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sitework {

class AnimatedButton;
class MainMenuPanel;
class Dropdown;
class GameObject;
class Slider;
class Text;

/// How a row changes its option.
enum class OptionRowKind : std::uint8_t {
    /// Two values, one button for each: the first sets 0, the second 1 (swapped with `swapButtons`).
    TwoValued,
    /// A level from 0 to 10 with two step buttons and a slider.
    Level,
    /// A few values stepped through with a down and an up button.
    Stepped,
    /// The language, from a drop-down.
    Language,
};

/// One row of the options table.
struct OptionRowSpec {
    std::string_view name;
    OptionRowKind kind = OptionRowKind::Stepped;
    std::int32_t (*get)() = nullptr;
    void (*set)(std::int32_t) = nullptr;
    /// The label of each value, by value; none for levels.
    std::vector<std::int32_t> valueTexts;
    std::int32_t titleText = 0;
    std::int32_t helpText = 0;
    /// The first button sets 1 and the second 0.
    bool swapButtons = false;
    /// Whether the row can be changed now; always when unset.
    bool (*changeable)() = nullptr;
    /// For a stepped row whose ends are not its values' ends: whether the down and the up button can step now. With
    /// both false the row shows its first label, whatever its value.
    bool (*canStepDown)() = nullptr;
    bool (*canStepUp)() = nullptr;
};

/// The buttons' target for a stepped row of `count` values: one step, held at the ends.
std::int32_t StepOption(std::int32_t value, std::int32_t count, bool up);

class OptionsScreen : public UIWindow {
public:
    /// The panel whose windows this one leads to; found above it when not set.
    Ref<MainMenuPanel> menuPanel;
    static constexpr std::int32_t kMaxLevel = 10;

    /// Filled with one row per entry of the table.
    Ref<GameObject> rowParent;
    Ref<GameObject> rowPrefab;
    Ref<AnimatedButton> backButton;

    /// The rows, in the order shown.
    static std::span<const OptionRowSpec> Rows();

    /// The row of that name steps once; false when it could not change.
    bool ChangeOption(std::string_view row, bool up);

    static void DescribeFields(FieldTable<OptionsScreen>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    void OnClosed() override;

private:
    struct RowView {
        const OptionRowSpec* spec = nullptr;
        Ref<AnimatedButton> down;
        Ref<AnimatedButton> up;
        Ref<Text> value;
        Ref<Slider> slider;
        Ref<Dropdown> dropdown;
    };

    void RefreshAllRows();
    void RefreshRow(RowView& row);
    void OnButton(std::size_t row, bool up);
    void OnSlider(std::size_t row, float value);
    void SelectLanguage(int index);
    /// The folder of the cloud copies, typed by the player.
    void AskCloudFolder();
    void FillLanguageList(Dropdown& dropdown);
    void ShowHelp(const OptionRowSpec& spec);

    std::vector<RowView> rows;
    std::vector<std::string> languageNames;
    std::int32_t periodAtOpen = 0;
    std::int32_t periodNow = 0;
};

} // namespace sitework
