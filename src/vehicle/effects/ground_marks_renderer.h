/// Draws tyre marks on the ground as one mesh of quads in world space: each wheel adds points to its own strip,
/// neighbouring points are joined by a quad of the tyre's width, and the oldest part of a ring buffer fades out
/// before it is reused, so that the marks on the ground are bounded and nothing is allocated after start.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/math/vector4.h"
#include "engine_api/objects/behaviour.h"
#include "foundation/math/bias_gain_cache.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class Material;
class Mesh;
struct Color32;
struct Vector2;

/// One point of a strip.
struct TireMarkSection {
    Vector3 position;
    Vector3 normal;
    Vector4 tangent;
    Vector3 left;
    Vector3 right;
    float intensity = 0;
    std::int32_t previous = -1; ///< -1 where the point starts a strip.
};

class GroundMarksRenderer final : public Behaviour {
public:
    enum class Mode : std::int32_t { PressureAndSlip = 0, PressureOnly = 1 };

    static void DescribeFields(FieldTable<GroundMarksRenderer>& fields);

    /// Adds a point after `previousIndex` (-1 starts a strip); gives the index to pass next time, or -1 when the
    /// strip is broken and nothing was added.
    std::int32_t AddMark(std::int32_t previousIndex, const Vector3& position, const Vector3& normal, float pressure,
                         float slip, float width);
    void Clear();

    std::int32_t GetQuadCount() const { return quadCounter; }
    /// The start and end alpha of a quad's slot as they are shown.
    float GetQuadAlpha(std::int32_t slot, bool end) const;

    std::int32_t mode = 0;
    float pressureGain = 0;
    std::int32_t maxMarks = 1024;
    float minDistance = 0.1f;
    float groundOffset = 0.02f;
    float uvMargin = 0.05f;
    float fadeFraction = 0.5f;
    std::shared_ptr<Material> material;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Prepare();
    void AddQuad(const TireMarkSection& from, const TireMarkSection& to);

    bool prepared = false;
    std::int32_t pointCounter = 0;
    std::int32_t pointCapacity = 0;
    std::vector<TireMarkSection> points;
    BiasGainCache cache;
    bool dirty = false;
    std::int32_t quadCounter = 0;
    std::int32_t quadCapacity = 0;
    std::shared_ptr<Mesh> mesh;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color32> colors;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    std::vector<std::pair<float, float>> intensities;
};

} // namespace sitework
