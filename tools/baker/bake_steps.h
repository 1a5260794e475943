/// The steps of the baker, each in a source file of its name. To add one, declare it and list it here.
#pragma once

#include "baker/bake_context.h"

namespace sitework::baker {

void BakeGround(BakeContext& context);
void BakeSounds(BakeContext& context);
void BakeTexts(BakeContext& context);
void BakeWorld(BakeContext& context);
void BakeLocations(BakeContext& context);
void BakeLand(BakeContext& context);
void BakeMissions(BakeContext& context);
void BakeTraffic(BakeContext& context);

inline constexpr void (*kBakeSteps[])(BakeContext&) = {
    BakeSounds, BakeTexts, BakeWorld, BakeGround, BakeLand, BakeLocations, BakeMissions, BakeTraffic,
};

} // namespace sitework::baker
