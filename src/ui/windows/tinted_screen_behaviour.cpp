// The screen hooks of a screen that tints what it adds in one colour: the interface's plain colour unless set
// otherwise.
#include "ui/windows/tinted_screen_behaviour.h"

#include "data/localization/value_text_formatter.h"

namespace sitework {

TintedScreenBehaviour::TintedScreenBehaviour() : tint(ValueTextFormatter::PaletteTint(kPlainColour)) {}

} // namespace sitework
