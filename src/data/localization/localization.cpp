// The two ways in which the game asks for its texts.
#include "data/localization/localization.h"

#include "data/localization/localization_manager.h"

namespace sitework {

const std::string& Localization::GetText(TextId id) {
    return LocalizationManager::GetText(id);
}

} // namespace sitework
