/// A picture taken for a bug report, shown small on the form; its button takes it out of the report again.
#pragma once

#include "foundation/core/managed_behaviour.h"

namespace sitework {

class AnimatedButton;
class Image;

class ScreenshotThumbnail final : public ManagedBehaviour {
public:
    Ref<Image> image;
    Ref<AnimatedButton> button;

    static void DescribeFields(FieldTable<ScreenshotThumbnail>& fields);
};

} // namespace sitework
