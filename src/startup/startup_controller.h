/// The first scene's one component: settles the language and the start-screen texts, picks the phone or the tablet
/// start screen, applies the analytics consent, warms the shaders up and loads the main scene.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class GameObject;
class Text;

/// The two start-up texts that the start screen shows on its labels.
enum class StartupText : std::uint8_t { LabelA = 0, LabelB = 1, Count = 2 };

/// One start-up text in every language that has it: entry i is in the language at position i of the key list.
struct StartupTextList {
    std::vector<std::string> texts;

    static void DescribeFields(FieldTable<StartupTextList>& fields);
};

class StartupController : public ManagedBehaviour {
public:
    static constexpr std::string_view kMainScene = "scenes/main";
    /// The scene that the game opens with: it loads the main one beside it and then leaves.
    static constexpr std::string_view kStartupScene = "scenes/startup";
    static constexpr std::string_view kWarmupCountKey = "ShaderWarmupCount";
    static constexpr std::string_view kWarmupSecondsKey = "ShaderWarmupSeconds";
    /// Screens of at most this diagonal, in inches, are phones.
    static constexpr float kPhoneDiagonalInches = 6.0f;
    /// Shaders given a material between two frames; each batch ends with one warm-up of all.
    static constexpr std::size_t kWarmupBatch = 5;
    /// The image of a progress bar that fills with the load.
    static constexpr std::string_view kProgressFill = "Fill";

    Ref<GameObject> tabletLayout;
    Ref<GameObject> phoneLayout;
    Ref<Text> tabletLabel1;
    Ref<Text> tabletLabel2;
    Ref<Text> phoneLabel1;
    Ref<Text> phoneLabel2;
    Ref<GameObject> tabletPanel;
    Ref<GameObject> phonePanel;
    Ref<GameObject> tabletProgressBar;
    Ref<GameObject> phoneProgressBar;
    Ref<GameObject> activeProgressBar;
    Ref<Text> tabletStatusLabel;
    Ref<Text> phoneStatusLabel;
    Ref<Text> activeStatusLabel;
    /// Names of the shaders to warm up; empty entries and repeats are allowed.
    std::vector<std::string> warmupShaders;
    /// Of the main scene's load, 0 to 1.
    float loadProgress = 0.0f;
    std::string statusText;
    /// Language keys that have start-screen texts, in the order of each list of `textsByLanguage`.
    std::vector<std::string> languageKeys;
    /// One list per start-up text.
    std::vector<StartupTextList> textsByLanguage;
    Ref<GameObject> activePanel;
    bool isPhoneLayout = false;

    /// Indexed by `StartupText`; empty until the language is settled.
    static std::array<std::string, static_cast<std::size_t>(StartupText::Count)>& StartupTexts();

    void InitLanguage();
    void SetupLayout();
    void BeginLoading();
    void SetStatusText(std::string text);

    /// Screen diagonal in inches; infinite when the screen gives no density.
    static float ScreenDiagonal(int widthPixels, int heightPixels, float dotsPerInch);
    static bool IsPhoneScreen(int widthPixels, int heightPixels, float dotsPerInch);

    /// Distinct shaders warmed by the last start.
    int WarmedShaderCount() const { return warmedShaders; }

    static void DescribeFields(FieldTable<StartupController>& fields);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine StartupLoadRoutine();
    static void ApplyAnalyticsConsent();
    /// The start screen's bar follows the main scene's load.
    void ShowProgress(float share);

    int warmedShaders = 0;
};

} // namespace sitework
