// Dents a vehicle where it hits things: the vertices of its body meshes and collision meshes near the impact are pushed
// along the blow, never further than a limit from where they were made, and listed parts are knocked out of place and
// twisted.
#include "vehicle/effects/vehicle_damage.h"

#include "engine_api/input/input.h"
#include "engine_api/math/mathf.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/transform.h"
#include "engine_api/objects/update_waits.h"
#include "engine_api/physics/mesh_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "vehicle/core/vehicle_controller.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace sitework {

namespace {
/// From the reported velocity to the blow.
constexpr float kBlowScale = 0.02f;
// Listed parts take half the blow that the meshes take.
constexpr float kNodeBlowShare = 0.5f;
// A repair counts as finished when each vertex and part is nearer than this to its undamaged
// place, and each part's rotation within kDoneDegrees of its own.
constexpr float kDoneDistance = 0.002f;
constexpr float kDoneDegrees = 0.002f;
// Ties the turning of parts to the repair's linear step: with a repairSpeed of 0.5 and a frame of
// 0.02 s the step is 0.01, and a part turns back by 0.5 degrees.
constexpr float kRepairDegreesPerMetre = 50;
// Turns a rotation into the same damage figure as a displacement: 45 degrees count as 1.
constexpr float kNodeRotationPerFigure = 45;
/// A displacement smaller than this is no dent worth keeping.
constexpr float kKeptOffset = 1e-5f;

/// The same direction for every copy of a corner: the flat-shaded faces of a low-poly body share their corners'
/// positions, and they must dent together or the body would open at its edges.
Vector3 NoiseDirection(const Vector3& corner, std::uint32_t impact) {
    // The hash mixes the impact number with the exact bits of the three coordinates, so equal
    // corners agree within one impact and differ from one impact to the next. Callers must pass
    // the undamaged corner, whose bits do not change as dents add up.
    std::uint32_t hash = impact * 0x9E3779B9u;
    for (const float value : {corner.x, corner.y, corner.z}) {
        hash = (hash ^ std::bit_cast<std::uint32_t>(value)) * 0x85EBCA6Bu;
        hash ^= hash >> 13;
    }
    const auto unit = [&hash] {
        hash = hash * 0xC2B2AE35u + 0x27D4EB2Fu;
        return static_cast<float>(hash >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    };
    const Vector3 direction{unit(), unit(), unit()};
    // A vector too short to be normalized reliably is replaced by a fixed direction, which keeps
    // the result at unit length.
    return direction.SqrMagnitude() > 1e-6f ? direction.Normalized() : Vector3::Up();
}

// Keeps a point within a ball around its rest place, preserving the direction: with a reach of
// 0.5, a point 0.8 away is drawn back to 0.5, and one 0.3 away is left alone.
Vector3 ClampToReach(const Vector3& value, const Vector3& rest, float reach) {
    const Vector3 away = value - rest;
    return away.Magnitude() > reach ? rest + away.Normalized() * reach : value;
}

// Expects an angle from 0 to 360, and gives 350 as -10, so that small turns to either side lie
// close to 0.
float Wrap180(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}
} // namespace

void VehicleDamage::DescribeFields(FieldTable<VehicleDamage>& fields) {
    fields.Add("vehicle", &VehicleDamage::vehicle);
    fields.Add("meshes", &VehicleDamage::meshes);
    fields.Add("colliders", &VehicleDamage::colliders);
    fields.Add("nodes", &VehicleDamage::nodes);
    fields.Add("minImpactSpeed", &VehicleDamage::minImpactSpeed);
    fields.Add("impactScale", &VehicleDamage::impactScale);
    fields.Add("radius", &VehicleDamage::radius);
    fields.Add("maxDisplacement", &VehicleDamage::maxDisplacement);
    fields.Add("noise", &VehicleDamage::noise);
    fields.Add("nodeRotationRadius", &VehicleDamage::nodeRotationRadius);
    fields.Add("maxNodeRotation", &VehicleDamage::maxNodeRotation);
    fields.Add("nodeRotationScale", &VehicleDamage::nodeRotationScale);
    fields.Add("repairSpeed", &VehicleDamage::repairSpeed);
    fields.Add("repairKeyEnabled", &VehicleDamage::repairKeyEnabled);
    fields.Add("repairKey", &VehicleDamage::repairKey);
}
SITEWORK_COMPONENT(VehicleDamage);

void VehicleDamage::Start() {
    Prepare();
}

// Records the undamaged shape once, before anything is dented. ApplyImpact, RestoreNow and
// ApplyDents call it too, as they may come before Start; a second recording would take the dents
// for the original shape.
void VehicleDamage::Prepare() {
    if (prepared) {
        return;
    }
    prepared = true;
    if (!vehicle) {
        vehicle = GetComponent<VehicleController>();
    }
    if (vehicle) {
        impactSubscription = vehicle->ImpactReported.Subscribe({this, &VehicleDamage::OnImpact});
        if (Rigidbody* body = vehicle->GetBody()) {
            body->SetInertiaTensor(body->InertiaTensor());
        }
    }
    // The body draws with the model's own mesh, which every vehicle of the model shares, until its first dent.
    undamagedMeshes.clear();
    // These lists run parallel to meshes, colliders and nodes. A missing entry still gets an empty
    // or neutral record, because the other methods use one index for both lists.
    modelMeshes.clear();
    for (const Ref<MeshFilter>& filter : meshes) {
        const std::shared_ptr<Mesh>& mesh = filter ? filter->SharedMesh() : nullptr;
        undamagedMeshes.push_back(mesh ? mesh->Vertices() : std::vector<Vector3>());
        modelMeshes.push_back(mesh);
    }
    undamagedColliders.clear();
    for (const Ref<MeshCollider>& collider : colliders) {
        const std::shared_ptr<Mesh>& mesh = collider ? collider->SharedMesh() : nullptr;
        undamagedColliders.push_back(mesh ? mesh->Vertices() : std::vector<Vector3>());
    }
    undamagedNodePositions.clear();
    undamagedNodeRotations.clear();
    for (const Ref<Transform>& node : nodes) {
        undamagedNodePositions.push_back(node ? node->LocalPosition() : Vector3::Zero());
        undamagedNodeRotations.push_back(node ? node->LocalRotation() : Quaternion::Identity());
    }
    repairing = false;
    meshDamage = colliderDamage = nodeDamage = 0;
}

// The event has no arguments: the vehicle that reports is found in a static field, and the impact
// is read from the vehicle itself. The null check matters because two null pointers would compare
// equal.
void VehicleDamage::OnImpact() {
    if (VehicleController::ReportingVehicle == vehicle.Get() && vehicle) {
        ApplyImpact(vehicle->GetImpactPosition(), vehicle->GetImpactVelocity());
    }
}

// Carries one blow through body meshes, collision meshes and parts. Damage can be turned off by
// the damageEnabled callback; when that is unset, damage is on.
void VehicleDamage::ApplyImpact(const Vector3& localPoint, const Vector3& localVelocity) {
    Prepare();
    if (damageEnabled && !damageEnabled()) {
        return;
    }
    // A speed equal to the limit does no damage yet.
    if (localVelocity.Magnitude() <= minImpactSpeed) {
        return;
    }
    const Transform& frame = vehicle ? vehicle->GetBodyTransform() : GetTransform();
    // The blow is a displacement in world space: 10 m/s with an impactScale of 1 gives 10 * 0.02 =
    // 0.2.
    const Vector3 blow = frame.TransformDirection(localVelocity) * (impactScale * kBlowScale);
    if (blow == Vector3::Zero()) {
        return;
    }
    const Vector3 at = GetTransform().TransformPoint(localPoint);
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        if (!meshes[i]) {
            continue;
        }
        const std::shared_ptr<Mesh>& mesh = meshes[i]->SharedMesh();
        // The dents are made in a copy of the vertices, so a mesh out of the blow's reach is
        // neither rewritten nor separated from the shared model.
        std::vector<Vector3> vertices = mesh ? mesh->Vertices() : std::vector<Vector3>();
        if (const std::optional<float> dent =
                DentVertices(vertices, undamagedMeshes[i], meshes[i]->GetTransform(), at, blow)) {
            // OwnMesh is asked for only after a vertex was hit; until then the filter goes on
            // drawing the shared mesh.
            Reshape(*OwnMesh(i), vertices);
            meshDamage += *dent;
        }
    }
    colliderDamage = DeformColliders(at, blow);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        nodeDamage += DeformNode(i, at, blow * kNodeBlowShare);
    }
}

// Dents the vertices that lie within radius of the impact and gives their mean change, or nothing
// when none was near. That differs from a dent of size 0: callers write the mesh back only when
// there is a value.
std::optional<float> VehicleDamage::DentVertices(std::vector<Vector3>& vertices, const std::vector<Vector3>& undamaged,
                                                 const Transform& transform, const Vector3& at,
                                                 const Vector3& blow) const {
    // The impact and the blow are brought into the mesh's space, so radius, noise and
    // maxDisplacement are measured in its local units.
    const Vector3 point = transform.InverseTransformPoint(at);
    const Vector3 push = transform.InverseTransformDirection(blow);
    // One number for the whole call, drawn from the ambient generator, so that all corners of this
    // mesh share the same noise pattern.
    const auto impact = static_cast<std::uint32_t>(Random::AmbientGenerator().Range(0, 1 << 30));
    float sum = 0;
    int count = 0;
    for (std::size_t j = 0; j < vertices.size() && j < undamaged.size(); ++j) {
        // Measured from where the vertex is now, so earlier dents affect what a new blow reaches.
        // With a radius of 0 every vertex is skipped here, before the division below.
        const float distance = Vector3::Distance(point, vertices[j]);
        if (distance >= radius) {
            continue;
        }
        // The push fades linearly to the edge: with radius 0.5 and distance 0.1 it keeps 0.4 / 0.5
        // = 0.8 of its length. The noise does not fade.
        const Vector3 change = push * ((radius - distance) / radius) + NoiseDirection(undamaged[j], impact) * noise;
        // The limit is taken from the undamaged vertex, not the current one, so repeated blows
        // cannot add up past maxDisplacement.
        vertices[j] = ClampToReach(vertices[j] + change, undamaged[j], maxDisplacement);
        // Counts the change before the limit, so a vertex already at its limit still adds to the
        // damage figure.
        sum += change.Magnitude();
        ++count;
    }
    if (count == 0) {
        return std::nullopt;
    }
    return sum / static_cast<float>(count);
}

// Normals and bounds are derived from the vertices, so they are computed anew after each change;
// otherwise lighting and extents would still follow the old shape.
void VehicleDamage::Reshape(Mesh& mesh, const std::vector<Vector3>& vertices) {
    mesh.SetVertices(vertices);
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
}

// Goes through GetMesh rather than SharedMesh, so that the change goes to this filter's own mesh.
// Use it only when the mesh is about to be reshaped.
const std::shared_ptr<Mesh>& VehicleDamage::OwnMesh(std::size_t index) {
    return meshes[index]->GetMesh();
}

// Compares the mesh objects, not their vertices: a filter that got its own mesh still counts as
// owning it after a full repair.
bool VehicleDamage::DrawsOwnMesh(std::size_t index) const {
    return meshes[index] && meshes[index]->SharedMesh() &&
           (index >= modelMeshes.size() || meshes[index]->SharedMesh() != modelMeshes[index]);
}

float VehicleDamage::DeformColliders(const Vector3& at, const Vector3& blow) {
    if (colliders.empty()) {
        return 0;
    }
    Rigidbody* body = vehicle ? vehicle->GetBody() : nullptr;
    // Read before the collision meshes are swapped and written back afterwards, so that the new
    // shapes do not shift the centre of mass and with it the handling.
    const Vector3 centre = body ? body->CenterOfMass() : Vector3::Zero();
    float sum = 0;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        const Ref<MeshCollider>& collider = colliders[i];
        if (!collider || !collider->SharedMesh()) {
            continue;
        }
        // The dent goes into a new mesh, which leaves the present collision mesh untouched for
        // whatever else uses it. The triangles are copied as they are, since a dent only moves
        // vertices.
        auto mesh = std::make_shared<Mesh>();
        std::vector<Vector3> vertices = collider->SharedMesh()->Vertices();
        mesh->SetVertices(vertices);
        mesh->SetTriangles(collider->SharedMesh()->Triangles());
        if (const std::optional<float> dent =
                DentVertices(vertices, undamagedColliders[i], collider->GetTransform(), at, blow)) {
            Reshape(*mesh, vertices);
            sum += *dent;
        }
        collider->SetSharedMesh(std::move(mesh));
    }
    if (body) {
        body->SetCenterOfMass(centre);
    }
    return sum;
}

// Shifts and twists one part and gives its damage figure. The shift and the twist have separate
// radii, so a part may get one without the other.
float VehicleDamage::DeformNode(std::size_t index, const Vector3& at, const Vector3& blow) {
    Transform* node = nodes[index].Get();
    if (!node) {
        return 0;
    }
    const float distance = Vector3::Distance(at, node->Position());
    const float share = (radius - distance) / radius;
    float figure = 0;
    if (distance < radius) {
        const Vector3 moved = blow * share + Random::AmbientGenerator().OnUnitSphere() * noise;
        node->SetPosition(node->Position() + moved);
        // The part is moved in world space but limited in its parent's space, because that is
        // where its undamaged position was recorded.
        node->SetLocalPosition(ClampToReach(node->LocalPosition(), undamagedNodePositions[index], maxDisplacement));
        figure = moved.Magnitude();
    }
    if (distance < nodeRotationRadius) {
        const Vector3 euler = node->LocalRotation().EulerAngles();
        const Vector3 angles{Wrap180(euler.x), Wrap180(euler.y), Wrap180(euler.z)};
        // The turn gives degrees about the three axes along a random direction. Halfway to the
        // edge of radius, with a nodeRotationScale of 20, its length is 0.5 * 20 = 10 degrees,
        // which adds 10 / 45, about 0.22, to the figure.
        const Vector3 turn = Random::AmbientGenerator().OnUnitSphere() * (share * nodeRotationScale);
        const auto limited = [this](float angle, float change) {
            return std::clamp(angle + change, angle - maxNodeRotation, angle + maxNodeRotation);
        };
        node->SetLocalRotation(
            Quaternion::Euler(limited(angles.x, turn.x), limited(angles.y, turn.y), limited(angles.z, turn.z)));
        figure += turn.Magnitude() / kNodeRotationPerFigure;
    }
    return figure;
}

void VehicleDamage::Update() {
    if (repairKeyEnabled && Input::GetKeyDown(repairKey)) {
        repairing = true;
    }
    if (!repairing) {
        // Nothing to do until the key goes down, whether or not it is heard then: out of the frames' updates till
        // then, as a parked fleet's machines are.
        WithdrawUpdatesUntilKeyDown(*this, repairKey);
        return;
    }
    // The repair is spread over frames. In the last one the parts are set exactly to their
    // recorded places, which removes the small remainder that the tolerances allow.
    if (RepairStep(Time::DeltaTime())) {
        repairing = false;
        meshDamage = colliderDamage = nodeDamage = 0;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i]) {
                nodes[i]->SetLocalPositionAndRotation(undamagedNodePositions[i], undamagedNodeRotations[i]);
            }
        }
        // Collision meshes are not repaired step by step: they keep their dents while the body
        // straightens and are replaced once at the end.
        RebuildColliders();
    }
}

void VehicleDamage::StartRepair() {
    repairing = true;
    // Update withdraws itself while there is nothing to repair, so setting the flag alone would
    // leave the repair waiting for the key.
    ResumeWithdrawnUpdates(*this);
}

// Moves each dented vertex and each part one step towards its undamaged place, and tells whether
// all have arrived.
bool VehicleDamage::RepairStep(float dt) {
    const float step = dt * repairSpeed;
    bool done = true;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        // A mesh never dented is the model's, as it was made.
        if (!DrawsOwnMesh(i)) {
            continue;
        }
        const std::shared_ptr<Mesh>& mesh = meshes[i]->SharedMesh();
        std::vector<Vector3> vertices = mesh->Vertices();
        for (std::size_t j = 0; j < vertices.size() && j < undamagedMeshes[i].size(); ++j) {
            // The move comes before the check and does not depend on it: once done is false only
            // the distance tests are skipped, and the remaining vertices still move.
            vertices[j] = Vector3::MoveTowards(vertices[j], undamagedMeshes[i][j], step);
            done = done && Vector3::Distance(vertices[j], undamagedMeshes[i][j]) < kDoneDistance;
        }
        Reshape(*mesh, vertices);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Transform* node = nodes[i].Get();
        if (!node) {
            continue;
        }
        node->SetLocalPosition(Vector3::MoveTowards(node->LocalPosition(), undamagedNodePositions[i], step));
        node->SetLocalRotation(
            Quaternion::RotateTowards(node->LocalRotation(), undamagedNodeRotations[i], step * kRepairDegreesPerMetre));
        done = done && Vector3::Distance(node->LocalPosition(), undamagedNodePositions[i]) < kDoneDistance &&
               Quaternion::Angle(node->LocalRotation(), undamagedNodeRotations[i]) < kDoneDegrees;
    }
    return done;
}

// Gives each collider a new mesh from the recorded vertices. The triangles can come from the
// dented mesh, as dents leave them unchanged.
void VehicleDamage::RebuildColliders() {
    Rigidbody* body = vehicle ? vehicle->GetBody() : nullptr;
    const Vector3 centre = body ? body->CenterOfMass() : Vector3::Zero();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        const Ref<MeshCollider>& collider = colliders[i];
        if (!collider || !collider->SharedMesh()) {
            continue;
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(undamagedColliders[i]);
        mesh->SetTriangles(collider->SharedMesh()->Triangles());
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        collider->SetSharedMesh(std::move(mesh));
    }
    if (body) {
        body->SetCenterOfMass(centre);
    }
}

// Undoes all damage at once, without the gradual steps, and ends a repair in progress. Meshes that
// still draw the shared model are skipped, so it is never written to.
void VehicleDamage::RestoreNow() {
    Prepare();
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        if (DrawsOwnMesh(i)) {
            Reshape(*meshes[i]->SharedMesh(), undamagedMeshes[i]);
        }
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]) {
            nodes[i]->SetLocalPositionAndRotation(undamagedNodePositions[i], undamagedNodeRotations[i]);
        }
    }
    RebuildColliders();
    repairing = false;
    meshDamage = colliderDamage = nodeDamage = 0;
}

// Lists the dents of the body meshes as offsets from the undamaged vertices, at most one per
// vertex. Collision meshes and parts are not recorded. Before Prepare has run there is nothing to
// compare with, and the list is empty.
std::vector<VehicleDamage::Dent> VehicleDamage::GetDents() const {
    std::vector<Dent> dents;
    for (std::size_t i = 0; i < meshes.size() && i < undamagedMeshes.size(); ++i) {
        const std::shared_ptr<Mesh>& mesh = meshes[i] ? meshes[i]->SharedMesh() : nullptr;
        if (!mesh) {
            continue;
        }
        const std::vector<Vector3>& vertices = mesh->Vertices();
        for (std::size_t j = 0; j < vertices.size() && j < undamagedMeshes[i].size(); ++j) {
            const Vector3 offset = vertices[j] - undamagedMeshes[i][j];
            // Squared lengths are compared, which saves a square root for each vertex.
            if (offset.SqrMagnitude() > kKeptOffset * kKeptOffset) {
                dents.push_back({static_cast<std::int32_t>(i), static_cast<std::int32_t>(j), offset});
            }
        }
    }
    return dents;
}

// Replaces the present damage with a list such as GetDents gives. The offsets count from the
// undamaged shape, so everything is restored first; an empty list therefore just leaves the
// vehicle undamaged.
void VehicleDamage::ApplyDents(const std::vector<Dent>& dents) {
    Prepare();
    RestoreNow();
    std::vector<std::vector<Vector3>> bent = undamagedMeshes;
    for (const Dent& dent : dents) {
        // The signs are tested before the casts, since a negative index would turn into a huge
        // unsigned one.
        if (dent.mesh < 0 || static_cast<std::size_t>(dent.mesh) >= bent.size() || dent.vertex < 0 ||
            static_cast<std::size_t>(dent.vertex) >= bent[static_cast<std::size_t>(dent.mesh)].size()) {
            continue; // a record of another model
        }
        Vector3& vertex = bent[static_cast<std::size_t>(dent.mesh)][static_cast<std::size_t>(dent.vertex)];
        // The vertex still has its undamaged place here, so it serves as the centre of the limit,
        // and a recorded offset longer than maxDisplacement is shortened.
        vertex = ClampToReach(vertex + dent.offset, vertex, maxDisplacement);
    }
    for (std::size_t i = 0; i < meshes.size() && !dents.empty(); ++i) {
        // A mesh without a dent in the list is left out, so that it does not get a mesh of its own
        // for nothing.
        if (meshes[i] && meshes[i]->SharedMesh() && bent[i] != undamagedMeshes[i]) {
            Reshape(*OwnMesh(i), bent[i]);
        }
    }
}

} // namespace sitework
