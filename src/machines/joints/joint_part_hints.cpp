// A jointed part's hints: the ghost of its highlight mesh in the stage preview, and the arrows along its axis.
#include "machines/joints/joint_part_hints.h"

#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/physics/configurable_joint.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/i_machine_world.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/joints/jointed_machine_part.h"
#include "ui/canvas/interface_root.h"
#include "ui/icons/icon_id.h"

#include <algorithm>
#include <string>

namespace sitework {

namespace {

// Remembers the highlight mesh's pose relative to the machine body and turns it into preview
// ghosts and world-space arrows. TakeSetUpPose must run first: it sets the flag that the other
// methods test, and stores the local pose that ShowTransportGhost maps back through the body's
// present transform. ShowAxisHint keeps at most one arrow object per direction, parented to the
// part, and builds or destroys it on request.
constexpr int kTransportPreviewGroup = 2;
// The arrow hints: their colour and how far they stand off the part.
constexpr Color kHintColor{1.0f, 0.69f, 0.13f, 1.0f};
constexpr float kLinearHintGap = 0.4f;
constexpr float kRotaryHintReach = 0.5f;
constexpr float kEndlessHintStep = 0.1f;
constexpr const char* kHintName = "Axis Hint ";

} // namespace

void JointPartHints::TakeSetUpPose() {
    // The flag records that a mesh was there at set-up. Later methods test the reference as well,
    // as the mesh object may be gone by then.
    hasHighlightMesh = static_cast<bool>(highlightMesh);
    if (hasHighlightMesh) {
        const Transform& machineTransform = owner.GetMachine().GetBodyTransform();
        const Transform& mesh = highlightMesh->GetTransform();
        highlightLocalPosition = machineTransform.InverseTransformPoint(mesh.Position());
        // The inverse body rotation stands on the left, so that multiplying the body's rotation
        // back on the left restores the mesh's world rotation.
        highlightLocalRotation = Quaternion::Inverse(machineTransform.Rotation()) * mesh.Rotation();
    }
}

void JointPartHints::ShowTransportGhost() {
    const Ref<IMachineWorld> world = MachineServices::Get().world;
    if (!world || !hasHighlightMesh || !highlightMesh) {
        return;
    }
    const Transform& machineTransform = owner.GetMachine().GetBodyTransform();
    const Matrix4x4 pose = Matrix4x4::TRS(machineTransform.TransformPoint(highlightLocalPosition),
                                          machineTransform.Rotation() * highlightLocalRotation, Vector3::One());
    world->AddStagePreviewMesh(highlightMesh->SharedMesh(), pose, kTransportPreviewGroup);
}

void JointPartHints::ShowSupportPreview() {
    const Ref<IMachineWorld> world = MachineServices::Get().world;
    if (!world || !hasHighlightMesh) {
        return;
    }
    // Climbs from the owner through its parents. A part without a mesh is skipped and does not end
    // the climb, but an owner without one shows nothing at all.
    for (JointedMachinePart* part = &owner; part; part = part->parentPart.Get()) {
        if (part->hints.hasHighlightMesh && part->hints.highlightMesh) {
            world->AddStagePreviewObject(&part->hints.highlightMesh->GetGameObject());
        }
    }
    world->ShowStagePreview();
}

void JointPartHints::ShowAxisHint(bool forward, bool show) {
    if (!hasHighlightMesh || !highlightMesh) {
        return;
    }
    // A reference to the member itself, so that clearing or setting it below changes what
    // GetAxisHint returns.
    Ref<GameObject>& hint = forward ? forwardHint : backwardHint;
    if (!show) {
        if (hint) {
            Destroy(hint.Get());
        }
        hint = nullptr;
        return;
    }
    // A repeated request keeps the existing arrow and does not work out its pose again.
    if (hint) {
        return;
    }
    const Transform& mesh = highlightMesh->GetTransform();
    Vector3 position;
    Quaternion rotation;
    if (useManualHintPoses) {
        position = mesh.TransformPoint(forward ? forwardHintOffset : backwardHintOffset);
        rotation = mesh.Rotation() * Quaternion::Euler(forward ? forwardHintEuler : backwardHintEuler);
    } else {
        const Ref<Renderer> renderer = highlightMesh->GetComponent<Renderer>();
        // Without a renderer the extents are zero, so a linear arrow stands just the gap from the
        // mesh's origin.
        const Bounds bounds = renderer ? renderer->GetBounds() : Bounds{mesh.Position(), {}};
        const Vector3 centre = bounds.center;
        const Vector3 axis = JointedMachinePart::WorldDirection(owner.GetTransform(),
                                                                owner.joint ? owner.joint->Axis() : owner.jointAxis);
        const Vector3 secondary = JointedMachinePart::WorldDirection(
            owner.GetTransform(), owner.joint ? owner.joint->SecondaryAxis() : owner.jointSecondaryAxis);
        const Vector3 localAxis = owner.joint ? owner.joint->Axis() : owner.jointAxis;
        // Taken from the local axis, so the machine's heading cannot change the sign. One negative
        // component is enough to make it false.
        const bool positiveAxis = localAxis.x >= 0 && localAxis.y >= 0 && localAxis.z >= 0;
        float roll = forward ? 90.0f : -90.0f;
        if (owner.IsLinear()) {
            const Vector3 extents = bounds.extents;
            const float largest = std::max({extents.x, extents.y, extents.z});
            // Half extents of 0.5, 0.2 and 1.6 put the arrows 2.0 from the centre, forward along
            // the axis and backward against it.
            position = centre + axis * ((largest + kLinearHintGap) * (forward ? 1.0f : -1.0f));
        } else if (owner.hasLimits) {
            // With local axis (0, 1, 0), forward is flipped: 0.5 against the secondary axis,
            // rolled 180. Backward lies 0.5 along it, unrolled. A negative axis swaps the two.
            const bool flipped = forward == positiveAxis;
            position = centre + secondary * (kRotaryHintReach * (flipped ? -1.0f : 1.0f));
            roll = flipped ? 180.0f : 0.0f;
        } else {
            // Both arrows share one side of the part, 0.1 either way along the axis, and differ by
            // their roll of 90 or -90.
            position = centre + secondary * kRotaryHintReach + axis * (forward ? kEndlessHintStep : -kEndlessHintStep);
        }
        rotation = mesh.Rotation() * Quaternion::Euler(0, 90, roll);
    }
    // Created with a RectTransform, which the static_cast below relies on.
    GameObject& object = GameObject::Create<RectTransform>(std::string(kHintName) + (forward ? "Forward" : "Backward"));
    object.GetTransform().SetParent(&owner.GetTransform(), false);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetRotation(rotation);
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetSizeDelta({1, 1});
    object.AddComponent<Canvas>().SetRenderMode(RenderMode::World);
    auto& image = object.AddComponent<Image>();
    image.SetSprite(InterfaceRoot::GetSprite(IconId::JointHint));
    image.SetColor(kHintColor);
    hint = &object;
}

// The flag and the stored local pose are not listed, since TakeSetUpPose derives them from the
// mesh.
void JointPartHints::DescribeFields(FieldTable<JointPartHints>& fields) {
    fields.Add("highlightMesh", &JointPartHints::highlightMesh);
    fields.Add("useManualHintPoses", &JointPartHints::useManualHintPoses);
    fields.Add("forwardHintOffset", &JointPartHints::forwardHintOffset);
    fields.Add("backwardHintOffset", &JointPartHints::backwardHintOffset);
    fields.Add("forwardHintEuler", &JointPartHints::forwardHintEuler);
    fields.Add("backwardHintEuler", &JointPartHints::backwardHintEuler);
}

} // namespace sitework
