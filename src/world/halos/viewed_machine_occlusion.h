/// Whether the machine whose view the camera takes stands between the camera and a far light. The physics rays of the
/// halos do not see the machine in the player's hands, and from its cab they could not tell its roof from its
/// windscreen: its collider holds the camera. Its drawn parts can: the roof, the pillars and the body hide the sun,
/// and the glass that the view looks through is not drawn while it does.
///
/// The lamps ask several times a frame, so the parts are gathered once, and again only when the machine is another or
/// a renderer or a parent has changed anywhere; each part keeps the boxes round runs of its mesh's triangles, so
/// that the line is tried only against the triangles near it.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class GameObject;
class Mesh;
class MeshRenderer;

class ViewedMachineOcclusion {
public:
    /// Whether a drawn part of the machine that the camera's view belongs to lies on the line from the camera to the
    /// light, short of the lamp's own housing; false without such a view.
    bool Hides(const Vector3& camera, const Vector3& light);
    /// Whether a drawn part of `machine` lies on that line.
    bool HidesBehind(const GameObject& machine, const Vector3& camera, const Vector3& light);

private:
    /// A renderer of the machine, with the boxes round runs of the triangles of the mesh that it drew when they were
    /// made, in the mesh's own space.
    struct Part {
        Ref<MeshRenderer> renderer;
        /// The mesh that the boxes are of, if it is still there.
        std::weak_ptr<const Mesh> boxedMesh;
        unsigned boxedRevision = 0;
        std::vector<Bounds> runBoxes;
    };

    /// The renderers below `machine`, as `GetComponentsInChildren` finds them and enabled, gathered again when they
    /// may have changed.
    std::vector<Part>& PartsOf(const GameObject& machine);
    /// Whether the line from `camera` to `camera + toLight * reach` crosses the mesh that the part's renderer draws.
    static bool CrossesPart(Part& part, const Vector3& camera, const Vector3& toLight, float reach);
    /// The part's boxes, made again when its renderer draws another mesh or the mesh has changed.
    static const std::vector<Bounds>& RunBoxes(Part& part, const Mesh& mesh);

    Ref<const GameObject> gatheredFor;
    std::uint64_t drawingRevision = 0;
    std::uint64_t parentChanges = 0;
    std::vector<Part> parts;
};

} // namespace sitework
