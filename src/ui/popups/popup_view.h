/// A popup view of one record type: its queue, with the merge rules of the record ids, and the filling of its
/// widgets from the record whose turn it is.
#pragma once

#include "ui/popups/base_popup_view.h"
#include "ui/popups/popup_data.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sitework {

template <class Record>
class PopupView : public BasePopupView {
public:
    void Enqueue(Record record) {
        if (record.id != 0 && !queue.empty()) {
            if (record.id > 0) {
                ReplaceQueued(record.id);
            } else if (std::any_of(queue.begin(), queue.end(),
                                   [&record](const Record& queued) { return queued.id == record.id; })) {
                return;
            }
        }
        queue.push_back(std::move(record));
        StartCoroutine(WaitThenShow(showDelayFrames));
    }

    /// Folds the record into the last one queued when `fold` (last, record) takes it, and fills the view again when
    /// that one is on screen; otherwise queues the record as `Enqueue` does.
    template <class Fold>
    void EnqueueOrFold(Record record, Fold fold) {
        if (!queue.empty() && fold(queue.back(), std::as_const(record))) {
            if (queue.size() == 1 && IsOpen()) {
                OnShow(queue.back());
            }
            return;
        }
        Enqueue(std::move(record));
    }

    void ClearQueue() override { queue.clear(); }
    /// The close of the shown record, when there is one.
    void CloseIfOpen(bool keep) { Close(keep); }
    void StartShowRoutine() { TryShowNext(); }
    /// Drops the shown record, running its callback.
    void Dismiss() { DoClose(false); }
    /// As `Dismiss`, then whether a record is on screen again.
    bool DismissAndQuery() {
        DoClose(false);
        return IsOpen();
    }
    const std::vector<Record>& Queue() const { return queue; }

protected:
    /// Fills the widgets and may set `onClosed`.
    virtual void OnShow(const Record& record) = 0;

    bool HasRecords() const override { return !queue.empty(); }
    void DropHead() override { queue.erase(queue.begin()); }
    void ShowHead() override {
        // A copy: the view may queue records while it fills itself.
        const Record record = queue.front();
        BeginShow(record.playSound, record.SoundId());
        OnShow(record);
    }

private:
    /// The waiting records of the id go; a shown head of the id closes, running its callback, while one that has
    /// not shown yet is only dropped, so that the modal state of another view is left alone.
    void ReplaceQueued(std::int32_t id) {
        for (std::size_t i = queue.size(); i-- > 0;) {
            if (queue[i].id != id) {
                continue;
            }
            if (i > 0) {
                queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (IsOpen()) {
                DoClose(false);
            } else {
                queue.erase(queue.begin());
            }
        }
    }

    std::vector<Record> queue;
};

} // namespace sitework
