// What all popup views share, whatever they show: the wait before a record shows, the game flags and the neighbour on
// the screen that hold it back, the modal state (backdrop, pause, what the popup covers, window slot B) and the close
// that keeps the shown record for later or drops it and runs its close callback.
#include "ui/popups/base_popup_view.h"

#include "data/config/game_flags.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "ui/canvas/interface_root.h"
#include "ui/popups/popup_manager.h"
#include "ui/sound/ui_sound_player.h"

#include <utility>

namespace sitework {

Routine BasePopupView::WaitThenShow(std::int32_t frames) {
    for (std::int32_t i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    if (!HasRecords()) {
        co_return;
    }
    if (isOpen || (GameFlags::Get() & blockingFlags) != 0 || PopupManager::WaitsForItsNeighbour(*this)) {
        PopupManager::AddPendingView(this);
        co_return;
    }
    ShowHead();
}

void BasePopupView::BeginShow(bool playSound, UISoundId sound) {
    if (IsModal()) {
        // A modal view may open over another (a mission's result over the level it brought); that one is the
        // open modal again once this one closes.
        const Ref<BasePopupView> open = InterfaceRoot::ActiveModal();
        coveredModal = open.Get() != this ? open : Ref<BasePopupView>();
        InterfaceRoot::SetActiveModal(this);
        PopupManager::SetModalBackdrop(true);
        pausedGame = InterfaceRoot::SetGamePaused(true);
        InterfaceRoot::CoverForModal(true);
    }
    if (playSound) {
        PlayUISound(sound);
    }
    isOpen = true;
    root->SetActive(true);
    onClosed = {};
}

void BasePopupView::DoClose(bool keep) {
    if (IsModal()) {
        const Ref<BasePopupView> covered = std::exchange(coveredModal, {});
        const bool stillCovered = covered && covered->IsOpen();
        if (pausedGame) {
            InterfaceRoot::SetGamePaused(false);
            pausedGame = false;
        }
        // The covers pair up, so the HUD comes back only with the last of them.
        InterfaceRoot::CoverForModal(false);
        if (stillCovered) {
            // The view beneath keeps the backdrop and window slot B, so that no notice or reward shows over it.
            if (InterfaceRoot::ActiveModal().Get() == this) {
                InterfaceRoot::SetActiveModal(covered);
            }
        } else {
            PopupManager::SetModalBackdrop(false);
        }
        // Only this view's own modal state is undone; another modal keeps its slot.
        if (!stillCovered && InterfaceRoot::ActiveModal().Get() == this) {
            InterfaceRoot::SetActiveModal({});
            // The flag tells the manager only in game; in the menu the views held back are resumed here.
            if (const Ref<PopupManager> manager = PopupManager::Instance()) {
                manager->ResumePendingViews();
            }
        }
    }
    isOpen = false;
    root->SetActive(false);
    if (!keep) {
        if (HasRecords()) {
            DropHead();
        }
        // Taken out before it runs, so that a record it queues and shows keeps its own callback.
        const Action callback = std::exchange(onClosed, {});
        callback();
    }
    StartCoroutine(WaitThenShow(closeDelayFrames));
    PopupManager::ReleaseNeighbour(*this);
}

void BasePopupView::DescribeFields(FieldTable<BasePopupView>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("mode", &BasePopupView::mode);
    fields.Require("root", &BasePopupView::root);
    fields.Add("blockingFlags", &BasePopupView::blockingFlags);
    fields.Add("showDelayFrames", &BasePopupView::showDelayFrames);
    fields.Add("closeDelayFrames", &BasePopupView::closeDelayFrames);
}

} // namespace sitework
