/// The tints that placed props draw from: weathered paints and woods of the town's palette, 22 in all.
#pragma once

#include "engine_api/math/color.h"

#include <array>

namespace sitework {

inline constexpr std::array<Color32, 22> kPropTintPalette{{
    {238, 232, 218, 255}, {214, 205, 188, 255}, {190, 178, 160, 255}, {160, 148, 130, 255}, {122, 112, 100, 255},
    {92, 86, 80, 255},    {200, 120, 90, 255},  {176, 92, 66, 255},   {142, 74, 56, 255},   {226, 182, 96, 255},
    {242, 178, 51, 255},  {196, 150, 70, 255},  {140, 160, 96, 255},  {104, 130, 78, 255},  {78, 104, 70, 255},
    {120, 150, 170, 255}, {86, 118, 146, 255},  {62, 92, 122, 255},   {170, 120, 140, 255}, {130, 96, 110, 255},
    {206, 212, 216, 255}, {150, 156, 160, 255},
}};

} // namespace sitework
