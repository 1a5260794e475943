/// Shows a captured picture with a comment field, and on Share hands both to whoever shares pictures for the game;
/// with nobody to hand them to, sharing sends nothing. The popup manager shows it for `PopupManager::ShowImage`.
#pragma once

#include "engine_api/objects/delegate.h"
#include "engine_api/system/engine_static.h"
#include "ui/popups/image_data.h"
#include "ui/popups/popup_view.h"

#include <memory>
#include <string>

namespace sitework {

class AnimatedButton;
class Image;
class InputField;
class LayoutElement;
class Text;
class Texture2D;
class UIStateAnimator;

class ScreenshotShareDialog final : public PopupView<ImageData> {
public:
    /// The width the preview is laid out at; its height follows the picture.
    static constexpr float kPreviewWidth = 800.0f;

    /// Set by the sharing service while it lives: takes the picture and the comment. Unset, Share only closes.
    using Uploader = Delegate<void(const std::shared_ptr<Texture2D>& picture, const std::string& comment)>;
    static EngineStatic<Uploader> uploader;

    /// The preview's height for a picture laid out `kPreviewWidth` wide.
    static float PreviewHeight(int width, int height);

    Ref<Text> titleFirst;
    Ref<Text> titleRest;
    Ref<Image> preview;
    Ref<LayoutElement> previewLayout;
    Ref<InputField> comment;
    Ref<Text> counterText;
    Ref<UIStateAnimator> commentAnimator;
    Ref<UIStateAnimator> animator;
    Ref<AnimatedButton> shareButton;
    Ref<AnimatedButton> cancelButton;
    /// Seconds.
    float fadeDuration = 0.25f;

    static void DescribeFields(FieldTable<ScreenshotShareDialog>& fields);

    void Initialize() override;
    void SetShown(bool shown);
    void OnShare();
    void OnCommentChanged(const std::string& text);
    void DoClose(bool keep) override;
    void Hide() override { SetShown(false); }

protected:
    void OnShow(const ImageData& record) override;
    void OnManagedUpdate() override;

private:
    ImageData data;
    bool commentFocused = false;
};

} // namespace sitework
