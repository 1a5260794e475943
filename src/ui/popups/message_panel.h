/// The mission's message panel: a short text that a mission step keeps on screen beside the game while the player
/// works. It tells the step once it has opened, and runs the record's close action when it is taken down.
#pragma once

#include "engine_api/math/vector2.h"
#include "foundation/core/screen_size_watch.h"
#include "ui/popups/instruction_data.h"
#include "ui/popups/popup_view.h"

#include <optional>
#include <span>
#include <vector>

namespace sitework {

class Image;
class RectTransform;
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
    /// Controls of the HUD that the panel stays clear of while they show in its band of the screen: one to its left
    /// moves it right, one to its right narrows it. The HUD tells it again whenever they come, go or move; an open
    /// panel takes its place among them at once.
    void KeepClearOf(std::span<const Ref<RectTransform>> areas);

    /// The panel grows with its text, from its least height to its greatest; a longer text shrinks to fit.
    float minHeight = 72;
    float maxHeight = 206;
    /// The room kept between the panel and a control that it stays clear of.
    float clearance = 12;

    Ref<Text> label;
    /// Shown with a record's picture, hidden without one; the text then takes its place.
    Ref<Image> picture;
    Ref<UIStateAnimator> animator;

    static void DescribeFields(FieldTable<MessagePanel>& fields);

protected:
    void OnShow(const InstructionData& record) override;
    /// The HUD's controls keep to their corners when the screen changes size: an open panel takes its place again.
    void LateUpdate() override;

private:
    void FinishClose(Action closeAction);
    /// Sets the panel's place and width between the controls that show, and its height for its text.
    void Place();

    /// The room the picture takes from the text, and the text's own left margin.
    static constexpr float kPictureWidth = 118;
    std::optional<float> labelMargin;
    /// Where the prefab puts the panel, and its width there.
    Vector2 homePosition;
    float homeWidth = 0;
    std::vector<Ref<RectTransform>> keptClearOf;
    ScreenSizeWatch screen;
    bool placeAfterResize = false;
    /// The width that the panel's height was last fitted to, for the record it shows.
    std::optional<float> heightForWidth;
    Action openAction;
    bool closing = false;
};

} // namespace sitework
