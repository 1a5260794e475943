/// The full-screen overlay that hides work of several frames: switching machines, starting or leaving a mission,
/// leaving the game. A caller hands it a routine; the overlay fades in, runs every queued routine one after another
/// behind it, waits for the world to finish streaming, calls its callers back and fades out. The game is busy all
/// the while. One overlay sits in the scene; callers use the static operations.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/color.h"
#include "engine_api/objects/delegate.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class CanvasGroup;
class ILoadingWorld;
class RandomTextList;
class RawImage;
class Slider;
class Text;

/// Parts of the overlay; the flags of all requests of one showing are joined.
enum LoadingElements : std::int32_t {
    kLoadingMessage = 1,
    kLoadingHint = 2,
    kLoadingProgressBar = 4,
    /// No background picture: a plain dark background.
    kLoadingPlainBackground = 8,
};

enum class LoadingState : std::int32_t { Idle = 0, FadingIn = 1, RunningRoutines = 2, Finishing = 3 };

class LoadingScreen : public ManagedBehaviour {
public:
    /// Seconds of unscaled time that the streaming wait may take after the latest request.
    static constexpr float kStreamingDeadline = 30.0f;
    static constexpr float kFinishPause = 1.0f;
    static constexpr float kProgressStep = 0.02f;
    static constexpr int kSettleFrames = 30;
    /// The palette colour over a picture; without one the background keeps the colour that its prefab gives it.
    static constexpr int kPictureColor = 1;
    static constexpr const char* kHintListPrefab = "ui/loading/hints";

    /// Queues `routine` behind the overlay. A request during the finish of a showing starts a new one at full
    /// alpha at once; the done callbacks of the earlier one run first.
    static void Show(Routine routine, Action onDone = {}, Action onTimeout = {}, bool waitForStreaming = false,
                     std::int32_t elementFlags = 0, bool showInstantly = false);
    static void SetMessage(std::string_view text);
    /// 0 to 1.
    static void SetProgress(float value);
    static LoadingState State();
    static Ref<LoadingScreen> Instance();
    /// The world behind the overlay; none counts as settled at once.
    static void SetWorld(Ref<ILoadingWorld> world);
    static Ref<ILoadingWorld> World();

    bool IsShown() const { return isShown; }

    Ref<CanvasGroup> canvasGroup;
    Ref<RawImage> background;
    Ref<Text> messageText;
    Ref<Text> hintText;
    Ref<Slider> progressBar;
    /// The word that the overlay is loading and its rule: up while the work runs, gone as the overlay fades off
    /// what is ready behind it.
    Ref<GameObject> title;
    Ref<GameObject> titleRule;
    /// Seconds.
    float fadeDuration = 0.75f;
    /// The picture behind the overlay; none leaves the background a plain tint.
    std::string backgroundPath;

    static void DescribeFields(FieldTable<LoadingScreen>& fields);

protected:
    void Awake() override;
    void OnManagedUpdate() override;
    void OnDestroy() override;

private:
    static void Request(Routine routine, Action onDone, Action onTimeout, bool waitForStreaming,
                        std::int32_t elementFlags, bool showInstantly);
    Routine ShowRoutine(bool showInstantly);
    Routine FadeIn();
    Routine FadeOut();
    void ShowImmediate();
    void HideImmediate();
    void ShowElements(bool show);
    void ShowTitle(bool show);
    void Tint(Color color);
    void TintPlain() { Tint(plainColor); }
    static Color PictureTint();
    void LoadBackground();
    void UnloadBackground();
    bool ShowsPicture() const;
    void ClearRequests();
    void RunDoneCallbacks();
    std::string GetHintText() const;

    Ref<RandomTextList> hintList;
    /// The background's own colour, taken from the prefab before any tint: the theme's backdrop.
    Color plainColor;
    float targetProgress = 0.0f;
    bool waitForStreaming = false;
    bool isShown = false;
    std::deque<Routine> routines;
    std::vector<Action> onDoneCallbacks;
    std::vector<Action> onTimeoutCallbacks;
    Coroutine showRoutine;
    /// Counts the showings, so that a showing that was replaced while it called back stops there.
    std::uint32_t showing = 0;
};

} // namespace sitework
