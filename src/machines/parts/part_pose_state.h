/// The saved state of a hinged flap: its flag (a swing flap's lock) and its pose against the machine's body.
#pragma once

#include "machines/parts/body_pose_state.h"

#include <string_view>

namespace sitework {

struct PartPoseState final : BodyPoseState {
    /// Enters the save file; never changes.
    static constexpr std::string_view kClassName = "PartPoseState";

    bool flag = false;

    std::string_view ClassName() const override { return kClassName; }
    void Read(BinaryReader& reader) override;
    void Write(BinaryWriter& writer) const override;
};

} // namespace sitework
