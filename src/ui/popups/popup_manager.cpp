// The one place through which every part of the game shows toasts, messages, confirmations, text input, notices,
// checklists, instructions, level-ups and pictures.
#include "ui/popups/popup_manager.h"

#include "data/config/app_config.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/canvas/text.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/system/preferences.h"
#include "texts/common.h"
#include "ui/context_menu/context_menu.h"
#include "ui/popups/checklist_data.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/i_bug_report_screen.h"
#include "ui/popups/image_data.h"
#include "ui/popups/instruction_data.h"
#include "ui/popups/level_up_view.h"
#include "ui/popups/message_panel.h"
#include "ui/popups/mission_result_view.h"
#include "ui/popups/notice_view.h"
#include "ui/popups/selection_window.h"
#include "ui/popups/text_input_data.h"
#include "ui/popups/text_input_view.h"
#include "ui/popups/toast_view.h"

#include <algorithm>
#include <utility>

namespace sitework {

namespace {
// Static calls reach the live manager through this one reference, pack their arguments into a
// record and queue it on the view for that kind of popup. Awake sets the reference, collects and
// initialises the views and starts listening to the game flags; OnDestroy clears it again. Views
// that cannot show yet wait in pendingViews, and a flag that clears, a released camera focus or a
// neighbour that makes room gives them another try. Flags that are set close some of the open
// views, and CloseAllViews empties the queues, the waiting list and the delayed toasts together.
EngineStatic<Ref<PopupManager>> instance;
/// Kept apart from the manager: a menu may open before the popups are there.
EngineStatic<Ref<RectTransform>> toastSpot;

constexpr int kDeviceNumberLimit = 1999;

/// Queues on a view known only by its base, when it shows records of that type.
template <class Record>
void EnqueueOn(const Ref<BasePopupView>& view, Record record, std::string_view kind) {
    // Several views are held only as BasePopupView, so the match between record and view is
    // checked here at run time. On a mismatch the error is logged and the record is dropped, with
    // none of its callbacks called.
    const Ref<PopupView<Record>> typed = view.As<PopupView<Record>>();
    if (!typed) {
        Log::Error("there is no {} view to show a popup on", kind);
        return;
    }
    typed->Enqueue(std::move(record));
}

// The result refers to a string that Localization holds. Callers pass it to by-value parameters,
// so each record gets its own copy.
const std::string& Wording(TextId id) {
    return Localization::GetText(id);
}
} // namespace

// May be empty and logs nothing, for callers to whom the absence of popups is normal or who log an
// error of their own.
Ref<PopupManager> PopupManager::Instance() {
    return *instance;
}

// Logs when there is no manager but still returns null, so every caller has to test the result.
// Queries and settings that may come without popups read the instance directly and stay silent.
PopupManager* PopupManager::Get() {
    PopupManager* manager = instance->Get();
    if (!manager) {
        Log::Error("a popup was asked for while there is no popup manager");
    }
    return manager;
}

void PopupManager::Awake() {
    ScaledCanvasBehaviour::Awake();
    *instance = this;
    // The swap has to come before the list below: only the checklist view chosen here is
    // initialised, entered in the views and used by ShowChecklist.
    if ((AppConfig::IsSmallScreen() || AppConfig::IsWideScreen()) && alternateChecklistView) {
        checklistView = alternateChecklistView;
        checklistView->GetGameObject().SetActive(true);
    }
    views.clear();
    // CloseAllViews walks the list built here, so a view left out would be neither initialised nor
    // closed with the others. Optional views may be empty and are skipped.
    for (const Ref<BasePopupView>& view :
         {Ref<BasePopupView>(toastView), Ref<BasePopupView>(dialogView), textInputView, doubleTextInputView,
          checklistView, Ref<BasePopupView>(noticeView), instructionView, levelUpView, imageView,
          Ref<BasePopupView>(bonusLevelView), Ref<BasePopupView>(missionResultView), rewardView}) {
        if (view) {
            views.push_back(view);
            view->Initialize();
        }
    }
    pendingViews.clear();
    resumeBuffer.clear();
    if (modalBackdrop) {
        modalBackdrop->SetActive(false);
    }
    ShowVersion();
    // Applied once by hand, because OnFlagChanged runs only when an event arrives and the play may
    // already be covered when the manager wakes.
    ApplyPlayCover();
    flagSubscription = GameFlags::Events().popupBlockChanged.Subscribe(
        {this, [this](GameFlag flag, bool set) { OnFlagChanged(flag, set); }});
    // The end of a camera focus comes by an event of its own and leads to the same retry as a flag
    // that clears.
    focusSubscription = GameFlags::Events().cameraFocusReleased.Subscribe({this, [this] { ResumePendingViews(); }});
}

void PopupManager::OnDestroy() {
    // If another manager woke before this one is destroyed, the reference already belongs to the
    // other; clearing it without this test would leave that manager out of reach.
    if (instance->Get() == this) {
        *instance = nullptr;
    }
}

void PopupManager::ShowVersion() {
    if (!versionLabel) {
        return;
    }
    versionLabel->GetGameObject().SetActive(true);
    std::string version = AppConfig::GetVersionText();
    if (AppConfig::IsTestBuild()) {
        // A test device keeps one number across runs, so that its reports can be told apart.
        if (!Preferences::HasKey(kDevicePreference)) {
            Preferences::SetInt(kDevicePreference, Random::InterfaceGenerator().Range(0, kDeviceNumberLimit + 1));
        }
        // With a stored number of 42 the label ends in " #42".
        version += fmt::format(" #{}", Preferences::GetInt(kDevicePreference));
    }
    versionLabel->SetText(version);
}

// Toasts.

void PopupManager::ShowToast(std::string text, std::int32_t id, bool playSound, float seconds) {
    if (PopupManager* manager = Get()) {
        ToastData toast;
        toast.text = std::move(text);
        toast.id = id;
        toast.playSound = playSound;
        toast.seconds = seconds;
        manager->toastView->Enqueue(std::move(toast));
    }
}

void PopupManager::ShowToastById(TextId textId, std::int32_t id, bool playSound, float seconds, float delay) {
    PopupManager* manager = Get();
    if (!manager) {
        return;
    }
    // The wording is looked up and copied before any delay, so a delayed toast shows the text as
    // it was at the time of the request.
    std::string text = Wording(textId);
    if (delay > 0.0f) {
        // Coroutines that have finished are removed before a new one is added, so the list does
        // not grow with every delayed toast. Those left are the ones that CloseAllViews still has
        // to stop.
        std::erase_if(manager->delayedToasts, [](const Coroutine& waiting) { return !waiting.IsRunning(); });
        manager->delayedToasts.push_back(
            manager->StartCoroutine(manager->DelayedToast(std::move(text), id, playSound, seconds, delay)));
    } else {
        ShowToast(std::move(text), id, playSound, seconds);
    }
}

// The text is taken by value because the coroutine outlives the call that starts it: a reference
// could dangle by the time the delay is over. ShowToast then looks the manager up afresh.
Routine PopupManager::DelayedToast(std::string text, std::int32_t id, bool playSound, float seconds, float delay) {
    co_await Seconds(delay);
    ShowToast(std::move(text), id, playSound, seconds);
}

void PopupManager::ShowToastByIdDefault(TextId textId, std::int32_t id, float seconds) {
    ShowToastById(textId, id, true, seconds, 0.0f);
}

void PopupManager::HoldToastSpot(const Ref<RectTransform>& spot, bool held) {
    if (!spot) {
        return;
    }
    // The last menu to take the spot holds it. If menu A takes it and menu B takes it next, A's
    // release no longer matches and changes nothing; B's own release empties the spot.
    if (held) {
        *toastSpot = spot;
    } else if (toastSpot->Get() == spot.Get()) {
        *toastSpot = {};
    } else {
        return; // another menu holds the spot now
    }
    PlaceToast();
}

// Called by HoldToastSpot and by NoticeView, when a notice opens and when its close is finished.
// It goes through Instance and not Get, since a menu may hold the spot while there are no popups,
// which is no error.
void PopupManager::PlaceToast() {
    if (const Ref<PopupManager> manager = Instance(); manager && manager->toastView) {
        manager->toastView->Place();
    }
}

// The view must be open and its root active together with its parents. The last two tests are the
// ones by which ApplyPlayCover makes the game messages transparent, so a view that is open but
// covered does not count; keep the two places in step.
bool PopupManager::ShowsOverPlay(const BasePopupView* view) const {
    // Out of sight while a menu or a list covers the play, it leaves the toast where it stands.
    return view && view->IsOpen() && view->root && view->root->IsActiveInHierarchy() && !GameFlags::IsPlayCovered() &&
           !gameMessagesCovered;
}

Ref<RectTransform> PopupManager::ShownMessagePanel() {
    const Ref<PopupManager> manager = Instance();
    if (!manager || !manager->ShowsOverPlay(manager->instructionView.Get())) {
        return {};
    }
    // The whole root of the instruction view counts as the panel, whereas ShownNotice gives a
    // rectangle inside its view.
    return Ref<RectTransform>(&RectTransform::Of(*manager->instructionView->root));
}

Ref<RectTransform> PopupManager::ShownNotice() {
    const Ref<PopupManager> manager = Instance();
    if (!manager || !manager->ShowsOverPlay(manager->noticeView.Get())) {
        return {};
    }
    // This is the rectangle that NoticeView::Place moves to the top, the centre or the bottom, so
    // it tells where the notice really stands.
    return manager->noticeView->noticeRect;
}

Ref<RectTransform> PopupManager::ToastSpot() {
    return *toastSpot;
}

void PopupManager::ShowToastWithAction(std::string text, Action onClosed, std::int32_t id, float seconds) {
    if (PopupManager* manager = Get()) {
        ToastData toast;
        toast.text = std::move(text);
        toast.id = id;
        toast.seconds = seconds;
        toast.onClosed = std::move(onClosed);
        manager->toastView->Enqueue(std::move(toast));
    }
}

// Dialogs.

namespace {
// Asks Instance and not Get, so that a single error is logged and it names the text of the dialog
// that was lost.
void EnqueueDialog(DialogData data) {
    const Ref<PopupManager> manager = PopupManager::Instance();
    if (!manager) {
        Log::Error("a dialog was asked for while there is no popup manager: {}", data.text);
        return;
    }
    manager->dialogView->Enqueue(std::move(data));
}
} // namespace

void PopupManager::ShowMessage(std::string title, std::string text, Action onOk) {
    EnqueueDialog(DialogData::CreateMessage(std::move(title), std::move(text), std::move(onOk), Wording(text::kOk)));
}

void PopupManager::ShowMessageById(TextId titleId, TextId textId, Action onOk) {
    ShowMessage(Wording(titleId), Wording(textId), std::move(onOk));
}

void PopupManager::ShowMessageWithButton(std::string title, std::string text, Action onOk, std::string buttonText) {
    EnqueueDialog(DialogData::CreateMessage(std::move(title), std::move(text), std::move(onOk), std::move(buttonText)));
}

void PopupManager::ShowInfo(std::string text) {
    EnqueueDialog(DialogData::CreateInfo(std::move(text)));
}

void PopupManager::ShowInfoById(TextId textId) {
    ShowInfo(Wording(textId));
}

void PopupManager::ShowConfirm(std::string title, std::string text, Action onYes, Action onNo, std::string yesText,
                               std::string noText) {
    EnqueueDialog(DialogData::CreateConfirm(std::move(title), std::move(text), std::move(onYes), std::move(onNo),
                                            std::move(yesText), std::move(noText)));
}

void PopupManager::ShowConfirmDefault(std::string title, std::string text, Action onYes, Action onNo) {
    ShowConfirm(std::move(title), std::move(text), std::move(onYes), std::move(onNo), Wording(text::kConfirm),
                Wording(text::kCancel));
}

void PopupManager::ShowConfirmById(TextId titleId, TextId textId, Action onYes, Action onNo) {
    ShowConfirmDefault(Wording(titleId), Wording(textId), std::move(onYes), std::move(onNo));
}

void PopupManager::ShowConfirmByIdWithTexts(TextId titleId, TextId textId, Action onYes, Action onNo,
                                            std::string yesText, std::string noText) {
    ShowConfirm(Wording(titleId), Wording(textId), std::move(onYes), std::move(onNo), std::move(yesText),
                std::move(noText));
}

void PopupManager::ShowConfirmWithId(std::string title, std::string text, Action onYes, Action onNo,
                                     std::string yesText, std::string noText, std::int32_t id) {
    // Unlike ShowConfirm, this hands the id to the record, so that repeated requests for the same
    // choice can be merged.
    EnqueueDialog(DialogData::CreateChoice(std::move(title), std::move(text), std::move(onYes), std::move(onNo),
                                           std::move(yesText), std::move(noText), id));
}

void PopupManager::CloseDialog() {
    if (PopupManager* manager = Get()) {
        // The argument is the keep flag: with false the record shown is let go and does not come
        // back later.
        manager->dialogView->Close(false);
    }
}

// Text input.

namespace {
// Neither callback receives the text that was typed. A caller's onOk reads it through GetInputText
// or GetDoubleInputText, according to the view that was used.
TextInputData MakeTextInput(std::string title, std::string text, Action onOk, Action onCancel) {
    TextInputData data;
    data.title = std::move(title);
    data.text = std::move(text);
    data.onConfirm = std::move(onOk);
    data.onCancel = std::move(onCancel);
    data.confirmText = Localization::GetText(text::kConfirm);
    data.cancelText = Localization::GetText(text::kCancel);
    return data;
}

// An empty string means either that nothing was typed or that the view takes no text; callers
// cannot tell the two apart.
std::string InputOf(const Ref<BasePopupView>& view) {
    const Ref<ITextInputView> input = view.As<ITextInputView>();
    return input ? input->InputText() : std::string();
}
} // namespace

void PopupManager::ShowTextInput(std::string title, std::string text, Action onOk, Action onCancel) {
    if (PopupManager* manager = Get()) {
        EnqueueOn(manager->textInputView,
                  MakeTextInput(std::move(title), std::move(text), std::move(onOk), std::move(onCancel)), "text input");
    }
}

void PopupManager::ShowFreeTextInput(std::string title, std::string text, Action onOk, Action onCancel) {
    if (PopupManager* manager = Get()) {
        TextInputData data = MakeTextInput(std::move(title), std::move(text), std::move(onOk), std::move(onCancel));
        // The record goes to the same view as that of ShowTextInput and differs only in this flag,
        // so GetInputText serves both.
        data.freeText = true;
        EnqueueOn(manager->textInputView, std::move(data), "text input");
    }
}

std::string PopupManager::GetInputText() {
    PopupManager* manager = Get();
    return manager ? InputOf(manager->textInputView) : std::string();
}

void PopupManager::ShowDoubleTextInput(std::string title, std::string text, Action onOk, Action onCancel) {
    if (PopupManager* manager = Get()) {
        EnqueueOn(manager->doubleTextInputView,
                  MakeTextInput(std::move(title), std::move(text), std::move(onOk), std::move(onCancel)),
                  "double text input");
    }
}

std::string PopupManager::GetDoubleInputText() {
    PopupManager* manager = Get();
    return manager ? InputOf(manager->doubleTextInputView) : std::string();
}

void PopupManager::CloseDoubleTextInput() {
    if (PopupManager* manager = Get(); manager && manager->doubleTextInputView) {
        manager->doubleTextInputView->Close(false);
    }
}

void PopupManager::ShowChecklist(std::string title, std::vector<ChecklistLine> lines, Action onClosed) {
    if (PopupManager* manager = Get()) {
        ChecklistData data;
        data.title = std::move(title);
        data.lines = std::move(lines);
        data.onClosed = std::move(onClosed);
        EnqueueOn(manager->checklistView, std::move(data), "checklist");
    }
}

// Notices.

void PopupManager::ShowNotice(std::string text) {
    ShowNoticeWithValue(std::move(text), 0);
}

void PopupManager::ShowNotice(std::string text, NoticePlacement placement) {
    NoticeData notice;
    notice.text = std::move(text);
    notice.placement = placement;
    EnqueueNotice(std::move(notice));
}

void PopupManager::ShowNoticeById(TextId textId) {
    ShowNotice(Wording(textId));
}

void PopupManager::ShowNoticeWithValue(std::string text, std::int32_t value) {
    NoticeData notice;
    notice.text = std::move(text);
    // NoticeView appends the value after two spaces: "Bricks" with 12 reads "Bricks  12". A value
    // of 0 shows the text alone, which is what ShowNotice relies on, so a count of zero has to be
    // written into the text itself.
    notice.value = value;
    EnqueueNotice(std::move(notice));
}

void PopupManager::EnqueueNotice(NoticeData notice) {
    if (PopupManager* manager = Get()) {
        manager->noticeView->Enqueue(std::move(notice));
    }
}

void PopupManager::CloseNotice() {
    if (PopupManager* manager = Get()) {
        // Lets the record go for good. NoticeView remembers this during its fade, so a keeping
        // close that arrives before the fade ends does not bring the notice back.
        manager->noticeView->Close(false);
    }
}

// Instructions.

void PopupManager::ShowInstruction(std::string text, Action onButton, Action onClosed) {
    if (PopupManager* manager = Get()) {
        InstructionData data;
        data.text = std::move(text);
        data.onButton = std::move(onButton);
        data.onClosed = std::move(onClosed);
        EnqueueOn(manager->instructionView, std::move(data), "instruction");
    }
}

// Shares the instruction view with ShowInstruction, with a picture in place of the button's
// action. CloseInstruction therefore closes either kind.
void PopupManager::ShowMissionMessage(std::string text, std::shared_ptr<Sprite> picture, Action onClosed) {
    if (PopupManager* manager = Get()) {
        InstructionData data;
        data.text = std::move(text);
        data.picture = std::move(picture);
        data.onClosed = std::move(onClosed);
        EnqueueOn(manager->instructionView, std::move(data), "mission message");
    }
}

void PopupManager::ShowInstructionById(TextId textId, Action onButton, Action onClosed) {
    ShowInstruction(Wording(textId), std::move(onButton), std::move(onClosed));
}

void PopupManager::CloseInstruction() {
    if (PopupManager* manager = Get(); manager && manager->instructionView) {
        manager->instructionView->Close(false);
    }
}

void PopupManager::KeepInstructionClearOf(std::span<const Ref<RectTransform>> areas) {
    // A HUD without popups over it has no message to place.
    if (PopupManager* manager = instance->Get()) {
        // The instruction view is held by its base; one that is not a MessagePanel has no areas to
        // avoid and is left as it is.
        if (const Ref<MessagePanel> panel = manager->instructionView.As<MessagePanel>()) {
            panel->KeepClearOf(areas);
        }
    }
}

void PopupManager::ShowQuestion(std::string text, std::vector<std::string> answers,
                                Delegate<void(std::int32_t)> onAnswer) {
    // Makes one action for each button, with the button's index stored inside. The delegate is
    // captured by value, because the button is pressed long after this call has returned.
    const auto answer = [onAnswer](std::int32_t index) { return Action([onAnswer, index] { onAnswer(index); }); };
    // Without answers the dialog still needs a button: it gets the OK wording, and pressing it
    // reports index 0.
    if (answers.empty()) {
        answers.push_back(Wording(text::kOk));
    }
    // A single answer becomes a message with one button, since a confirmation would need a text
    // for a second one.
    if (answers.size() == 1) {
        ShowMessageWithButton({}, std::move(text), answer(0), std::move(answers[0]));
        return;
    }
    if (answers.size() > 2) {
        Log::Warning("a question offers {} answers; the dialog shows the first two", answers.size());
    }
    // The first answer takes the yes button and the second the no button. With the answers "Dig",
    // "Pour" and "Wait", "Dig" reports 0, "Pour" reports 1 and "Wait" appears nowhere.
    ShowConfirm({}, std::move(text), answer(0), answer(1), std::move(answers[0]), std::move(answers[1]));
}

void PopupManager::ShowLevelUp(std::int32_t level, bool bonus) {
    PopupManager* manager = Get();
    if (!manager) {
        return;
    }
    LevelUpData data;
    data.level = level;
    // Levels gained one after another, as a large reward gives many at once, make one popup of the highest: the one
    // still waiting, or on screen, takes the new level. Each level's reward was booked as it was gained.
    const auto fold = [](LevelUpData& last, const LevelUpData& next) {
        // The maximum keeps the result independent of the order: a popup for level 7 that meets 8
        // becomes 8, and a 6 that comes after leaves it at 8. The fold accepts every record,
        // whatever its level.
        last.level = std::max(last.level, next.level);
        return true;
    };
    // The bonus view already has a type that converts to its base, while the level-up view is held
    // as BasePopupView and needs the run-time cast. Both end as the same type, so the code below
    // treats them alike.
    const Ref<PopupView<LevelUpData>> view = bonus ? Ref<PopupView<LevelUpData>>(manager->bonusLevelView)
                                                   : manager->levelUpView.As<PopupView<LevelUpData>>();
    if (!view) {
        Log::Error("there is no {} view to show a popup on", bonus ? "bonus level" : "level-up");
        return;
    }
    view->EnqueueOrFold(data, fold);
}

// An achievement travels as a toast, so it shares the view and the queue of ShowToast; only its
// duration and its sound are its own.
void PopupManager::QueueAchievementPopup(std::string text) {
    if (PopupManager* manager = Get()) {
        ToastData toast;
        toast.text = std::move(text);
        toast.seconds = kAchievementSeconds;
        toast.sound = UISoundId::Achievement;
        manager->toastView->Enqueue(std::move(toast));
    }
}

void PopupManager::ShowMissionPopup(MissionResultData data) {
    if (PopupManager* manager = Get()) {
        // The mission result view is optional, so it is tested here. Its field has the full type,
        // so no cast through EnqueueOn is needed.
        if (!manager->missionResultView) {
            Log::Error("the popups have no mission result view");
            return;
        }
        manager->missionResultView->Enqueue(std::move(data));
    }
}

void PopupManager::ShowImage(std::shared_ptr<Texture2D> texture) {
    if (PopupManager* manager = Get()) {
        ImageData data;
        // The sprite must be made before the next line moves the texture away; in the other order
        // Create would receive an empty pointer. The record then holds both.
        data.sprite = Sprite::Create(texture);
        data.texture = std::move(texture);
        EnqueueOn(manager->imageView, std::move(data), "image");
    }
}

// The context menu.

void PopupManager::OpenContextMenu(Ref<IContextMenuProvider> provider) {
    if (PopupManager* manager = Get(); manager && manager->contextMenu) {
        manager->contextMenu->Open(provider);
    }
}

void PopupManager::OpenContextMenuAt(Vector2 screenPoint) {
    PopupManager* manager = Get();
    if (!manager || !manager->contextMenu || !manager->rootRect) {
        return;
    }
    // The popups draw over the screen with no camera of their own: a screen point is a share of the root's
    // rectangle, measured in canvas units from its lower left corner, where the menu is anchored.
    const auto corners = manager->rootRect->WorldCorners();
    const Vector2 span{corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    // The root's extent is the divisor below, so a rectangle with no width or height has to end
    // the call here.
    if (span.x <= 0.0f || span.y <= 0.0f) {
        return;
    }
    const Vector2 size = manager->rootRect->Size();
    // For a root that spans 0 to 1920 by 0 to 1080 on the screen and measures 1280 by 720 canvas
    // units, the point (960, 270) gives 960 / 1920 * 1280 = 640 and 270 / 1080 * 720 = 180.
    manager->contextMenu->OpenAtScreenPosition(
        {(screenPoint.x - corners[0].x) / span.x * size.x, (screenPoint.y - corners[0].y) / span.y * size.y});
}

void PopupManager::CloseContextMenu() {
    if (PopupManager* manager = Get(); manager && manager->contextMenu) {
        manager->contextMenu->Close();
    }
}

bool PopupManager::IsContextMenuShown() {
    // Asked by the back key, also where there are no popups.
    const Ref<PopupManager> manager = Instance();
    return manager && manager->contextMenu && manager->contextMenu->IsShown();
}

void PopupManager::SetGameMessagesCovered(bool covered) {
    // The overlay also shows where there are no popups, as in the main menu's tests.
    if (const Ref<PopupManager> manager = Instance()) {
        // Stored apart from the PlayCovered flag, so that each cover can end without lifting the
        // other; ApplyPlayCover has to run after the change for it to be seen.
        manager->gameMessagesCovered = covered;
        manager->ApplyPlayCover();
    }
}

void PopupManager::ShowScreenshotOverlay(bool show) {
    PopupManager* manager = Get();
    if (!manager || !manager->screenshotOverlay) {
        return;
    }
    Image& overlay = *manager->screenshotOverlay;
    if (show) {
        overlay.GetGameObject().SetActive(true);
        // The picture is loaded at each showing and unloaded at hiding, so it does not stay loaded
        // while the overlay is out of use.
        overlay.SetSprite(Resources::Load<Sprite>(kScreenshotOverlaySprite));
    } else {
        // The sprite is taken from the image before the image lets go of it, because UnloadAsset
        // needs it. An image without a sprite skips the unloading and is still switched off.
        if (const std::shared_ptr<Sprite> sprite = overlay.GetSprite()) {
            Resources::UnloadAsset(sprite);
        }
        overlay.SetSprite(nullptr);
        overlay.GetGameObject().SetActive(false);
    }
}

// Selection windows.

bool PopupManager::IsDialogOpen() {
    // Only the two selection windows count: a message or confirmation on dialogView does not make
    // this true. CloseOpenDialog and GetOpenSelectionMode use the same meaning.
    PopupManager* manager = instance->Get();
    return manager && ((manager->selectionWindow && manager->selectionWindow->IsOpen()) ||
                       (manager->secondSelectionWindow && manager->secondSelectionWindow->IsOpen()));
}

std::int32_t PopupManager::GetOpenSelectionMode() {
    PopupManager* manager = instance->Get();
    if (!manager) {
        return 0;
    }
    // The first window is asked before the second, so with both open its mode is the one returned.
    // The 0 at the end covers both no window and no manager.
    if (manager->selectionWindow && manager->selectionWindow->IsOpen()) {
        return manager->selectionWindow->Mode();
    }
    if (manager->secondSelectionWindow && manager->secondSelectionWindow->IsOpen()) {
        return manager->secondSelectionWindow->Mode();
    }
    return 0;
}

bool PopupManager::CloseOpenDialog() {
    PopupManager* manager = instance->Get();
    if (!manager) {
        return false;
    }
    // Closes at most one window per call, the first before the second, and returns what that
    // window's Close reports. With both open, the second is not touched until a later call.
    if (manager->selectionWindow && manager->selectionWindow->IsOpen()) {
        return manager->selectionWindow->Close();
    }
    if (manager->secondSelectionWindow && manager->secondSelectionWindow->IsOpen()) {
        return manager->secondSelectionWindow->Close();
    }
    return false;
}

// The queue of views held back.

void PopupManager::SetModalBackdrop(bool shown) {
    if (PopupManager* manager = instance->Get(); manager && manager->modalBackdrop) {
        manager->modalBackdrop->SetActive(shown);
    }
}

void PopupManager::AddPendingView(Ref<BasePopupView> view) {
    // A view on its own, without a manager, simply waits for its next request.
    PopupManager* manager = instance->Get();
    // A view is entered once however often it is held back; a second entry would make
    // ResumePendingViews try it twice.
    if (manager &&
        std::find(manager->pendingViews.begin(), manager->pendingViews.end(), view) == manager->pendingViews.end()) {
        manager->pendingViews.push_back(view);
    }
}

namespace {
/// The view that shares the band with the toast or the reward notices, and none for any other view.
Ref<BasePopupView> NeighbourOf(const BasePopupView& view, const Ref<BasePopupView>& toast,
                               const Ref<BasePopupView>& reward) {
    if (toast && toast.Get() == &view) {
        return reward;
    }
    if (reward && reward.Get() == &view) {
        return toast;
    }
    return {};
}
} // namespace

bool PopupManager::WaitsForItsNeighbour(const BasePopupView& view) {
    PopupManager* manager = instance->Get();
    if (!manager) {
        return false;
    }
    const Ref<BasePopupView> neighbour = NeighbourOf(view, Ref<BasePopupView>(manager->toastView), manager->rewardView);
    // Without a reward view the toast has no neighbour and so does not wait, and the same holds
    // for every view other than these two.
    return neighbour && neighbour->IsOpen();
}

void PopupManager::ReleaseNeighbour(const BasePopupView& view) {
    PopupManager* manager = instance->Get();
    if (!manager) {
        return;
    }
    const Ref<BasePopupView> neighbour = NeighbourOf(view, Ref<BasePopupView>(manager->toastView), manager->rewardView);
    const auto waiting = std::find(manager->pendingViews.begin(), manager->pendingViews.end(), neighbour);
    // Only a neighbour that is actually waiting is woken. The test for an empty neighbour also
    // keeps an empty entry in the list from counting as a match.
    if (!neighbour || waiting == manager->pendingViews.end()) {
        return;
    }
    // Only the neighbour: a view held back by the game's flags goes on waiting for them.
    manager->pendingViews.erase(waiting);
    // The entry is erased before this call because the view may be held back again and pass
    // through AddPendingView. With the old entry still there the view would not be added, and
    // erasing afterwards would lose it or use an iterator that the list had outgrown.
    neighbour->TryShowNext();
}

void PopupManager::OnFlagChanged(GameFlag flag, bool set) {
    // Handled before the test of set, because the cover has to change both when the flag comes on
    // and when it goes off.
    if (flag == GameFlag::PlayCovered) {
        ApplyPlayCover();
    }
    // Any flag that clears gives every waiting view a try, whichever flag held it back; a view
    // that is still blocked can enter the list again.
    if (!set) {
        ResumePendingViews();
        return;
    }
    // Busy closes the toast and the reward, WindowSlotB the notice as well, and WindowSlotA and
    // PlayCovered only the reward. Other flags close nothing when set.
    switch (flag) {
    case GameFlag::Busy:
        if (toastView) {
            toastView->Close(false);
        }
        InterruptReward();
        break;
    case GameFlag::WindowSlotB:
        if (toastView) {
            toastView->Close(false);
        }
        if (noticeView) {
            // The notice is closed with keep set, while the toast above is let go: a notice stands
            // until it is closed or replaced, so a window that opens over it must not end it for
            // good.
            noticeView->Close(true);
        }
        InterruptReward();
        break;
    case GameFlag::WindowSlotA:
    case GameFlag::PlayCovered: InterruptReward(); break;
    default: break;
    }
}

void PopupManager::ApplyPlayCover() {
    if (gameMessages) {
        // Either cover alone is enough to hide the messages: if the overlay closes while
        // PlayCovered is still set, the alpha stays 0. Only the alpha changes, so the views
        // beneath stay open and reappear as they were.
        gameMessages->SetAlpha(!GameFlags::IsPlayCovered() && !gameMessagesCovered ? 1.0f : 0.0f);
    }
    // A toast that comes up over a list must not take the press meant for the row under it.
    if (toastView) {
        toastView->SetPressesPassThrough(GameFlags::IsPlayCovered());
    }
}

void PopupManager::InterruptReward() {
    if (rewardView) {
        // The reward view itself decides whether its record outlasts the interruption, and it is
        // asked before the close.
        rewardView->Close(rewardView->KeepWhenInterrupted());
    }
}

void PopupManager::ResumePendingViews() {
    if (pendingViews.empty()) {
        return;
    }
    // The loop runs over a copy and the list is emptied first, because TryShowNext may lead back
    // to AddPendingView. Adding to the list during its own loop would invalidate the iteration,
    // and clearing it afterwards would drop the views that have to go on waiting.
    resumeBuffer = pendingViews;
    pendingViews.clear();
    for (const Ref<BasePopupView>& view : resumeBuffer) {
        if (view) {
            view->TryShowNext();
        }
    }
    resumeBuffer.clear();
}

void PopupManager::CloseAllViews() {
    for (const Ref<BasePopupView>& view : views) {
        if (view) {
            // A notice on screen only begins its fade here and finishes in FinishClose. Its queue
            // is emptied right after, so no older record is left for it by then.
            view->Close(false);
            view->ClearQueue();
        }
    }
    // Cleared after the loop, so that a view which enters the list while the others close is
    // forgotten too.
    pendingViews.clear();
    resumeBuffer.clear();
    // A toast that waits for its delay belongs to the game that asked for it as much as one already queued.
    for (const Coroutine& waiting : std::exchange(delayedToasts, {})) {
        // The member was emptied before the loop began, so the coroutines are stopped from a list
        // that nothing else can change. One stopped during its delay does not reach ShowToast.
        waiting.Stop();
    }
}

// The developer bug-report form.

void PopupManager::OpenBugReport() {
    PopupManager* manager = Get();
    // Outside builds that allow reports, or without a prefab, the request ends silently.
    if (manager == nullptr || !AppConfig::IsBugReportAllowed() || manager->bugReportPrefab.empty()) {
        return;
    }
    if (!manager->bugReportScreen) {
        // Made on first use and kept, drawn behind the other popups so that its own notices show over it.
        const Ref<GameObject> made =
            Instantiate(Resources::LoadPrefab(manager->bugReportPrefab), &manager->GetTransform());
        made->GetTransform().SetAsFirstSibling();
        manager->bugReportScreen = made->GetComponent<IBugReportScreen>();
        // A prefab without the screen component is destroyed again at once, and bugReportScreen
        // stays empty, so the next request makes a new attempt and no unused copy is left behind.
        if (!manager->bugReportScreen) {
            Log::Error("the bug-report prefab has no bug-report screen");
            Destroy(made);
            return;
        }
        // Runs once, when the screen is made; Show below runs at every request.
        manager->bugReportScreen->InitializeScreen();
    }
    manager->bugReportScreen->Show();
}

// The toast, dialog and notice views are entered with Require, and ShowToast, CloseDialog and
// CloseNotice use them without a test. Those entered with Add may be empty and have to be tested
// before use, so turning a Require into an Add calls for new tests at each use. A new view needs
// an entry here and one in the list in Awake.
void PopupManager::DescribeFields(FieldTable<PopupManager>& fields) {
    fields.Inherit<ScaledCanvasBehaviour>();
    fields.Add("rootRect", &PopupManager::rootRect);
    fields.Add("modalBackdrop", &PopupManager::modalBackdrop);
    fields.Require("toastView", &PopupManager::toastView);
    fields.Require("dialogView", &PopupManager::dialogView);
    fields.Add("textInputView", &PopupManager::textInputView);
    fields.Add("doubleTextInputView", &PopupManager::doubleTextInputView);
    fields.Add("checklistView", &PopupManager::checklistView);
    fields.Add("rewardView", &PopupManager::rewardView);
    fields.Add("alternateChecklistView", &PopupManager::alternateChecklistView);
    fields.Require("noticeView", &PopupManager::noticeView);
    fields.Add("instructionView", &PopupManager::instructionView);
    fields.Add("levelUpView", &PopupManager::levelUpView);
    fields.Add("bonusLevelView", &PopupManager::bonusLevelView);
    fields.Add("missionResultView", &PopupManager::missionResultView);
    fields.Add("imageView", &PopupManager::imageView);
    fields.Add("versionLabel", &PopupManager::versionLabel);
    fields.Add("contextMenu", &PopupManager::contextMenu);
    fields.Add("screenshotOverlay", &PopupManager::screenshotOverlay);
    fields.Add("gameMessages", &PopupManager::gameMessages);
    fields.Add("bugReportPrefab", &PopupManager::bugReportPrefab);
}

SITEWORK_COMPONENT(PopupManager);

} // namespace sitework
