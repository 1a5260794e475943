#include "ui/windows/tinted_screen_behaviour.h"

#include "data/localization/value_text_formatter.h"

namespace sitework {

TintedScreenBehaviour::TintedScreenBehaviour() : tint(ValueTextFormatter::PaletteTint(kPlainColour)) {}

} // namespace sitework
