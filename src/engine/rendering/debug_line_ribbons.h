/// The developers' lines of the frame, drawn as ribbons turned to face the camera so that each stays about two
/// pixels wide at any distance. A line stays until its time has passed and it has been drawn at least once.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"

#include <memory>
#include <vector>

namespace sitework {
class Mesh;
} // namespace sitework

namespace sitework::engine {

class DebugLineRibbons {
public:
    DebugLineRibbons();
    ~DebugLineRibbons();
    DebugLineRibbons(const DebugLineRibbons&) = delete;
    DebugLineRibbons& operator=(const DebugLineRibbons&) = delete;

    void Add(const Vector3& from, const Vector3& to, const Color& color, float untilTime);
    /// At the start of a frame: the lines whose time is over and that were drawn go.
    void ForgetExpired(float now);
    /// After the cameras of a frame have drawn: every line has been shown.
    void MarkShown();
    bool Empty() const { return lines.empty(); }
    /// The ribbons seen from `eye`, `halfWidth` being half a line's width per metre of distance (or in metres, for an
    /// orthographic camera).
    Mesh& Build(const Vector3& eye, float halfWidth, bool orthographic);

private:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color32 color;
        float untilTime = 0;
        bool shown = false;
    };
    std::vector<Line> lines;
    std::unique_ptr<Mesh> mesh;
    std::vector<Vector3> vertices;
    std::vector<Color32> colors;
    std::vector<int> indices;
};

} // namespace sitework::engine
