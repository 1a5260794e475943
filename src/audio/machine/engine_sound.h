/// A machine's engine, heard from a table of clips recorded at a few engine speeds, each under low and under high
/// load. The two rows that bracket the smoothed rpm are crossfaded on four handles, by rpm and by load, each pitched
/// toward its neighbour row; below the first row an idle clip takes over, above the last row its clips are pitched up.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"

#include <memory>
#include <vector>

namespace sitework {

class AudioClip;
class AudioSourceHandle;

/// Two clips recorded at one engine speed, at which they play at pitch 1.
struct RpmLoadSoundPair {
    std::int32_t rpm = 0;
    std::shared_ptr<AudioClip> lowLoadClip;
    std::shared_ptr<AudioClip> highLoadClip;
    /// How far the clips' pitch moves over the distance to the neighbour row.
    double pitchRange = 0;

    static void DescribeFields(FieldTable<RpmLoadSoundPair>& fields);
};

class EngineSound final : public ManagedBehaviour {
public:
    /// The weights of the last update, kept for whoever wants to look.
    struct Weights {
        double lowLoad = 0;
        double highLoad = 0;
        double lower = 0;
        double upper = 0;
        float loadFraction = 0;
    };

    /// Once per frame or step; the smoothing always counts one physics step. The throttle is only stored. (Not
    /// `Update`, which is the engine's own per-frame message.)
    void UpdateSound(float rpm, float throttle, float load);
    /// To the lowest rpm and no load, as after the engine's start-up clip.
    void ResetRpm();

    /// Subscribes to the audio manager's frame and gives the idle clip to its handle. Handles that the prefab does
    /// not give are made on this object.
    void Init() override;

    float SmoothedRpm() const { return smoothedRpm; }
    float SmoothedLoad() const { return smoothedLoad; }
    int CurrentBand() const { return currentBand; }
    const Weights& LastWeights() const { return weights; }

    float masterVolume = 1;
    float rpmSmoothing = 1;
    float loadSmoothing = 1;
    float rpmRateLimit = 10;
    bool useRateLimit = false;
    std::shared_ptr<AudioClip> idleClip;
    /// By ascending rpm, the first above `minRpm` and the last below `maxRpm`.
    std::vector<RpmLoadSoundPair> pairs;
    Ref<AudioSourceHandle> lowerLowLoad;
    Ref<AudioSourceHandle> upperLowLoad;
    Ref<AudioSourceHandle> lowerHighLoad;
    Ref<AudioSourceHandle> upperHighLoad;
    Ref<AudioSourceHandle> idle;
    float minRpm = 600;
    float maxRpm = 2200;
    /// The load that counts as full.
    float maxLoad = 12234;
    /// Feeds its own stored values back every frame; nobody else drives it then.
    bool selfDriven = false;

    static void DescribeFields(FieldTable<EngineSound>& fields);

private:
    void OnManagedUpdate() override;
    void SwapBands();
    void UpdateInside(float rpm, float low, float high);
    void UpdateBelow(float rpm, float low, float high);
    void UpdateAbove(float rpm, float low, float high);

    float throttle = 0;
    float smoothedRpm = 0;
    float smoothedLoad = 0;
    float targetRpm = 0;
    int currentBand = -1;
    Weights weights;
};

} // namespace sitework
