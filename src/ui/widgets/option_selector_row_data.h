/// The values of a previous/next row, the chosen one and what to tell when it changes.
#pragma once

#include "engine_api/objects/delegate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

struct OptionSelectorRowData {
    OptionSelectorRowData() = default;
    /// An index beyond the values starts at the first.
    OptionSelectorRowData(std::string label, Delegate<void(std::int32_t)> onChanged, std::vector<std::string> values,
                          std::int32_t index)
        : onChanged(std::move(onChanged)),
          values(std::move(values)),
          index(index),
          count(static_cast<std::int32_t>(this->values.size())),
          label(std::move(label)) {
        if (this->index >= count) {
            this->index = 0;
        }
    }

    Delegate<void(std::int32_t)> onChanged;
    std::vector<std::string> values;
    std::int32_t index = 0;
    std::int32_t count = 0;
    std::string label;
};

} // namespace sitework
