// Shows the particles of the `ParticleSystem` beside it as quads that face the camera, or, with a length scale, as
// streaks along their motion (rain).
#include "engine_api/rendering/particle_renderer.h"

#include "engine/rendering/scene_registry.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"

#include <cmath>

namespace sitework {

namespace {

/// The buffers of the quads, kept between frames so that refilling allocates nothing once they are large enough.
struct QuadBuffers {
    std::vector<Vector3> vertices;
    std::vector<Color32> colors;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
};

EngineStatic<QuadBuffers> buffers;
EngineStatic<std::shared_ptr<Material>> standardMaterial;

} // namespace

void ParticleRenderer::DescribeFields(FieldTable<ParticleRenderer>& fields) {
    fields.Add("material", &ParticleRenderer::material);
    fields.Add("lengthScale", &ParticleRenderer::lengthScale);
}
SITEWORK_COMPONENT(ParticleRenderer);

ParticleRenderer::ParticleRenderer() : mesh(std::make_unique<Mesh>()) {}

ParticleRenderer::~ParticleRenderer() = default;

const std::shared_ptr<Material>& ParticleRenderer::GetMaterial() const {
    if (material) {
        return material;
    }
    if (!*standardMaterial) {
        *standardMaterial = Resources::Load<Material>("materials/particle");
    }
    return *standardMaterial;
}

const Mesh& ParticleRenderer::Refresh(const Camera& camera) {
    if (!system) {
        system = GetComponent<ParticleSystem>();
    }
    if ((!system || system->Particles().empty()) && mesh->VertexCount() == 0) {
        return *mesh; // nothing to show, as before: the mesh stays as it is and nothing is sent again
    }
    QuadBuffers& quads = *buffers;
    quads.vertices.clear();
    quads.colors.clear();
    quads.uvs.clear();
    quads.indices.clear();
    if (system) {
        const Transform& view = camera.GetTransform();
        const Vector3 right = view.Right();
        const Vector3 up = view.Up();
        const bool local = system->main.simulationSpace == Space::Self;
        const Matrix4x4& toWorld = GetTransform().LocalToWorldMatrix();
        const float lead = system->Lead();
        for (const Particle& particle : system->Particles()) {
            const float life = particle.lifetime > 0 ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 0;
            const AnimationCurve& sizeCurve = system->sizeOverLifetime;
            const float size = particle.startSize * (sizeCurve.IsEmpty() ? 1.0f : sizeCurve.Evaluate(life));
            const Color color = particle.startColor * system->colorOverLifetime.Evaluate(life);
            Vector3 center = particle.position - particle.totalVelocity * lead;
            if (local) {
                center = toWorld.MultiplyPoint3x4(center);
            }
            const float turn = particle.startRotation * Mathf::kDeg2Rad;
            Vector3 across = (right * std::cos(turn) + up * std::sin(turn)) * (size * 0.5f);
            Vector3 along = (up * std::cos(turn) - right * std::sin(turn)) * (size * 0.5f);
            if (lengthScale > 0) {
                // The motion as the view sees it, and the streak's width across it.
                const Vector3 motion = particle.totalVelocity;
                const Vector2 seen{Vector3::Dot(motion, right), Vector3::Dot(motion, up)};
                const float speed = seen.Magnitude();
                if (speed > 1e-4f) {
                    const Vector2 way = seen / speed;
                    along = (right * way.x + up * way.y) * (size * 0.5f + speed * lengthScale * 0.5f);
                    across = (right * way.y - up * way.x) * (size * 0.5f);
                }
            }
            const auto first = static_cast<int>(quads.vertices.size());
            quads.vertices.insert(quads.vertices.end(), {center - across - along, center + across - along,
                                                         center - across + along, center + across + along});
            quads.colors.insert(quads.colors.end(), 4, Color32(color));
            quads.uvs.insert(quads.uvs.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
            quads.indices.insert(quads.indices.end(), {first, first + 2, first + 1, first + 1, first + 2, first + 3});
        }
    }
    // The triangles last, as they name the vertices; those of the same number of quads are those of the frame before,
    // and are not sent again.
    mesh->SetVertices(quads.vertices);
    mesh->SetColors32(quads.colors);
    mesh->SetUvs(0, quads.uvs);
    mesh->SetTriangles(quads.indices);
    return *mesh;
}

void ParticleRenderer::OnEnable() {
    engine::SceneRegistry::Get().particleRenderers.push_back(this);
}

void ParticleRenderer::OnDisable() {
    std::erase(engine::SceneRegistry::Get().particleRenderers, this);
}

} // namespace sitework
