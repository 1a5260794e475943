/// Which of the three physics messages of a family an owner wants: a sum of these bits, 1 to 7.
#pragma once

namespace sitework {

enum PhysicsEventKind : int {
    kPhysicsEnter = 1,
    kPhysicsStay = 2,
    kPhysicsExit = 4,
};

} // namespace sitework
