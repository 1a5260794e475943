// Triangles and their vertex streams.
#include "engine_api/rendering/mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace sitework {

namespace {

/// Spares the copy when a stream is given back to its own mesh.
template <class T>
void Assign(std::vector<T>& stream, std::span<const T> values) {
    if (values.data() == stream.data()) {
        stream.resize(values.size());
    } else {
        stream.assign(values.begin(), values.end());
    }
}

/// Adds `count` vertices to a stream that should hold `first`, unless neither side has the stream.
template <class T, class Convert>
void AppendStream(std::vector<T>& to, const std::vector<T>& from, std::size_t first, std::size_t count, T neutral,
                  Convert convert) {
    if (from.size() == count) {
        to.resize(first, neutral);
        std::transform(from.begin(), from.end(), std::back_inserter(to), convert);
    } else if (!to.empty()) {
        to.resize(first + count, neutral);
    }
}

} // namespace

std::vector<Color> Mesh::Colors() const {
    Held();
    std::vector<Color> values(colors.size());
    std::transform(colors.begin(), colors.end(), values.begin(), [](Color32 color) { return color.ToColor(); });
    return values;
}

void Mesh::SetVertices(std::span<const Vector3> values) {
    Own();
    Assign(vertices, values);
    RecalculateBounds();
    ++revision;
}

void Mesh::SetVertices(std::span<const Vector3> values, const Bounds& holding) {
    Own();
    Assign(vertices, values);
    bounds = holding;
    ++revision;
}

void Mesh::SetNormals(std::span<const Vector3> values) {
    Own();
    Assign(normals, values);
    ++revision;
}

void Mesh::SetTangents(std::span<const Vector4> values) {
    Own();
    Assign(tangents, values);
    ++revision;
}

void Mesh::SetColors32(std::span<const Color32> values) {
    Own();
    Assign(colors, values);
    ++revision;
}

void Mesh::SetColors(std::span<const Color> values) {
    Own();
    colors.assign(values.begin(), values.end());
    ++revision;
}

void Mesh::SetUvs(int channel, std::span<const Vector2> values) {
    Own();
    Assign(uvs.at(channel), values);
    ++revision;
}

void Mesh::SetSubMeshCount(int count) {
    Own();
    subMeshEnds.resize(std::max(count, 1), indices.size());
    indices.resize(subMeshEnds.back());
    ++revision;
}

std::span<const int> Mesh::Triangles(int subMesh) const {
    const IndexRange range = SubMeshRange(subMesh);
    return std::span(Held().indices).subspan(range.first, range.count);
}

IndexRange Mesh::SubMeshRange(int subMesh) const {
    const std::size_t end = subMeshEnds.at(subMesh);
    const std::size_t begin = subMesh == 0 ? 0 : subMeshEnds[subMesh - 1];
    return {begin, end - begin};
}

void Mesh::SetTriangles(std::span<const int> values) {
    Own();
    CheckIndices(values);
    Assign(indices, values);
    subMeshEnds.assign(1, indices.size());
    ++revision;
}

void Mesh::SetTriangles(std::span<const int> values, int subMesh) {
    Own();
    CheckIndices(values);
    const std::vector<int> replacement(values.begin(), values.end());
    const std::size_t oldCount = Triangles(subMesh).size();
    const auto end = indices.begin() + subMeshEnds[subMesh];
    indices.insert(indices.erase(end - oldCount, end), replacement.begin(), replacement.end());
    for (std::size_t& later : std::span(subMeshEnds).subspan(subMesh)) {
        later = later - oldCount + replacement.size();
    }
    ++revision;
}

void Mesh::CheckIndices(std::span<const int> values) const {
    if (values.size() % 3 != 0) {
        throw std::invalid_argument(fmt::format("mesh '{}': {} indices make no triangles", Name(), values.size()));
    }
    // A negative index, taken as unsigned, lies past every vertex too: the highest tells whether any is out.
    unsigned highest = 0;
    for (const int index : values) {
        highest = std::max(highest, static_cast<unsigned>(index));
    }
    if (!values.empty() && highest >= static_cast<unsigned>(VertexCount())) {
        const auto out =
            std::ranges::find_if(values, [this](int index) { return index < 0 || index >= VertexCount(); });
        throw std::invalid_argument(fmt::format("mesh '{}' has no vertex {}", Name(), *out));
    }
}

void Mesh::Clear() {
    redraw = nullptr;
    released = false;
    vertices.clear();
    normals.clear();
    tangents.clear();
    colors.clear();
    for (std::vector<Vector2>& channel : uvs) {
        channel.clear();
    }
    indices.clear();
    subMeshEnds.assign(1, 0);
    bounds = {};
    ++revision;
}

void Mesh::RecalculateBounds() {
    Own();
    Vector3 min = vertices.empty() ? Vector3::Zero() : vertices.front();
    Vector3 max = min;
    for (const Vector3& vertex : vertices) {
        min = Vector3::Min(min, vertex);
        max = Vector3::Max(max, vertex);
    }
    bounds.SetMinMax(min, max);
}

void Mesh::RecalculateNormals() {
    Own();
    CheckIndices(indices);
    normals.assign(vertices.size(), Vector3::Zero());
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Vector3 origin = vertices[indices[i]];
        const Vector3 face = Vector3::Cross(vertices[indices[i + 1]] - origin, vertices[indices[i + 2]] - origin);
        for (const int corner : std::span(indices).subspan(i, 3)) {
            normals[corner] += face;
        }
    }
    for (Vector3& normal : normals) {
        // Not `Normalized`, to which the area of a small triangle is zero.
        const float length = normal.Magnitude();
        normal = length > 0 ? normal / length : Vector3::Up();
    }
    ++revision;
}

void Mesh::CombineMeshes(std::span<const CombineInstance> parts, bool mergeSubMeshes, bool useMatrices) {
    Mesh combined; // this mesh may be one of the parts
    combined.subMeshEnds.clear();
    for (const CombineInstance& part : parts) {
        if (part.mesh) {
            combined.Append(*part.mesh, part.subMesh, useMatrices ? part.transform : Matrix4x4::Identity());
        }
        combined.subMeshEnds.push_back(combined.indices.size());
    }
    if (mergeSubMeshes || parts.empty()) {
        combined.subMeshEnds.assign(1, combined.indices.size());
    }
    combined.RecalculateBounds();
    combined.SetName(Name());
    combined.revision = revision + 1;
    *this = std::move(combined);
}

void Mesh::Append(const Mesh& source, int subMesh, const Matrix4x4& transform) {
    source.Held();
    const std::size_t first = vertices.size();
    const std::size_t count = source.vertices.size();
    const Matrix4x4 normalMatrix = transform.Inverse().Transposed();
    AppendStream(vertices, source.vertices, first, count, Vector3::Zero(),
                 [&](Vector3 point) { return transform.MultiplyPoint3x4(point); });
    AppendStream(normals, source.normals, first, count, Vector3::Up(),
                 [&](Vector3 normal) { return normalMatrix.MultiplyVector(normal).Normalized(); });
    AppendStream(tangents, source.tangents, first, count, Vector4{1, 0, 0, 1}, [&](Vector4 tangent) {
        return Vector4::FromXYZ(transform.MultiplyVector(tangent.XYZ()).Normalized(), tangent.w);
    });
    AppendStream(colors, source.colors, first, count, Color32(Color::White()), std::identity());
    for (int channel = 0; channel < kUvChannels; ++channel) {
        AppendStream(uvs[channel], source.uvs[channel], first, count, Vector2::Zero(), std::identity());
    }

    const std::size_t firstIndex = indices.size();
    for (const int index : source.Triangles(subMesh)) {
        indices.push_back(index + static_cast<int>(first));
    }
    if (transform.IsMirroring()) {
        for (std::size_t i = firstIndex; i < indices.size(); i += 3) {
            std::swap(indices[i], indices[i + 1]);
        }
    }
}

void Mesh::KeepOnDeviceOnly(std::function<void(Mesh&)> redrawAll) {
    redraw = std::move(redrawAll);
    read = false;
}

void Mesh::HoldForCopy() const {
    if (released) {
        Redraw();
    }
    copying = true;
}

void Mesh::LetGoOfStreams() const {
    copying = false;
    if (!redraw || read || released) {
        return;
    }
    // Only a mesh kept on the device only is let go of, and only its owner's redraw made it: it is no const object.
    Mesh& self = const_cast<Mesh&>(*this);
    releasedVertexCount = VertexCount();
    self.vertices = {};
    self.normals = {};
    self.tangents = {};
    self.colors = {};
    for (std::vector<Vector2>& channel : self.uvs) {
        channel = {};
    }
    self.indices = {};
    released = true;
}

void Mesh::KeepForReader() const {
    read = true;
    if (released) {
        Redraw();
    }
}

void Mesh::Redraw() const {
    Mesh& self = const_cast<Mesh&>(*this);
    released = false;
    // The streams come back as they were: the device copies that hold them stay good, and the bounds stay as set.
    const unsigned keptRevision = revision;
    const Bounds keptBounds = bounds;
    std::function<void(Mesh&)> drawing = std::move(self.redraw);
    drawing(self);
    self.redraw = std::move(drawing);
    self.revision = keptRevision;
    self.bounds = keptBounds;
}

void Mesh::Own() {
    if (released) {
        Redraw();
    }
    redraw = nullptr;
}

} // namespace sitework
