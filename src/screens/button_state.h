/// Switches a menu button on or off so that the player sees it: a button that is off is faded.
#pragma once

namespace sitework {

class AnimatedButton;

/// The alpha of a button's group while it is off.
inline constexpr float kDisabledButtonAlpha = 0.4f;

void SetButtonEnabled(AnimatedButton& button, bool enabled);

} // namespace sitework
