/// A joint that allows no motion.
#pragma once

#include "engine_api/physics/joint.h"

namespace sitework {

class FixedJoint final : public Joint {
private:
    const JointSettings& Settings() const override;
};

} // namespace sitework
