/// The mission's message panel: a short text that a mission step keeps on screen beside the game while the player
/// works. It tells the step once it has opened, and runs the record's close action when it is taken down.
#pragma once

#include "ui/popups/instruction_data.h"
#include "ui/popups/popup_view.h"

namespace sitework {

class Text;
class UIStateAnimator;

class MessagePanel : public PopupView<InstructionData> {
public:
    void Initialize() override;
    /// Lifts the open panel to its active look; the open action runs once that look is reached, unless it ran.
    void Activate();
    /// The record's open action, once.
    void RunOpenAction();
    /// Fades out, then closes; with `keep` the record stays queued and its close action does not run.
    void DoClose(bool keep) override;

    Ref<Text> label;
    Ref<UIStateAnimator> animator;

    static void DescribeFields(FieldTable<MessagePanel>& fields);

protected:
    void OnShow(const InstructionData& record) override;

private:
    void FinishClose(Action closeAction);

    Action openAction;
    bool closing = false;
};

} // namespace sitework
