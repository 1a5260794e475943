// The fifteen game-wide factors and flags that the perks change; the prices, rewards, capacities and menus read them.
#include "career/perks/perk_modifiers.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {

EngineStatic<PerkModifiers> modifiers;

} // namespace

PerkModifiers& PerkModifiers::Get() {
    return *modifiers;
}

void PerkModifiers::Reset() {
    *modifiers = PerkModifiers();
}

} // namespace sitework
