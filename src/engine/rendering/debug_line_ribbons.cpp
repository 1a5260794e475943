// The developers' lines of a frame as camera-facing ribbons, kept until their time is over and they have been drawn.
#include "engine/rendering/debug_line_ribbons.h"

#include "engine_api/rendering/mesh.h"

#include <algorithm>

namespace sitework::engine {

DebugLineRibbons::DebugLineRibbons() : mesh(std::make_unique<Mesh>()) {}

// Defined here, where Mesh is a complete type, as the unique_ptr needs to delete it; the header
// only declares it.
DebugLineRibbons::~DebugLineRibbons() = default;

void DebugLineRibbons::Add(const Vector3& from, const Vector3& to, const Color& color, float untilTime) {
    lines.push_back({from, to, color, untilTime});
}

void DebugLineRibbons::ForgetExpired(float now) {
    // A line added at time 10 to last until 10 outlives a call at 10 while not yet shown, and goes
    // at the first call after MarkShown().
    std::erase_if(lines, [now](const Line& line) { return line.shown && line.untilTime <= now; });
}

void DebugLineRibbons::MarkShown() {
    for (Line& line : lines) {
        // Also marks lines added since the last Build(), so it belongs before new ones come in.
        line.shown = true;
    }
}

// Refills the one mesh at each call, so the result holds only until the next Build().
Mesh& DebugLineRibbons::Build(const Vector3& eye, float halfWidth, bool orthographic) {
    vertices.clear();
    colors.clear();
    indices.clear();
    for (const Line& line : lines) {
        // A ribbon across the line, turned to face the camera.
        const Vector3 along = line.to - line.from;
        const Vector3 middle = line.from + along * 0.5f;
        // At right angles to both the line and the view of its middle, so the ribbon's flat side
        // faces the eye.
        Vector3 across = Vector3::Cross(along, middle - eye).Normalized();
        // The cross product vanishes for a line that points straight at the eye.
        if (across == Vector3::Zero()) {
            across = Vector3::AnyPerpendicular(along).Normalized();
        }
        const auto first = static_cast<int>(vertices.size());
        // Each end widens with its own distance: a halfWidth of 0.001 gives 0.01 at 10 metres and
        // 0.02 at 20.
        const float fromWidth = halfWidth * (orthographic ? 1.0f : Vector3::Distance(line.from, eye));
        const float toWidth = halfWidth * (orthographic ? 1.0f : Vector3::Distance(line.to, eye));
        for (const Vector3& point : {line.from - across * fromWidth, line.from + across * fromWidth,
                                     line.to - across * toWidth, line.to + across * toWidth}) {
            vertices.push_back(point);
            colors.push_back(line.color);
        }
        // Two triangles share the edge between corners 1 and 2. The second line starts at vertex 4
        // and gives 4, 5, 6 and 6, 5, 7.
        for (const int corner : {0, 1, 2, 2, 1, 3}) {
            indices.push_back(first + corner);
        }
    }
    mesh->SetVertices(vertices);
    mesh->SetColors32(colors);
    mesh->SetTriangles(indices);
    return *mesh;
}

} // namespace sitework::engine
