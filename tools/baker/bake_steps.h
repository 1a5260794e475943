/// The steps of the baker, each in a source file of its name. To add one, declare it and list it here.
#pragma once

#include "baker/bake_context.h"

namespace sitework::baker {

void BakeTexts(BakeContext& context);

inline constexpr void (*kBakeSteps[])(BakeContext&) = {
    BakeTexts,
};

} // namespace sitework::baker
