/// The one place through which every part of the game shows toasts, messages, confirmations, text input, notices,
/// checklists, instructions, level-ups and pictures. Every call makes a fresh record, hands it to the view of its
/// kind and returns at once; the view shows its records one after another. While the game is busy or a window slot
/// is taken, toasts and the notice are taken down and views that want to show wait until the flags clear.
///
/// One manager sits on the interface root. Calls made while there is none are logged as errors and dropped.
#pragma once

#include "data/localization/text_id.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector2.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/subscription.h"
#include "ui/canvas/scaled_canvas_behaviour.h"
#include "ui/popups/checklist_data.h"
#include "ui/popups/notice_data.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class BasePopupView;
class CanvasGroup;
class ContextMenu;
class IContextMenuProvider;
class DialogView;
class GameObject;
class Image;
class IBugReportScreen;
class ISelectionWindow;
class Sprite;
class ITextInputView;
class LevelUpView;
class MissionResultView;
struct MissionResultData;
class NoticeView;
class RectTransform;
class Text;
class Texture2D;
class ToastView;
enum class GameFlag : std::int32_t;

class PopupManager : public ScaledCanvasBehaviour {
public:
    static constexpr float kToastSeconds = 3.0f;
    static constexpr float kAchievementSeconds = 4.0f;
    /// Between the two lines of a double text input.
    static constexpr std::string_view kDoubleInputSeparator = "\n";
    static constexpr std::string_view kDevicePreference = "DeviceNumber";

    static Ref<PopupManager> Instance();

    // Toasts.
    static void ShowToast(std::string text, std::int32_t id = 0, bool playSound = true, float seconds = kToastSeconds);
    /// With a delay above 0 the toast is queued after that many seconds of game time.
    static void ShowToastById(TextId textId, std::int32_t id, bool playSound, float seconds, float delay);
    static void ShowToastByIdDefault(TextId textId, std::int32_t id = 0, float seconds = kToastSeconds);
    static void ShowToastWithAction(std::string text, Action onClosed, std::int32_t id = 0,
                                    float seconds = kToastSeconds);
    /// An open menu or list holds its spot for the toasts, clear of its windows' titles, and lets it go as it closes;
    /// one that has none holds nothing and lets nothing go.
    static void HoldToastSpot(const Ref<RectTransform>& spot, bool held);
    static Ref<RectTransform> ToastSpot();
    /// The mission's message panel while it shows, for the toast to stand clear of; none otherwise.
    static Ref<RectTransform> ShownMessagePanel();
    /// The notice line of the play while it shows, which a toast moved under the message panel stays clear of too.
    static Ref<RectTransform> ShownNotice();
    /// Places an open toast again, after its spot or the message panel came or went.
    static void PlaceToast();

    // Dialogs.
    static void ShowMessage(std::string title, std::string text, Action onOk = {});
    static void ShowMessageById(TextId titleId, TextId textId, Action onOk = {});
    static void ShowMessageWithButton(std::string title, std::string text, Action onOk, std::string buttonText);
    static void ShowInfo(std::string text);
    static void ShowInfoById(TextId textId);
    static void ShowConfirm(std::string title, std::string text, Action onYes, Action onNo, std::string yesText,
                            std::string noText);
    static void ShowConfirmDefault(std::string title, std::string text, Action onYes, Action onNo = {});
    static void ShowConfirmById(TextId titleId, TextId textId, Action onYes, Action onNo = {});
    static void ShowConfirmByIdWithTexts(TextId titleId, TextId textId, Action onYes, Action onNo, std::string yesText,
                                         std::string noText);
    /// A confirmation whose id merges repeated requests.
    static void ShowConfirmWithId(std::string title, std::string text, Action onYes, Action onNo, std::string yesText,
                                  std::string noText, std::int32_t id);
    /// Closes the dialog without an answer: neither callback runs.
    static void CloseDialog();

    // Text input.
    static void ShowTextInput(std::string title, std::string text, Action onOk, Action onCancel = {});
    static std::string GetInputText();
    /// The same dialog for a line of any text, such as a folder's name.
    static void ShowFreeTextInput(std::string title, std::string text, Action onOk, Action onCancel = {});
    static void ShowDoubleTextInput(std::string title, std::string text, Action onOk, Action onCancel = {});
    static std::string GetDoubleInputText();
    static void CloseDoubleTextInput();

    static void ShowChecklist(std::string title, std::vector<ChecklistLine> lines, Action onClosed = {});

    // Notices: each replaces the one shown.
    static void ShowNotice(std::string text);
    static void ShowNotice(std::string text, NoticePlacement placement);
    static void ShowNoticeById(TextId textId);
    /// The value is a number shown after the text.
    static void ShowNoticeWithValue(std::string text, std::int32_t value);
    static void CloseNotice();

    // The mission's message panel.
    /// `onButton` runs once the panel has opened; an empty text shows the panel without one.
    static void ShowInstruction(std::string text = {}, Action onButton = {}, Action onClosed = {});
    /// A mission's message with a picture beside its text, on the same panel.
    static void ShowMissionMessage(std::string text, std::shared_ptr<Sprite> picture, Action onClosed = {});
    static void ShowInstructionById(TextId textId, Action onButton = {}, Action onClosed = {});
    static void CloseInstruction();
    /// The controls of the HUD that the message panel makes way for while they show.
    static void KeepInstructionClearOf(std::span<const Ref<RectTransform>> areas);

    /// A question with up to two answers on the dialog; `onAnswer` gets the index of the answer chosen. Answers past
    /// the second are not offered.
    static void ShowQuestion(std::string text, std::vector<std::string> answers, Delegate<void(std::int32_t)> onAnswer);

    static void ShowLevelUp(std::int32_t level, bool bonus);
    /// A completed achievement: a toast with the achievement's own sound, queued behind the others.
    static void QueueAchievementPopup(std::string text);
    /// The end of a mission, with its stages; closing it runs the record's `onClosed`.
    static void ShowMissionPopup(MissionResultData data);
    static void ShowImage(std::shared_ptr<Texture2D> texture);
    /// Shown only while a screenshot is taken; its picture is loaded for that time alone.
    static void ShowScreenshotOverlay(bool show);
    static constexpr const char* kScreenshotOverlaySprite = "ui/popups/screenshot_overlay";
    /// Hides the message panel and goal line while the loading overlay stands full over the game, beneath them in
    /// the drawing order, and shows them again as it fades; whether the play counts as covered stays as it is.
    static void SetGameMessagesCovered(bool covered);
    /// The developer bug-report form, made from its prefab on first use; only where bug reports are allowed.
    static void OpenBugReport();

    // The context menu of the things in the world.
    static void OpenContextMenu(Ref<IContextMenuProvider> provider);
    /// A point of the screen, in pixels, where a press on an object began.
    static void OpenContextMenuAt(Vector2 screenPoint);
    static void CloseContextMenu();
    static void DismissContextMenu() { CloseContextMenu(); }
    /// The context menu is up, or on its way up.
    static bool IsContextMenuShown();

    // The HUD's selection windows.
    /// Either selection window is open.
    static bool IsDialogOpen();
    static std::int32_t GetOpenSelectionMode();
    /// Closes the open selection window; false when none is open.
    static bool CloseOpenDialog();

    /// Shows or hides the backdrop behind modal popups.
    static void SetModalBackdrop(bool shown);
    /// Listed once, however often it asks.
    static void AddPendingView(Ref<BasePopupView> view);
    /// The toast and the reward notices stand in one band of the screen, over the speed display: each waits while
    /// the other is up, so that neither covers the other's words.
    static bool WaitsForItsNeighbour(const BasePopupView& view);
    /// A view that closed lets the one that waited for it show.
    static void ReleaseNeighbour(const BasePopupView& view);

    void OnFlagChanged(GameFlag flag, bool set);
    void ResumePendingViews();
    /// Every view closes without keeping its record and empties its queue, and the toasts still waiting for their
    /// delay are dropped.
    void CloseAllViews();

    Ref<RectTransform> rootRect;
    Ref<GameObject> modalBackdrop;
    Ref<ToastView> toastView;
    Ref<DialogView> dialogView;
    Ref<BasePopupView> textInputView;
    Ref<BasePopupView> doubleTextInputView;
    Ref<BasePopupView> checklistView;
    /// Takes the place of the checklist view on small and wide screens.
    Ref<BasePopupView> alternateChecklistView;
    Ref<NoticeView> noticeView;
    Ref<BasePopupView> instructionView;
    /// Regular levels; bonus levels show on `bonusLevelView`.
    Ref<BasePopupView> levelUpView;
    Ref<LevelUpView> bonusLevelView;
    Ref<MissionResultView> missionResultView;
    /// The short reward notifications: places opened, achievement tiers, stage and goal messages.
    Ref<BasePopupView> rewardView;
    Ref<BasePopupView> imageView;
    Ref<ContextMenu> contextMenu;
    Ref<ISelectionWindow> selectionWindow;
    Ref<ISelectionWindow> secondSelectionWindow;
    Ref<Text> versionLabel;
    Ref<Image> screenshotOverlay;
    /// Holds the message panel and the notice view; hidden while the play is covered, showing what it showed.
    Ref<CanvasGroup> gameMessages;
    /// The resource name of the bug-report form's prefab, loaded on first use.
    std::string bugReportPrefab;
    Ref<IBugReportScreen> bugReportScreen;

    static void DescribeFields(FieldTable<PopupManager>& fields);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// Shows the notice in place of the one shown, where there is a popup manager.
    static void EnqueueNotice(NoticeData notice);
    static PopupManager* Get();
    /// Whether the view stands open over the play, where a toast makes way for it.
    bool ShowsOverPlay(const BasePopupView* view) const;
    Routine DelayedToast(std::string text, std::int32_t id, bool playSound, float seconds, float delay);
    void ShowVersion();
    /// The reward view gives way to the busy state, the window slots and a cover over the play, keeping what it says
    /// it should.
    void InterruptReward();
    /// The mission's message panel and goal line stand aside while the play is covered or the loading overlay stands
    /// full over them, and a toast lets presses through to the list or menu that covers the play.
    void ApplyPlayCover();

    std::vector<Ref<BasePopupView>> views;
    std::vector<Ref<BasePopupView>> pendingViews;
    std::vector<Ref<BasePopupView>> resumeBuffer;
    /// The toasts that wait for their delay, each on its routine.
    std::vector<Coroutine> delayedToasts;
    bool gameMessagesCovered = false;
    Subscription flagSubscription;
    Subscription focusSubscription;
};

} // namespace sitework
