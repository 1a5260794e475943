/// A joint whose six axes are each locked, limited, free or driven.
#pragma once

#include "engine_api/physics/joint.h"

namespace sitework {

/// Its settings are plain fields, which each physics step reads.
class ConfigurableJoint final : public Joint, public JointSettings {
public:
    static void DescribeFields(FieldTable<ConfigurableJoint>& fields);

private:
    const JointSettings& Settings() const override { return *this; }
};

} // namespace sitework
