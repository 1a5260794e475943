/// A short scripted camera shot of a place: the camera either flies along one path while it looks at a point moving
/// along a second path, or stands at a fixed position looking at a fixed point. While it runs the HUD is hidden and an
/// optional notice names what is shown; at its end the camera returns to what it did and a callback runs. With a
/// location name it is that location's presentation, which the place's menu and the missions play.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/resources/enum_names.h"
#include "foundation/core/managed_behaviour.h"
#include "machines/core/i_gate_marker.h"
#include "ui/popups/notice_data.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sitework {

class GameCameraController;
class SplinePath;

class LookAtCamera : public ManagedBehaviour, public IGateMarker {
public:
    enum class ShotMode : std::int32_t { Path = 0, Fixed = 1 };
    /// Samples of the paths' distance tables.
    static constexpr int kPathSamples = 50;
    /// Where the shot's notice stands: the plain one at the top, a place's gate notice at the bottom, clear of the
    /// view of the place.
    static constexpr NoticePlacement kPlainNotice = NoticePlacement::Top;
    static constexpr NoticePlacement kGateNotice = NoticePlacement::Bottom;

    ShotMode shotMode = ShotMode::Fixed;
    /// The fixed shot's camera position and the point it looks at, in the world.
    Vector3 cameraPosition;
    Vector3 targetPosition;
    /// Seconds: the move of a path shot, the whole of a fixed shot.
    float moveDuration = 5.0f;
    /// Seconds that a path shot rests at its start and again at its end.
    float holdTime = 2.0f;
    /// The easing curve of a path shot's progress, as `GameCameraController::EaseProgress` numbers them.
    std::int32_t easing = 0;
    Ref<SplinePath> cameraPath;
    Ref<SplinePath> targetPath;
    bool reverseCameraPath = false;
    bool reverseTargetPath = false;
    /// The name of the text shown as a notice during the shot; empty for none.
    std::string noticeTextName;
    bool noticeKindZero = false;
    /// Degrees, during a path shot.
    float fieldOfView = 60.0f;
    /// The location whose presentation this is; empty for a shot that only scripts play.
    std::string locationName;

    static void DescribeFields(FieldTable<LookAtCamera>& fields);
    /// Files a shot as the presentation of the place of that name; put in by the places while they live.
    using GateFiler = Delegate<void(std::string_view locationName, const Ref<IGateMarker>& shot)>;
    static void SetGateFiler(GateFiler filer);

    void Play(Action onFinished);
    void Finish();
    void ResetTimers();
    void UpdateFixedShot(float frameTime);
    void UpdatePathShot(float frameTime);
    Vector3 GetCameraPathPoint(float t) const;
    Vector3 GetTargetPathPoint(float t) const;
    bool IsPlaying() const { return playing; }
    float Elapsed() const { return elapsed; }

    // IGateMarker.
    void SetTextKey(const std::string& key) override { noticeTextName = key; }
    void SetNoticeStyle(bool notice) override { noticeKindZero = notice; }
    void Activate(Action onDone) override { Play(std::move(onDone)); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    /// Hands the camera a mode that runs `step` each frame while the shot lives, with the HUD hidden, on unscaled
    /// time.
    void PushShot(GameCameraController& camera, void (LookAtCamera::*step)(float), bool focus);

    float elapsed = 0;
    float holdBefore = 0;
    float holdAfter = 0;
    float cameraPathLength = 0;
    float targetPathLength = 0;
    Action onFinished;
    bool playing = false;
};
SITEWORK_ENUM_NAMES(LookAtCamera::ShotMode, Path, Fixed);

} // namespace sitework
