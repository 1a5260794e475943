// The full-screen overlay that hides work of several frames: switching machines, starting or leaving a mission, leaving
// the game.
#include "ui/loading/loading_screen.h"

#include "data/config/game_flags.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/raw_image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/slider.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/core/memory_util.h"
#include "ui/canvas/interface_root.h"
#include "ui/loading/activity_indicator.h"
#include "ui/loading/loading_world.h"
#include "ui/loading/random_text_list.h"
#include "ui/popups/popup_manager.h"

#include <utility>

namespace sitework {

namespace {
// Shared by the static operations and the overlay's coroutine, and kept apart from the component
// so that the state and the world can be read without an overlay. The deadline is a point in
// unscaled time, not a duration.
struct LoadingStatics {
    Ref<LoadingScreen> instance;
    Ref<ILoadingWorld> world;
    std::int32_t elementFlags = 0;
    float deadline = 0.0f;
    LoadingState state = LoadingState::Idle;
};
EngineStatic<LoadingStatics> statics;

bool Has(std::int32_t bits) {
    return (statics->elementFlags & bits) != 0;
}
} // namespace

Ref<LoadingScreen> LoadingScreen::Instance() {
    return statics->instance;
}

LoadingState LoadingScreen::State() {
    return statics->state;
}

void LoadingScreen::SetWorld(Ref<ILoadingWorld> world) {
    statics->world = world;
}

Ref<ILoadingWorld> LoadingScreen::World() {
    return statics->world;
}

void LoadingScreen::Awake() {
    ManagedBehaviour::Awake();
    // The static operations find the overlay through this; a request made earlier is logged and
    // dropped.
    statics->instance = this;
    canvasGroup->SetAlpha(0.0f);
    if (background) {
        // Must come before the first tint, which overwrites the colour that the prefab gave.
        plainColor = background->GetColor();
    }
    TintPlain();
    for (GameObject* part :
         {messageText ? &messageText->GetGameObject() : nullptr, hintText ? &hintText->GetGameObject() : nullptr,
          progressBar ? &progressBar->GetGameObject() : nullptr}) {
        if (part) {
            part->SetActive(false);
        }
    }
    GetGameObject().SetActive(true);
    const Ref<GameObject> hints = Resources::LoadPrefab(kHintListPrefab);
    // The list is read straight from the loaded prefab; no copy is placed in the scene.
    hintList = hints ? hints->GetComponent<RandomTextList>() : Ref<RandomTextList>();
    if (!hintList) {
        Log::Error(*this, "the loading hints {} are missing; the overlay shows none", kHintListPrefab);
    }
}

void LoadingScreen::OnDestroy() {
    UnsubscribeAll();
    if (isShown) {
        // Lifts the cover that ShowElements put over the game messages, since a destroyed overlay
        // no longer reaches its fade out.
        PopupManager::SetGameMessagesCovered(false);
    }
    // Another overlay may have registered itself since; its entry stays.
    if (statics->instance.Get() == this) {
        statics->instance = nullptr;
    }
}

void LoadingScreen::Show(Routine routine, Action onDone, Action onTimeout, bool waitForStreaming,
                         std::int32_t elementFlags, bool showInstantly) {
    Request(std::move(routine), std::move(onDone), std::move(onTimeout), waitForStreaming, elementFlags, showInstantly);
}

// Adds a request to the current showing or starts one, depending on the state. Without an overlay
// the routine is dropped, neither callback runs and the busy flag stays as it was.
void LoadingScreen::Request(Routine routine, Action onDone, Action onTimeout, bool wait, std::int32_t flags,
                            bool showInstantly) {
    LoadingScreen* screen = statics->instance.Get();
    if (!screen) {
        Log::Error("a loading overlay was asked for while there is none");
        return;
    }
    GameFlags::SetBusy(true);
    if (wait && !Has(kLoadingMessage)) {
        flags |= kLoadingProgressBar;
    }
    statics->elementFlags |= flags;
    // Each request moves the deadline, and the time its routines take counts too: asked at 100 s,
    // the limit is 130 s, so work that ends at 112 s and the one second pause leave 17 s for
    // streaming.
    statics->deadline = Time::UnscaledTime() + kStreamingDeadline;
    // Moves the arguments away, so it may run once at most. The finishing case leaves it uncalled
    // because it still has to pass them on.
    const auto join = [&] {
        screen->routines.push_back(std::move(routine));
        if (onDone) {
            screen->onDoneCallbacks.push_back(std::move(onDone));
        }
        if (onTimeout) {
            screen->onTimeoutCallbacks.push_back(std::move(onTimeout));
        }
    };
    switch (statics->state) {
    case LoadingState::Idle:
        join();
        screen->waitForStreaming = wait;
        screen->showRoutine = screen->StartCoroutine(screen->ShowRoutine(showInstantly));
        break;
    case LoadingState::FadingIn:
    case LoadingState::RunningRoutines:
        join();
        // One request that waits makes the whole showing wait; a later one that doesn't cannot
        // take that back.
        screen->waitForStreaming = screen->waitForStreaming || wait;
        break;
    case LoadingState::Finishing: {
        // The earlier requests' work is done; they are told so before the new showing clears their callbacks.
        screen->RunDoneCallbacks();
        // The old coroutine would otherwise go on to fade out and hide the overlay under the new
        // showing.
        screen->showRoutine.Stop();
        // The nested request has to find the idle state, or it would land in this case again.
        statics->state = LoadingState::Idle;
        screen->HideImmediate();
        // Hiding cleared the joined flags, so this request's own are passed again and the earlier
        // showing's don't carry over.
        Request(std::move(routine), std::move(onDone), std::move(onTimeout), wait, flags, true);
        break;
    }
    }
}

// With the message flag set, ShowElements empties the text once the overlay is up, so a message
// set during the fade in is lost; set it from the routine.
void LoadingScreen::SetMessage(std::string_view text) {
    if (LoadingScreen* screen = statics->instance.Get(); screen && screen->messageText) {
        screen->messageText->SetText(text);
    }
}

// Sets only the target; OnManagedUpdate moves the bar towards it.
void LoadingScreen::SetProgress(float value) {
    if (LoadingScreen* screen = statics->instance.Get()) {
        screen->targetProgress = Mathf::Clamp01(value);
    }
}

void LoadingScreen::RunDoneCallbacks() {
    // Moved out first: a callback may ask for a new showing, which fills a fresh list.
    const std::vector<Action> callbacks = std::exchange(onDoneCallbacks, {});
    for (const Action& callback : callbacks) {
        callback();
    }
}

// One whole showing, from fade in to idle. The state set at each stage decides what Request does
// with a newcomer: join this showing or replace it.
Routine LoadingScreen::ShowRoutine(bool showInstantly) {
    const std::uint32_t mine = ++showing;
    if (!showInstantly) {
        statics->state = LoadingState::FadingIn;
        co_await FadeIn();
    } else {
        ShowImmediate();
    }
    statics->state = LoadingState::RunningRoutines;
    Resources::UnloadUnusedAssets();
    MemoryUtil::CollectIfGrown();
    co_await NextFrame();

    // Requests that arrive while a routine runs append to this queue, so the loop picks them up as
    // well. Each routine is taken off the queue before it starts.
    while (!routines.empty()) {
        Routine next = std::move(routines.front());
        routines.pop_front();
        const Coroutine running = StartCoroutine(std::move(next));
        co_await running;
    }

    ILoadingWorld* world = statics->world.Get();
    const bool machineHeld = world && world->FreezePlayerMachine();
    // Nothing is awaited between finding the queue empty and this change, so a request made during
    // the pause below starts a new showing and is not left in a finished queue.
    statics->state = LoadingState::Finishing;
    co_await RealSeconds(kFinishPause);

    // Read again because the world may have been replaced or removed during the pause.
    world = statics->world.Get();
    if (waitForStreaming && world && !world->SkipsStreamingWait()) {
        world->ForceStreamingRefresh();
        co_await NextFrame();
        int counter = 0;
        bool keepWaiting = true;
        while (keepWaiting && statics->world && !statics->world->IsStreamingIdle()) {
            // The bar creeps on by 0.02 a frame, from 0 to full in 50 frames, whatever the
            // streaming has really done.
            SetProgress(targetProgress + kProgressStep);
            // A timeout ends only the wait: the done callbacks still run afterwards and the
            // overlay fades out as usual.
            if (statics->deadline - Time::UnscaledTime() <= 0.0f) {
                for (const Action& callback : onTimeoutCallbacks) {
                    callback();
                }
                Log::Warning(*this, "the world did not settle within {} s of the last loading request",
                             kStreamingDeadline);
                break;
            }
            // Lets the wait end without an idle report once nothing is pending, but not early: the
            // counter starts at 0 and has to pass 30, so the 32nd pass is the first that can.
            if (counter > kSettleFrames && !statics->world->HasPendingStreamingRequests()) {
                keepWaiting = false;
            }
            ++counter;
            co_await NextFrame();
        }
    }

    if (machineHeld && statics->world) {
        statics->world->ReleasePlayerMachine();
    }
    // Jumps to full without the easing, and the frame awaited next comes before the bar is hidden.
    if (progressBar) {
        progressBar->SetValueWithoutNotify(1.0f);
    }
    co_await NextFrame();

    RunDoneCallbacks();
    if (mine != showing) {
        co_return; // a callback started a new showing, which owns the overlay now
    }
    co_await FadeOut();
    if (statics->world) {
        statics->world->RefreshEnvironment();
    }
    // Stays in the finishing state through the fade, so that a request made meanwhile replaces
    // this showing; only then are the idle state and the busy flag restored.
    statics->state = LoadingState::Idle;
    GameFlags::SetBusy(false);
}

Routine LoadingScreen::FadeIn() {
    canvasGroup->GetGameObject().SetActive(true);
    canvasGroup->SetBlocksRaycasts(true);
    if (!isShown) {
        float elapsed = 0.0f;
        if (!Has(kLoadingPlainBackground)) {
            LoadBackground();
        } else {
            TintPlain();
        }
        canvasGroup->SetAlpha(0.0f);
        co_await EndOfFrame();
        // Runs at least one step. With 0.75 s and frames of 0.25 s the alpha goes 0.33, 0.67, 1.
        do {
            elapsed += Time::UnscaledDeltaTime();
            canvasGroup->SetAlpha(Mathf::Clamp01(elapsed / fadeDuration));
            co_await EndOfFrame();
        } while (elapsed < fadeDuration);
        canvasGroup->SetAlpha(1.0f);
        co_await EndOfFrame();
    }
    // Set only once the fade is complete; the spinner and the texts appear at full alpha, not
    // during it.
    isShown = true;
    ActivityIndicator::Show();
    ShowElements(true);
}

Routine LoadingScreen::FadeOut() {
    // The work behind the overlay is done and its callers are told: while it fades, the overlay is only drawn, and
    // a tap on the interface that shows through it reaches that interface.
    canvasGroup->SetBlocksRaycasts(false);
    ActivityIndicator::Hide();
    ShowElements(false);
    ClearRequests();
    // Done loading: the word would stand over the screen that is ready, as the backdrop fades off it.
    ShowTitle(false);
    if (isShown) {
        float elapsed = 0.0f;
        Tint(!Has(kLoadingPlainBackground) && ShowsPicture() ? PictureTint() : plainColor);
        co_await EndOfFrame();
        do {
            elapsed += Time::UnscaledDeltaTime();
            canvasGroup->SetAlpha(1.0f - Mathf::Clamp01(elapsed / fadeDuration));
            co_await EndOfFrame();
        } while (elapsed < fadeDuration);
        if (!Has(kLoadingPlainBackground)) {
            UnloadBackground();
        }
        canvasGroup->SetAlpha(0.0f);
        co_await EndOfFrame();
    }
    isShown = false;
    // Cleared only here, because hiding the elements and unloading the picture above still read
    // the flags.
    statics->elementFlags = 0;
    canvasGroup->GetGameObject().SetActive(false);
    // Switched back on under the inactive overlay, so it is ready for the next showing without
    // being seen now.
    ShowTitle(true);
}

void LoadingScreen::ShowImmediate() {
    canvasGroup->GetGameObject().SetActive(true);
    canvasGroup->SetBlocksRaycasts(true);
    if (Has(kLoadingPlainBackground)) {
        TintPlain();
    } else {
        LoadBackground();
    }
    canvasGroup->SetAlpha(1.0f);
    isShown = true;
    ActivityIndicator::Show();
    ShowElements(true);
}

// Does the work of FadeOut without awaiting anything, so Request can hide and show again within
// one call. The flags are reset after the last step that reads them.
void LoadingScreen::HideImmediate() {
    ActivityIndicator::Hide();
    ShowElements(false);
    ClearRequests();
    if (Has(kLoadingPlainBackground)) {
        TintPlain();
    } else {
        UnloadBackground();
    }
    canvasGroup->SetAlpha(0.0f);
    statics->elementFlags = 0;
    isShown = false;
    canvasGroup->GetGameObject().SetActive(false);
    ShowTitle(true);
}

void LoadingScreen::ShowTitle(bool show) {
    for (const Ref<GameObject>& part : {title, titleRule}) {
        if (part) {
            part->SetActive(show);
        }
    }
}

// Leaves the flags, the deadline and the busy flag alone; a routine already started is no longer
// in the queue.
void LoadingScreen::ClearRequests() {
    routines.clear();
    onDoneCallbacks.clear();
    onTimeoutCallbacks.clear();
    waitForStreaming = false;
}

// Touches only the parts whose flag is set; the others stay inactive, as Awake left them.
void LoadingScreen::ShowElements(bool show) {
    // The popups draw over the overlay: the mission's messages stand aside while it stands full over the game.
    PopupManager::SetGameMessagesCovered(show);
    if (Has(kLoadingMessage) && messageText) {
        messageText->GetGameObject().SetActive(show);
        messageText->SetText("");
    }
    if (Has(kLoadingHint) && hintText) {
        hintText->GetGameObject().SetActive(show);
        hintText->SetText(show ? GetHintText() : std::string());
    }
    if (Has(kLoadingProgressBar) && progressBar) {
        progressBar->GetGameObject().SetActive(show);
        progressBar->SetValueWithoutNotify(0.0f);
        targetProgress = 0.0f;
        // The bar needs updates only while it is up, and OnManagedUpdate relies on this: it uses
        // the bar without a null check.
        if (show) {
            SubscribeUpdate(InterfaceRoot::UpdateChannel());
        } else {
            UnsubscribeUpdate();
        }
    }
}

void LoadingScreen::OnManagedUpdate() {
    // Each frame covers a share of the remaining way equal to its length in seconds: at 0.02 s, a
    // bar at 0 with target 0.5 moves to 0.01. A frame of a second or more lands on the target.
    const float t = Mathf::Clamp01(Time::UnscaledDeltaTime());
    progressBar->SetValueWithoutNotify(Mathf::Lerp(progressBar->Value(), targetProgress, t));
}

std::string LoadingScreen::GetHintText() const {
    return hintList ? hintList->GetRandomText() : std::string();
}

Color LoadingScreen::PictureTint() {
    return ValueTextFormatter::PaletteTint(kPictureColor);
}

void LoadingScreen::Tint(Color color) {
    if (background) {
        background->SetColor(color);
    }
}

void LoadingScreen::LoadBackground() {
    if (background && !backgroundPath.empty()) {
        background->SetTexture(Resources::Load<Texture2D>(backgroundPath));
    }
    // Untinted only over a picture: without one, the picture's white would stand behind the light texts.
    Tint(ShowsPicture() ? PictureTint() : plainColor);
}

bool LoadingScreen::ShowsPicture() const {
    return background && background->GetTexture();
}

void LoadingScreen::UnloadBackground() {
    if (background) {
        // The texture is held here while it is unloaded and then taken off the image; the next
        // showing loads it again from its path.
        if (const auto texture = background->GetTexture()) {
            Resources::UnloadAsset(texture);
        }
        background->SetTexture(nullptr);
    }
    TintPlain();
}

void LoadingScreen::DescribeFields(FieldTable<LoadingScreen>& fields) {
    fields.Inherit<ManagedBehaviour>();
    // Only the canvas group is used without a null check; the other object references may be
    // absent, and their part is then skipped.
    fields.Require("canvasGroup", &LoadingScreen::canvasGroup);
    fields.Add("background", &LoadingScreen::background);
    fields.Add("messageText", &LoadingScreen::messageText);
    fields.Add("hintText", &LoadingScreen::hintText);
    fields.Add("progressBar", &LoadingScreen::progressBar);
    fields.Add("title", &LoadingScreen::title);
    fields.Add("titleRule", &LoadingScreen::titleRule);
    fields.Add("fadeDuration", &LoadingScreen::fadeDuration);
    fields.Add("backgroundPath", &LoadingScreen::backgroundPath);
}

SITEWORK_COMPONENT(LoadingScreen);

} // namespace sitework
