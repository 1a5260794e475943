/// The kinds of ground clutter that the detail renderer draws: one content file, loaded when the world starts.
#pragma once

#include "engine_api/resources/asset.h"
#include "world/instancing/instanced_detail_type.h"

#include <functional>
#include <vector>

namespace sitework {

class InstancedDetailSettings final : public Asset {
public:
    static void DescribeFields(FieldTable<InstancedDetailSettings>& fields);

    std::vector<InstancedDetailType> types;
    /// The radius of the sphere round one instance that is tested against the view, in metres.
    float cullRadius = 1;
    /// Called after the settings were changed in place, as by a tool.
    std::function<void()> onChanged;
};

} // namespace sitework
