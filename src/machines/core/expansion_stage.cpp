// The expansion stages by the names of their plots.
#include "machines/core/expansion_stage.h"

#include "data/localization/localization_manager.h"

namespace sitework {

std::string PlotOfStage(std::int32_t stage) {
    return LocalizationManager::GetTextForEnum(static_cast<ExpansionStage>(stage));
}

} // namespace sitework
