/// Shows a notice line at the top, the centre or the bottom of the screen until the popup manager closes it; it
/// fades out before it goes.
#pragma once

#include "ui/popups/notice_data.h"
#include "ui/popups/popup_view.h"

namespace sitework {

class RectTransform;
class Text;
class UIStateAnimator;

class NoticeView : public PopupView<NoticeData> {
public:
    /// Canvas units from the top and the bottom edge.
    static constexpr float kTopOffset = 320.0f;
    static constexpr float kBottomOffset = 128.0f;

    void Initialize() override;
    /// Fades out first; the close itself follows the fade.
    void DoClose(bool keep) override;

    Ref<Text> noticeText;
    Ref<RectTransform> noticeRect;
    Ref<UIStateAnimator> noticeAnimator;

    static void DescribeFields(FieldTable<NoticeView>& fields);

protected:
    void OnShow(const NoticeData& record) override;

private:
    void Place(NoticePlacement placement);
    void FinishClose();

    bool closeKeeps = false;
    /// A close is fading the notice out.
    bool closing = false;
};

} // namespace sitework
