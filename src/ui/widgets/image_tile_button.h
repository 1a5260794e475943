/// A large menu tile that is one button: a picture, loaded while its window is open, a title and a line below it.
#pragma once

#include "foundation/core/managed_behaviour.h"

namespace sitework {

class AnimatedButton;
class Text;
class WindowPicture;

class ImageTileButton : public ManagedBehaviour {
public:
    Ref<AnimatedButton> button;
    Ref<Text> titleLabel;
    Ref<Text> descriptionLabel;
    Ref<WindowPicture> picture;

    /// Loads the picture unless it is in already.
    void Show();
    /// Releases the picture.
    void Hide();

    static void DescribeFields(FieldTable<ImageTileButton>& fields);
};

} // namespace sitework
