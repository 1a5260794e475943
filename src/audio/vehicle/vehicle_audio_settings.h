/// The tuning of a wheeled machine's sounds, one record for each group of them; the clips and loops of each group.
#pragma once

#include "engine_api/objects/ref.h"

#include <memory>
#include <vector>

namespace sitework {

// Declarations are enough here because the records hold these types only through Ref and
// shared_ptr. A shared_ptr fixes how to delete its object when it is created, so a record can be
// copied or destroyed where AudioClip is still incomplete.
class AudioClip;
class AudioSourceHandle;
class EngineSound;
class Transform;
// Declared so that each record can name its table by reference without this header pulling in
// field_table.h. The parameter list has to match that of the real template.
template <class T>
class FieldTable;

using ClipList = std::vector<std::shared_ptr<AudioClip>>;

// Mostly tuning, with two running values at the end. VehicleAudio holds its records by value, so
// each machine has its own copy and one machine's event time doesn't affect another's.
struct EngineAudioSettings {
    /// Skips the engine's update.
    bool disableEngineAudio = false;
    Ref<EngineSound> engineSound;
    float idleRpm = 600;
    float maxRpm = 2200;
    float maxLoad = 1700;
    float reverseMaxRpm = 2200;
    std::shared_ptr<AudioClip> startClip;
    std::shared_ptr<AudioClip> shiftUpClip;
    std::shared_ptr<AudioClip> shiftDownClip;
    float loadSmoothing = 3;
    float shiftVolume = 0.2f;
    Ref<AudioSourceHandle> reverseBeeper;
    float reverseBeeperVolume = 0.2f;
    std::shared_ptr<AudioClip> eventClip;
    float eventVolume = 0.2f;
    Ref<Transform> eventSource;
    // Changes while the machine runs, as does eventEnabled below; neither is listed in
    // DescribeFields.
    float lastEventTime = 0;
    bool eventEnabled = false;

    static void DescribeFields(FieldTable<EngineAudioSettings>& fields);
};

struct TurboAudioSettings {
    Ref<AudioSourceHandle> loop;
    // Separate from the engine record's rpm figures: changing idleRpm or maxRpm there leaves this
    // band where it is.
    float minRpm = 3500;
    float maxRpm = 5500;
    float minPitch = 0.8f;
    float maxPitch = 1.5f;
    float maxVolume = 1;
    Ref<AudioSourceHandle> backgroundLoop;
    float backgroundVolume = 0;
    /// Rises toward 1.
    float backgroundLevel = 0;
    float smoothing = 8;

    static void DescribeFields(FieldTable<TurboAudioSettings>& fields);
};

struct TireAudioSettings {
    bool rollingSoundsEnabled = false;
    Ref<AudioSourceHandle> skidLoop;
    float skidSlipMin = 2;
    float skidSlipMax = 7;
    // Min and Max name the ends of the slip band, not the smaller and larger pitch: the default
    // falls from 0.9 to 0.8. Code that sorts or clamps between the two must not assume that Min is
    // the lower.
    float skidPitchMin = 0.9f;
    float skidPitchMax = 0.8f;
    float skidVolume = 0.75f;
    float skidVolumeScale = 0.5f;
    Ref<AudioSourceHandle> offroadLoop;
    // offroadStart (0.02), offroadMid (1) and offroadMax (20) are meant to rise in that order.
    // Pitch and volume have values for the middle and the top only.
    float offroadMid = 1;
    float offroadMax = 20;
    float offroadPitchMid = 0.3f;
    float offroadPitchMax = 2.5f;
    float offroadVolumeMid = 0.3f;
    float offroadVolumeMax = 0.6f;
    std::shared_ptr<AudioClip> knockClip;
    /// N of load rise within one update.
    float knockThreshold = 2000;
    // The upper end of the band that knockThreshold opens, in the same unit. It has to stay above
    // the threshold, or the band has no width to scale a knock over.
    float knockMax = 18000;
    float knockVolumeMin = 0.2f;
    float knockVolumeMax = 0.6f;
    float knockPitchRandom = 0.2f;
    float skidSmoothing = 10;
    float offroadSmoothing = 20;
    float offroadStart = 0.02f;
    Ref<AudioSourceHandle> rollingLoop;
    float rollingStart = 0.1f;
    float rollingVolumeMid = 0.1f;
    float rollingVolumeMax = 0.2f;
    float rollingPitch = 0.7f;
    float rollingPitchMax = 1;
    ClipList gravelClips;
    float gravelVolumeMin = 0.1f;
    float gravelVolumeMax = 0.4f;
    // The default pair lies 4 % either side of normal pitch.
    float gravelPitchMin = 0.96f;
    float gravelPitchMax = 1.04f;
    float gravelRateFactor = 1;
    float gravelMinSpeed = 2;
    float rollingMaxSpeed = 5;
    // Running values, not tuning: both begin at 0 for each record and are missing from the table
    // on purpose of their role.
    float lastGravelTime = 0;
    float gravelRate = 0;

    static void DescribeFields(FieldTable<TireAudioSettings>& fields);
};

// Holds no running state, so a record can be copied from one machine to another without carrying
// over any timing.
struct ImpactAudioSettings {
    ClipList softClips;
    ClipList mediumClips;
    ClipList hardClips;
    int mixerGroup = 3;
    float minSpeed = 0.1f;
    float maxSpeed = 10;
    float pitchMin = 0.3f;
    float pitchMax = 0.6f;
    float pitchRandom = 0.2f;
    float volumeMin = 0.7f;
    float volumeMax = 1;
    float volumeRandom = 0.2f;

    static void DescribeFields(FieldTable<ImpactAudioSettings>& fields);
};

struct BodyDragAudioSettings {
    Ref<AudioSourceHandle> hardLoop;
    Ref<AudioSourceHandle> softLoop;
    float mid = 2;
    float max = 20;
    float pitchMid = 0.6f;
    float pitchMax = 0.8f;
    float volumeMid = 0.8f;
    float volumeMax = 1;
    std::shared_ptr<AudioClip> scrapeClip;
    // A share from 0 to 1; the default is one in fifty.
    float scrapeChance = 0.02f;
    float scrapeMinSpeed = 2;
    /// Seconds.
    float scrapeInterval = 0.2f;
    float scrapePitchMin = 0.7f;
    float scrapePitchMax = 1.1f;
    float scrapeVolumeMin = 0.9f;
    float scrapeVolumeMax = 1;
    float start = 0.01f;

    static void DescribeFields(FieldTable<BodyDragAudioSettings>& fields);
};

struct WindAudioSettings {
    Ref<AudioSourceHandle> loop;
    /// m/s.
    float minSpeed = 3;
    float maxSpeed = 30;
    float minPitch = 0.5f;
    float maxPitch = 1;
    float maxVolume = 0.5f;

    static void DescribeFields(FieldTable<WindAudioSettings>& fields);
};

struct BrakeAudioSettings {
    Ref<AudioSourceHandle> loop;
    float volumeScale = 1;
    float handbrakeWeight = 0.5f;
    Ref<AudioSourceHandle> downhillLoop;
    bool downhillEnabled = false;
    // The downhill pitches and volume scale begin at 0, unlike volumeScale above, so the downhill
    // loop has no usable level until they are set.
    float downhillPitchMin = 0;
    float downhillPitchMax = 0;
    float downhillVolumeScale = 0;

    static void DescribeFields(FieldTable<BrakeAudioSettings>& fields);
};

} // namespace sitework
