/// Whether the machine whose view the camera takes stands between the camera and a far light. The physics rays of the
/// halos do not see the machine in the player's hands, and from its cab they could not tell its roof from its
/// windscreen: its collider holds the camera. Its drawn parts can: the roof, the pillars and the body hide the sun,
/// and the glass that the view looks through is not drawn while it does.
#pragma once

#include "engine_api/math/vector3.h"

namespace sitework {

class GameObject;

class ViewedMachineOcclusion {
public:
    /// Whether a drawn part of the machine that the camera's view belongs to lies on the line from the camera to the
    /// light, short of the lamp's own housing; false without such a view.
    static bool Hides(const Vector3& camera, const Vector3& light);
    /// Whether a drawn part of `machine` lies on that line.
    static bool HidesBehind(const GameObject& machine, const Vector3& camera, const Vector3& light);
};

} // namespace sitework
