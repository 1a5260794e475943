/// The screen hooks of a screen that tints what it adds in one colour: the interface's plain colour unless set
/// otherwise.
#pragma once

#include "engine_api/math/color.h"
#include "ui/windows/screen_behaviour_base.h"

namespace sitework {

class TintedScreenBehaviour : public ScreenBehaviourBase {
public:
    /// The palette colour that it starts with.
    static constexpr int kPlainColour = 1;

    TintedScreenBehaviour();

    Color tint;
};

} // namespace sitework
