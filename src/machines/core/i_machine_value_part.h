/// A machine part that shows a value that missions can ask for: how full a load bed or a tank is.
#pragma once

#include "engine_api/resources/enum_names.h"

#include <cstdint>

namespace sitework {

/// What a part's value measures; missions may ask for one kind only.
enum class MachineValueKind : std::int32_t { AnyValue = 0, LooseLoad = 1, TankContent = 2 };
SITEWORK_ENUM_NAMES(MachineValueKind, AnyValue, LooseLoad, TankContent);

class IMachineValuePart {
public:
    virtual ~IMachineValuePart() = default;
    /// As a share of the part's capacity: 0.8 is four fifths full.
    virtual float GetValue() const = 0;
    /// 0 to 1.
    virtual float GetNormalizedValue() const = 0;
    virtual std::int32_t GetValueKind() const = 0;
};

} // namespace sitework
