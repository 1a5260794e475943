/// The mission's message panel: a short text that a mission step keeps on screen beside the game while the player
/// works. It tells the step once it has opened, and runs the record's close action when it is taken down.
#pragma once

#include "ui/popups/instruction_data.h"
#include "ui/popups/popup_view.h"

#include <optional>

namespace sitework {

class Image;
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
    /// Shown with a record's picture, hidden without one; the text then takes its place.
    Ref<Image> picture;
    Ref<UIStateAnimator> animator;

    static void DescribeFields(FieldTable<MessagePanel>& fields);

protected:
    void OnShow(const InstructionData& record) override;

private:
    void FinishClose(Action closeAction);

    /// The room the picture takes from the text, and the text's own left margin.
    static constexpr float kPictureWidth = 118;
    std::optional<float> labelMargin;
    Action openAction;
    bool closing = false;
};

} // namespace sitework
