/// The company's expansion stages, each named by the place that it opens: a stage's text is the name of its plot, so
/// that what a stage asks for reads as the plots do on the map and in the career's levels.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>
#include <string>

namespace sitework {

enum class ExpansionStage : std::int32_t { CompanyYard = 1, WestPlot = 2, SouthPlot = 3, FarSouthPlot = 4 };
SITEWORK_ENUM_NAMES(ExpansionStage, CompanyYard, WestPlot, SouthPlot, FarSouthPlot);

/// The plot that a stage opens, by which the pages and the locks name the stage.
std::string PlotOfStage(std::int32_t stage);

} // namespace sitework
