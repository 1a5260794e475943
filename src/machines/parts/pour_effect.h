/// Shows a machine pouring or spraying material: it fades the stream's material in and out, scrolls its texture,
/// runs its particles, switches the pour stream that carries the material, and can mark the ground below the source.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "machines/core/machine_component.h"

#include <memory>

namespace sitework {

class IMaterialContainer;
class IPourStream;
class Material;
class Mesh;
class ParticleSystem;

class PourEffect final : public MachineComponent {
public:
    /// The fade-in ends here, and the fade-out there: neither reaches 1, so the stream never quite vanishes or fills.
    static constexpr float kFullyOn = 0.99f;
    static constexpr float kFullyOff = 0.9f;
    /// The fades run at a tenth of `fadeRate` a second.
    static constexpr float kFadeShare = 0.1f;
    /// The scroll value starts again above this, before floats lose their fraction.
    static constexpr float kScrollWrap = 999.0f;
    static constexpr float kGroundRayLength = 50.0f;
    /// The mark floats this far over the ground it was projected onto.
    static constexpr float kMarkLift = 0.1f;

    /// The point above which the ground is searched for the mark.
    Ref<Transform> source;
    bool projectToGround = false;
    Vector3 rayOffset{0, 15, 0};
    float markScale = 1.0f;
    std::shared_ptr<Mesh> markMesh;
    std::shared_ptr<Material> markMaterial;
    Ref<ParticleSystem> particles;
    Ref<IPourStream> transfer;
    float fadeRate = 5.0f;
    /// Particles a second while on.
    float emissionRate = 6.0f;

    void Start() override;
    /// In the engine's frame, not the machine's phases: a pour switched off fades out and stops its stream even when
    /// the machine has left the state in which it poured.
    void Update() override;

    /// Nothing when already in that state. Off fades out; `stopTransfer` also cuts the material and particles at once.
    void SetPouring(bool on, bool stopTransfer);
    void BindSource(IMaterialContainer& materialSource);
    void Reset(bool on);

    bool IsActive() const { return active; }
    bool IsStopping() const { return stopping; }
    bool IsFullyOn() const { return fullyOn; }
    float FadeIn() const { return fadeIn; }
    float FadeOut() const { return fadeOut; }

    static void DescribeFields(FieldTable<PourEffect>& fields);

private:
    void DrawGroundMark() const;
    void StopParticles();

    std::shared_ptr<Material> material;
    bool fullyOn = false;
    bool active = false;
    bool stopping = false;
    float scroll = 0;
    float fadeOut = 0;
    float fadeIn = 0;
};

} // namespace sitework
