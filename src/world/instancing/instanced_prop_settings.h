/// The kinds of small props that the instanced renderer knows: one content file, loaded at the start of play.
#pragma once

#include "engine_api/resources/asset.h"
#include "world/instancing/instanced_group_kind.h"
#include "world/instancing/instanced_prop_kind.h"

#include <vector>

namespace sitework {

class InstancedPropSettings final : public Asset {
public:
    static void DescribeFields(FieldTable<InstancedPropSettings>& fields);

    std::vector<InstancedPropKind> singleKinds;
    std::vector<InstancedGroupKind> groupKinds;
};

} // namespace sitework
