/// What a jointed part shows the player of where it must go: its highlight mesh as a ghost in the stage preview, and
/// arrows along its axis.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

namespace sitework {

template <class T>
class FieldTable;
class GameObject;
class JointedMachinePart;
class MeshFilter;

class JointPartHints {
public:
    explicit JointPartHints(JointedMachinePart& owner) : owner(owner) {}
    JointPartHints(const JointPartHints&) = delete;
    JointPartHints& operator=(const JointPartHints&) = delete;

    /// Shown as a ghost where the part must go, and the base of its arrow hints.
    Ref<MeshFilter> highlightMesh;
    /// Hint poses in the highlight mesh's space, in place of poses worked out from its bounds.
    bool useManualHintPoses = false;
    Vector3 forwardHintOffset;
    Vector3 backwardHintOffset;
    Vector3 forwardHintEuler;
    Vector3 backwardHintEuler;

    static void DescribeFields(FieldTable<JointPartHints>& fields);

    /// At set-up: where the highlight mesh stands in the machine's space, for the transport ghost.
    void TakeSetUpPose();
    bool HasHighlightMesh() const { return hasHighlightMesh; }
    /// An arrow along the part's axis, forward or backward, shown or taken away. Parts without a highlight mesh show
    /// none.
    void ShowAxisHint(bool forward, bool show);
    Ref<GameObject> GetAxisHint(bool forward) const { return forward ? forwardHint : backwardHint; }
    /// The highlight mesh where it stood at set-up, in the stage preview's transport group.
    void ShowTransportGhost();
    /// The master's and its group's highlight meshes in the stage preview.
    void ShowSupportPreview();

private:
    JointedMachinePart& owner;
    bool hasHighlightMesh = false;
    Vector3 highlightLocalPosition;
    Quaternion highlightLocalRotation;
    Ref<GameObject> forwardHint;
    Ref<GameObject> backwardHint;
};

} // namespace sitework
