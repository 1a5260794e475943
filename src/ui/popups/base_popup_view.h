/// What all popup views share, whatever they show: the wait before a record shows, the game flags that hold it
/// back, the modal state (backdrop, pause, what the popup covers, window slot B) and the close that keeps the shown
/// record for later or drops it and runs its close callback. The popup manager holds every view by this base.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/resources/enum_names.h"
#include "foundation/core/managed_behaviour.h"
#include "ui/sound/ui_sound_id.h"

#include <cstdint>

namespace sitework {

class GameObject;

enum class PopupMode : std::int32_t { Modeless = 0, Modal = 1 };
SITEWORK_ENUM_NAMES(PopupMode, Modeless, Modal);

class BasePopupView : public ManagedBehaviour {
public:
    /// Once, from the popup manager's wake-up; views wire their buttons here.
    virtual void Initialize() {}
    /// Waits the show delay, then shows the head record, or waits among the pending views.
    void TryShowNext() { StartCoroutine(WaitThenShow(showDelayFrames)); }
    virtual void ClearQueue() = 0;
    /// What the back key does to the open modal view: a close that drops the shown record.
    virtual void Hide() { DoClose(false); }
    /// What the Return key does to the open modal view: the answer of its highlighted button, where it has one.
    virtual void Confirm() {}
    void CloseAndClear() {
        Hide();
        ClearQueue();
    }
    /// Whether an interruption by the game flags keeps the shown record.
    virtual bool KeepWhenInterrupted() const { return false; }
    /// Only when open.
    void Close(bool keep) {
        if (isOpen) {
            DoClose(keep);
        }
    }
    virtual void DoClose(bool keep);
    bool IsOpen() const { return isOpen; }
    bool IsModal() const { return mode == PopupMode::Modal; }

    PopupMode mode = PopupMode::Modal;
    /// The visible panel, active exactly while a record is shown.
    Ref<GameObject> root;
    /// Game flag bits that hold every record back while any is set.
    std::int32_t blockingFlags = 0;
    std::int32_t showDelayFrames = 0;
    std::int32_t closeDelayFrames = 1;

    static void DescribeFields(FieldTable<BasePopupView>& fields);

protected:
    /// Run once when the shown record is dropped; the view sets it from the record it shows.
    Action onClosed;

    virtual bool HasRecords() const = 0;
    /// Shows the head record through the view's own filling.
    virtual void ShowHead() = 0;
    virtual void DropHead() = 0;
    /// The modal state, the record's sound and the panel: what every show does before the view fills itself.
    void BeginShow(bool playSound, UISoundId sound);
    Routine WaitThenShow(std::int32_t frames);

private:
    bool pausedGame = false;
    bool isOpen = false;
    /// The modal view that was open when this one opened over it.
    Ref<BasePopupView> coveredModal;
};

} // namespace sitework
