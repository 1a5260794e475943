// The quick coupler of a machine: it picks up a tool lying in reach whose attach points include its name, places it on
// its mount and hands the tool's parts to the machine, so that they work as the machine's own; the same key drops it
// again where it stands.
#include "machines/coupling/tool_coupler.h"

#include "data/localization/localization.h"
#include "engine_api/input/key_code.h"
#include "engine_api/math/bounds.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/sphere_collider.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/physics/physics_layer_config.h"
#include "machines/core/i_machine_hud.h"
#include "machines/core/machine.h"
#include "machines/core/machine_input.h"
#include "machines/core/machine_services.h"
#include "machines/coupling/i_tool_link_part.h"
#include "machines/coupling/tool_coupler_state.h"
#include "texts/coupling.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace sitework {
namespace {

constexpr KeyCode kCouplerKey = KeyCode::Space;
constexpr int kNoticeKind = 0;
constexpr float kNoticeSeconds = 3.0f;
constexpr int kAttachValue = 0;
/// How far below a dropped tool the ground is looked for, and the fall that counts as resting on it.
constexpr float kGroundSearch = 30.0f;
constexpr float kRestGap = 0.005f;

/// The box round a tool's solid colliders; none when it has none.
std::optional<Bounds> SolidBounds(const PartStation& tool) {
    std::optional<Bounds> all;
    for (const Ref<Collider>& each : tool.GetGameObject().GetComponentsInChildren<Collider>()) {
        if (!each || each->IsTrigger()) {
            continue;
        }
        if (all) {
            all->Encapsulate(each->GetBounds());
        } else {
            all = each->GetBounds();
        }
    }
    return all;
}

/// How far a tool can come down before it stands on the ground: 0 when it stands or nothing lies below.
float GapBelow(const PartStation& tool) {
    const std::optional<Bounds> bounds = SolidBounds(tool);
    if (!bounds) {
        return 0.0f;
    }
    const LayerMask world =
        PhysicsLayerConfig::Instance() ? PhysicsLayerConfig::GetWorldCollisionMask() : LayerMask::DefaultRaycast();
    // From just under its lowest point, so that the ray does not start on the tool's own face.
    const Vector3 from{bounds->center.x, bounds->Min().y - kRestGap, bounds->center.z};
    const auto hit = Physics::Raycast(Ray(from, Vector3::Down()), kGroundSearch, QueryFilter::Solid(world));
    return hit ? hit->distance + kRestGap : 0.0f;
}

void SetLinks(const Ref<Component>& part, Ref<GameObject> first, Ref<GameObject> second, bool on) {
    if (auto* link = dynamic_cast<IToolLinkPart*>(part.Get())) {
        link->SetToolLinks(std::move(first), std::move(second), on);
    }
}

} // namespace

void ToolCoupler::OnInitialize() {
    const Transform& body = GetMachine().GetBodyTransform();
    restPoses.clear();
    for (const Ref<PartStation>& each : tools) {
        if (!each) {
            restPoses.push_back({{}, Quaternion::Identity()});
            continue;
        }
        const Transform& root = each->GetTransform();
        restPoses.push_back(
            {body.InverseTransformPoint(root.Position()), Quaternion::Inverse(body.Rotation()) * root.Rotation()});
        // A tool that stands beside the machine came in with its parts; they are the machine's only once coupled.
        if (!(attached && each == tool) && !each->parts.empty()) {
            GetMachine().DetachParts(each->parts);
        }
    }
    if (!tool) {
        return;
    }
    if (attached) {
        point = tool->GetEntry(pointName);
        tool->HidePlaceholder();
        SetIndicator(false);
    } else {
        SetIndicator(true);
    }
}

void ToolCoupler::SetIndicator(bool shown) {
    if (indicator) {
        indicator->SetActive(shown);
    }
}

void ToolCoupler::SetTriggerRelay(bool on) {
    SetKindHandlerActive(on);
}

void ToolCoupler::OnMachineStateChanged(int /*oldState*/, int /*newState*/) {
    if (!IsEnabledInMachineState()) {
        SetIndicator(false);
        SetTriggerRelay(false);
        HideButton();
        return;
    }
    // The HUD lays out its controls anew for the state: the button is shown again on the next update.
    buttonShown = false;
    SetIndicator(tool && !attached);
    // Listening cannot wait for a tool: the trigger is how the first one is found.
    if (!attached) {
        SetTriggerRelay(true);
        FindToolInReach();
    }
}

void ToolCoupler::FindToolInReach() {
    const Ref<SphereCollider> reach = GetComponent<SphereCollider>();
    if (attached || !reach) {
        return;
    }
    const Transform& at = GetTransform();
    const float radius = reach->Radius() * at.LossyScale().x;
    const Ref<PartStation> current = tool;
    tool = nullptr;
    for (const Ref<Collider>& each :
         Physics::OverlapSphere(at.TransformPoint(reach->Center()), radius, QueryFilter::Solid(LayerMask::All()))) {
        const Ref<PartStation> found = each ? each->GetComponent<PartStation>() : nullptr;
        if (found && found->Contains(pointName)) {
            tool = found;
            point = found->GetEntry(pointName);
            break;
        }
    }
    SetIndicator(static_cast<bool>(tool));
    if (tool != current) {
        HideButton(); // shown anew for the tool now in reach
    }
}

void ToolCoupler::OnMachineUpdate() {
    IMachineInput* mapper = MachineInput::Get().axes;
    if (mapper && mapper->GetKeyUp(kCouplerKey)) {
        StartCouplerRoutine();
    }
    UpdateButton();
}

void ToolCoupler::UpdateButton() {
    const bool wanted = tool && IsOwnerActive();
    if (!wanted) {
        HideButton();
        return;
    }
    const Ref<IMachineHud> hud = MachineServices::Get().hud;
    if (!hud || (buttonShown && buttonHolding == attached)) {
        return;
    }
    // The button is the coupler's key: it drops the tool on the plate, or takes up the one in reach.
    hud->ShowAttachButton(true, true, kToolHudAction);
    hud->SetAttachHolding(attached);
    buttonShown = true;
    buttonHolding = attached;
}

void ToolCoupler::HideButton() {
    if (!buttonShown) {
        return;
    }
    buttonShown = false;
    if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
        hud->ShowAttachButton(false, false, kToolHudAction);
    }
}

void ToolCoupler::HandleEnter(Collider& other) {
    if (attached) {
        return;
    }
    const Ref<PartStation> found = other.GetComponent<PartStation>();
    if (found && found->Contains(pointName)) {
        tool = found;
        point = found->GetEntry(pointName);
        SetIndicator(true);
    }
}

void ToolCoupler::HandleExit(Collider& other) {
    // Only the tool itself leaving takes it out of reach, not any collider that passes.
    if (!attached && tool && other.GetComponent<PartStation>() == tool) {
        tool = nullptr;
        SetIndicator(false);
    }
}

void ToolCoupler::StartCouplerRoutine() {
    StartCoroutine(CouplerRoutine());
}

Routine ToolCoupler::CouplerRoutine() {
    co_await EndOfFrame();
    if (!tool) {
        co_return;
    }
    if (attached) {
        Detach();
    } else {
        Attach();
    }
}

void ToolCoupler::Detach() {
    if (!MachineServices::Get().benchmarkRunning) {
        for (const Ref<MachineComponent>& part : tool->parts) {
            if (part && !part->CanDetach()) {
                if (const Ref<IMachineHud> hud = MachineServices::Get().hud) {
                    hud->ShowToast(Localization::GetText(text::kToolWillNotDetach), kNoticeKind,
                                   IMachineHud::kSoundStyle, kNoticeSeconds);
                }
                return;
            }
        }
    }
    Log::Info("Machine {} drops the tool {}", GetMachine().GetRecord() ? GetMachine().GetRecord()->id : 0,
              tool->GetGameObject().Name());
    Release();
}

void ToolCoupler::Release() {
    GetMachine().DetachParts(tool->parts);
    SetLinks(firstLink, nullptr, nullptr, false);
    SetLinks(secondLink, nullptr, nullptr, false);
    tool->GetTransform().SetParent(nullptr, true); // it stays where it stands
    tool->ShowPlaceholder();
    SetIndicator(true);
    attached = false;
    SetTriggerRelay(true);
    StartCoroutine(SetDownRoutine(tool));
}

Routine ToolCoupler::SetDownRoutine(Ref<PartStation> dropped) {
    // It falls as a thing let go does, and stops on what lies below it; taken up again on the way, it stops falling.
    float speed = 0.0f;
    while (dropped && !(attached && tool == dropped) && !dropped->GetTransform().Parent()) {
        const float gap = GapBelow(*dropped);
        if (gap <= 2.0f * kRestGap) {
            co_return;
        }
        speed += -Physics::Gravity().y * Time::FixedDeltaTime();
        Transform& root = dropped->GetTransform();
        root.SetPosition(root.Position() + Vector3::Down() * std::min(gap, speed * Time::FixedDeltaTime()));
        co_await NextFixedUpdate();
    }
}

void ToolCoupler::Attach() {
    if (!mount) {
        return;
    }
    Transform& toolRoot = tool->GetTransform();
    const Vector3 position = toolRoot.Position();
    const Quaternion rotation = toolRoot.Rotation();
    for (const Ref<MachineComponent>& part : tool->parts) {
        if (part && !part->CanAttach(*mount, point.toolPosition, point.toolRotation)) {
            return;
        }
    }
    Log::Info("Machine {} picks up the tool {}", GetMachine().GetRecord() ? GetMachine().GetRecord()->id : 0,
              tool->GetGameObject().Name());
    SetTriggerRelay(false);
    toolRoot.SetPosition(mount->TransformPoint(point.toolPosition));
    toolRoot.SetRotation(mount->Rotation() * point.toolRotation);
    toolRoot.SetParent(mount->Parent(), true);
    GetMachine().AttachParts(tool->parts, kAttachValue, position, rotation);
    for (const Ref<MachineComponent>& part : tool->parts) {
        if (part && part->OwnsPhysicsPose()) {
            part->SetInitialPose(point.partsPosition, point.partsRotation);
        }
    }
    attached = true;
    SetIndicator(false);
    tool->HidePlaceholder();
    SetLinks(firstLink, tool->firstLink, nullptr, static_cast<bool>(tool->firstLink));
    SetLinks(secondLink, tool->secondLink, tool->thirdLink, tool->secondLink && tool->thirdLink);
}

void ToolCoupler::OnTeleported(int flags, int /*mode*/) {
    if (!(flags & Machine::kReset)) {
        return;
    }
    const Transform& body = GetMachine().GetBodyTransform();
    for (std::size_t i = 0; i < std::min(tools.size(), restPoses.size()); ++i) {
        const Ref<PartStation>& each = tools[i];
        if (each && !(attached && each == tool)) {
            each->GetTransform().SetPosition(body.TransformPoint(restPoses[i].position));
            each->GetTransform().SetRotation(body.Rotation() * restPoses[i].rotation);
        }
    }
}

void ToolCoupler::OnMachineDestroyed() {
    SetTriggerRelay(false);
    HideButton();
    // A dropped tool no longer hangs under the machine: it would stay behind in the world.
    for (const Ref<PartStation>& each : tools) {
        if (each && !(attached && each == tool) && !each->GetTransform().Parent()) {
            Destroy(&each->GetGameObject());
        }
    }
}

void ToolCoupler::WriteSaveState() {
    auto state = std::make_shared<ToolCouplerState>();
    saveState = state;
    MachineComponent::WriteSaveState();
    for (std::size_t i = 0; i < tools.size(); ++i) {
        const Ref<PartStation>& each = tools[i];
        if (attached && each == tool) {
            state->coupledTool = static_cast<std::int32_t>(i);
        }
        state->toolPositions.push_back(each ? each->GetTransform().Position() : Vector3{});
        state->toolRotations.push_back(each ? each->GetTransform().Rotation() : Quaternion::Identity());
    }
}

void ToolCoupler::ReadSaveState() {
    MachineComponent::ReadSaveState();
    const auto* state = dynamic_cast<const ToolCouplerState*>(saveState.get());
    if (!state) {
        return;
    }
    const std::size_t saved = std::min(state->toolPositions.size(), state->toolRotations.size());
    if (saved == 0) {
        return; // a record that knows no tool: the machine keeps its tools as they came
    }
    const bool coupledKnown =
        state->coupledTool >= 0 && static_cast<std::size_t>(state->coupledTool) < std::min(saved, tools.size());
    const Ref<PartStation> coupled = coupledKnown ? tools[static_cast<std::size_t>(state->coupledTool)] : nullptr;
    if (attached && tool && tool != coupled) {
        Release();
    }
    for (std::size_t i = 0; i < std::min(saved, tools.size()); ++i) {
        const Ref<PartStation>& each = tools[i];
        if (each && each != coupled) {
            each->GetTransform().SetParent(nullptr, true);
            each->GetTransform().SetPosition(state->toolPositions[i]);
            each->GetTransform().SetRotation(state->toolRotations[i]);
            each->ShowPlaceholder();
        }
    }
    if (coupled && !(attached && tool == coupled)) {
        tool = coupled;
        point = coupled->GetEntry(pointName);
        Attach();
    }
}

void ToolCoupler::DescribeFields(FieldTable<ToolCoupler>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("pointName", &ToolCoupler::pointName);
    fields.Add("attached", &ToolCoupler::attached);
    fields.Add("mount", &ToolCoupler::mount);
    fields.Add("tool", &ToolCoupler::tool);
    fields.Add("indicator", &ToolCoupler::indicator);
    fields.Add("firstLink", &ToolCoupler::firstLink);
    fields.Add("secondLink", &ToolCoupler::secondLink);
    fields.Add("eventSource", &ToolCoupler::eventSource);
    fields.Add("tools", &ToolCoupler::tools);
}

SITEWORK_MACHINE_PART(ToolCoupler);

} // namespace sitework
