/// A line of vehicles that drives round a path through the town: its members keep even shares of the path behind the
/// convoy's phase. It drives itself each frame unless it is hidden, when a script drives it instead.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/behaviour.h"

#include <memory>
#include <vector>

namespace sitework {

class AudioClip;
class AudioSource;
class SplinePath;
class Transform;

class SplineConvoy : public Behaviour {
public:
    /// Samples of the path's distance table.
    static constexpr int kPathSamples = 200;

    Ref<SplinePath> path;
    /// The vehicles, front first.
    std::vector<Ref<Transform>> members;
    /// The share of the path between two members.
    float spacing = 0.02f;
    /// Shares of the path a second.
    float speed = 0.004f;
    /// Where the front member is, 0 to 1 along the path.
    float phase = 0;
    /// A looping sound that follows the front member while the camera is within `audibleRadius` metres.
    std::shared_ptr<AudioClip> headClip;
    float audibleRadius = 300.0f;

    static void DescribeFields(FieldTable<SplineConvoy>& fields);

    /// While hidden the convoy neither drives nor places itself: a script does, through `Step`.
    void SetHidden(bool value) { hidden = value; }
    bool IsHidden() const { return hidden; }
    void SetPhase(float value);
    /// Advances the phase by speed × frame time, unless the game is paused, wrapping at 1, and places the members.
    void Step();

protected:
    void Start() override;
    void Update() override;
    /// A convoy switched off stands where it is, unheard.
    void OnDisable() override;

private:
    void PlaceMembers();
    /// Takes a pooled source for the head's sound, or lets the one it has fade out once the camera is far.
    void UpdateHeadSound(const Vector3& head);
    void StartHeadSound();
    Routine FadeOutAndRelease(Ref<AudioSource> source);

    Ref<AudioSource> headSource;

    float pathLength = 0;
    bool hidden = false;
};

} // namespace sitework
