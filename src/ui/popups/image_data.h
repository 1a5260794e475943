/// A captured picture, shown whole with its pivot at the centre.
#pragma once

#include "ui/popups/popup_data.h"

#include <memory>

namespace sitework {

class Sprite;
class Texture2D;

struct ImageData : PopupData {
    UISoundId SoundId() const override { return UISoundId::Dialog; }

    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Sprite> sprite;
};

} // namespace sitework
