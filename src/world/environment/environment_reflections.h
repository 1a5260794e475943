/// The reflections of paint, glass and wet ground: a small cube of the site round the machine in play, rendered a
/// face at a time from just above it, and the showroom's fixed cube, loaded once from a strip of six faces.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <memory>
#include <optional>
#include <string>

namespace sitework {

class Behaviour;
class Camera;
class RenderTexture;
class Texture;
template <class T>
class FieldTable;

class EnvironmentReflections {
public:
    static void DescribeFields(FieldTable<EnvironmentReflections>& fields);

    /// The cube and its camera, below the host, whose routines refresh the faces.
    void Create(Behaviour& host);
    /// Real-time reflections: the look allows them and the device's graphics settings ask for them.
    bool IsRealtimeOn() const;
    /// Renders one face (+X, -X, +Y, -Y, +Z, -Z) of the live cube from above the machine, in game only.
    void RenderFace(int face);
    /// All six faces, one a frame, as after a load or when reflections come on.
    void StartRefresh();
    /// A game that starts or comes back sees its site again in every face.
    void OnGameEntered();
    /// A face every ten seconds of play, or at once when the machine has gone far.
    void Update(float dt);
    /// The look of the hour at `daylight`, shown this frame: when it has moved well away from the one that the cube
    /// last showed whole, as when the clock jumps or runs fast to another hour, every face is rendered again at once,
    /// and wet ground and paint no longer mirror a noon sky at midnight. The faces a time keep up with the clock's
    /// own pace.
    void FollowLook(float daylight);
    /// 0: the live cube; 1: the fixed cube of the showroom, loaded once; any other index: none.
    std::shared_ptr<Texture> GetCubemap(int index);
    /// What the paint mirrors now: the showroom's studio, or the live cube once its first face is rendered; none
    /// else, as until then it holds nothing.
    std::shared_ptr<Texture> ShownCubemap(bool showroom);

    bool IsRefreshRunning() const { return refreshRunning; }
    int GetFace() const { return currentFace; }
    float GetTimer() const { return timer; }
    Vector3 GetMachinePosition() const { return machinePosition; }
    /// Faces rendered since start-up, for the benchmark and the tests.
    int GetFacesRendered() const { return facesRendered; }
    void SetSuppressed(bool value) { suppressed = value; }

private:
    Routine RefreshRoutine();
    /// Out of the game, or while the highlight view shows its own look, no face is rendered by the clock or the look.
    bool IsHeldBack() const;
    std::optional<Vector3> Focus() const;

    bool reflectionsEnabled = true;
    int reflectionCubeSize = 128;
    std::string fixedCubemapPath;

    Behaviour* host = nullptr;
    bool wereEnabled = false;
    std::shared_ptr<RenderTexture> cubemap;
    Ref<Camera> camera;
    Vector3 renderPosition;
    Vector3 machinePosition;
    int currentFace = 0;
    float timer = 0;
    bool refreshRunning = false;
    bool suppressed = false;
    bool cubeShown = false;
    /// The daylight of the look that the cube last showed whole; below 0 before the first refresh.
    float mirroredDaylight = -1;
    int facesRendered = 0;
    std::shared_ptr<Texture> fixedCubemap;
};

} // namespace sitework
