/// A corner label of the developer views that names the build it runs, so that a screenshot tells which one it was.
#pragma once

#include "foundation/core/managed_behaviour.h"

namespace sitework {

class Text;

class BuildValueLabel final : public ManagedBehaviour {
public:
    Ref<Text> label;

    static void DescribeFields(FieldTable<BuildValueLabel>& fields);

protected:
    void Start() override;
};

} // namespace sitework
