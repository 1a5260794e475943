// Triangles and their vertex streams.
#include "engine_api/rendering/mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>

namespace sitework {

namespace {

static_assert(MeshChanges::kStreams == 4 + Mesh::kUvChannels);

/// The parts of a mesh, as `MeshChanges` orders them.
enum Part : std::uint8_t { kPositions, kNormals, kTangents, kColors, kUv0 };

/// The changes kept while a device holds a copy: a mesh refilled each frame makes a few in each.
constexpr std::size_t kChangesKept = 16;

/// Whether two runs of elements hold the same bytes, as the device would read them.
template <class T>
bool SameBytes(const T* a, const T* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(T)) == 0;
}

/// The first of `count` elements in which the two differ, or `count`. Compared a block at a time, so that long runs
/// that are alike go at the speed of the library's comparison.
template <class T>
std::size_t FirstDifference(const T* a, const T* b, std::size_t count) {
    constexpr std::size_t kBlock = 64;
    std::size_t at = 0;
    while (at + kBlock <= count && SameBytes(a + at, b + at, kBlock)) {
        at += kBlock;
    }
    while (at < count && SameBytes(a + at, b + at, 1)) {
        ++at;
    }
    return at;
}

/// One past the last of `count` elements in which the two differ, or 0.
template <class T>
std::size_t EndOfDifference(const T* a, const T* b, std::size_t count) {
    constexpr std::size_t kBlock = 64;
    std::size_t end = count;
    while (end >= kBlock && SameBytes(a + end - kBlock, b + end - kBlock, kBlock)) {
        end -= kBlock;
    }
    while (end > 0 && SameBytes(a + end - 1, b + end - 1, 1)) {
        --end;
    }
    return end;
}

/// Puts `values` in the stream's place and gives the elements that now differ from what it held; only those are
/// copied. Spares the copy when a stream is given back to its own mesh.
template <class T>
ElementRange Assign(std::vector<T>& stream, std::span<const T> values) {
    if (values.data() == stream.data()) {
        stream.resize(values.size());
        return {};
    }
    const auto inside = [&](const T* element) {
        return std::less_equal<>()(stream.data(), element) && std::less<>()(element, stream.data() + stream.size());
    };
    if (!values.empty() && (inside(values.data()) || inside(values.data() + values.size() - 1))) {
        // A part of its own storage: copied out first, as the stream may move.
        const std::vector<T> copy(values.begin(), values.end());
        return Assign(stream, std::span<const T>(copy));
    }
    const std::size_t common = std::min(stream.size(), values.size());
    const std::size_t first = FirstDifference(stream.data(), values.data(), common);
    const std::size_t end = values.size() > stream.size()
                                ? values.size()
                                : first + EndOfDifference(stream.data() + first, values.data() + first, common - first);
    stream.resize(values.size());
    std::copy(values.begin() + static_cast<std::ptrdiff_t>(first), values.begin() + static_cast<std::ptrdiff_t>(end),
              stream.begin() + static_cast<std::ptrdiff_t>(first));
    return {first, end};
}

/// `Assign`, or none when the stream's length and elements stay as they were.
template <class T>
std::optional<ElementRange> Replace(std::vector<T>& stream, std::span<const T> values) {
    const std::size_t length = stream.size();
    const ElementRange range = Assign(stream, values);
    if (range.Empty() && stream.size() == length) {
        return std::nullopt;
    }
    return range;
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

void ElementRange::Join(const ElementRange& other) {
    if (other.Empty()) {
        return;
    }
    if (Empty()) {
        *this = other;
        return;
    }
    first = std::min(first, other.first);
    end = std::max(end, other.end);
}

std::vector<Color> Mesh::Colors() const {
    Held();
    std::vector<Color> values(colors.size());
    std::transform(colors.begin(), colors.end(), values.begin(), [](Color32 color) { return color.ToColor(); });
    return values;
}

void Mesh::SetVertices(std::span<const Vector3> values) {
    Own();
    if (const std::optional<ElementRange> range = Replace(vertices, values)) {
        Changed(kPositions, *range);
    }
    RecalculateBounds();
}

void Mesh::SetVertices(std::span<const Vector3> values, const Bounds& holding) {
    Own();
    if (const std::optional<ElementRange> range = Replace(vertices, values)) {
        Changed(kPositions, *range);
    }
    bounds = holding;
}

void Mesh::SetNormals(std::span<const Vector3> values) {
    Own();
    if (const std::optional<ElementRange> range = Replace(normals, values)) {
        Changed(kNormals, *range);
    }
}

void Mesh::SetTangents(std::span<const Vector4> values) {
    Own();
    if (const std::optional<ElementRange> range = Replace(tangents, values)) {
        Changed(kTangents, *range);
    }
}

void Mesh::SetColors32(std::span<const Color32> values) {
    Own();
    if (const std::optional<ElementRange> range = Replace(colors, values)) {
        Changed(kColors, *range);
    }
}

void Mesh::SetColors(std::span<const Color> values) {
    Own();
    const std::size_t length = colors.size();
    ElementRange range;
    colors.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Color32 color(values[i]);
        if (i >= length || !SameBytes(&colors[i], &color, 1)) {
            colors[i] = color;
            range.Join({i, i + 1});
        }
    }
    if (!range.Empty() || colors.size() != length) {
        Changed(kColors, range);
    }
}

void Mesh::SetUvs(int channel, std::span<const Vector2> values) {
    Own();
    if (const std::optional<ElementRange> range = Replace(uvs.at(channel), values)) {
        Changed(static_cast<std::uint8_t>(kUv0 + channel), *range);
    }
}

void Mesh::SetSubMeshCount(int count) {
    Own();
    subMeshEnds.resize(std::max(count, 1), indices.size());
    indices.resize(subMeshEnds.back());
    Changed(kTrianglesPart, {});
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
    const bool oneSubMesh = subMeshEnds.size() == 1;
    const std::optional<ElementRange> range = Replace(indices, values);
    subMeshEnds.assign(1, indices.size());
    if (range || !oneSubMesh) {
        Changed(kTrianglesPart, range.value_or(ElementRange{}));
    }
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
    // What follows the replaced indices has moved.
    Changed(kTrianglesPart, {SubMeshRange(subMesh).first, indices.size()});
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
    Changed(kPositions, {}); // every part is empty now: none holds an element that could differ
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
    Changed(kNormals, {0, normals.size()});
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
    combined.changes.clear();
    combined.changesFrom = combined.revision; // not known what differs from before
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
    std::vector<Change> keptChanges = std::move(self.changes);
    const unsigned keptChangesFrom = changesFrom;
    std::function<void(Mesh&)> drawing = std::move(self.redraw);
    drawing(self);
    self.redraw = std::move(drawing);
    self.revision = keptRevision;
    self.bounds = keptBounds;
    self.changes = std::move(keptChanges);
    self.changesFrom = keptChangesFrom;
}

void Mesh::Changed(std::uint8_t part, ElementRange range) {
    ++revision;
    if (gpu.Empty()) {
        // No device holds an earlier revision, and a copy made later is made whole.
        changes.clear();
        changesFrom = revision;
        return;
    }
    if (changes.size() == kChangesKept) {
        changesFrom = changes.front().revision;
        changes.erase(changes.begin());
    }
    if (!range.Empty()) {
        changes.push_back({revision, part, range});
    }
}

std::optional<MeshChanges> Mesh::ChangesSince(unsigned earlier) const {
    if (earlier < changesFrom || earlier > revision) {
        return std::nullopt;
    }
    MeshChanges since;
    for (const Change& change : changes) {
        if (change.revision > earlier) {
            ElementRange& range = change.part == kTrianglesPart ? since.triangles : since.streams[change.part];
            range.Join(change.range);
        }
    }
    return since;
}

void Mesh::Own() {
    if (released) {
        Redraw();
    }
    redraw = nullptr;
}

} // namespace sitework
