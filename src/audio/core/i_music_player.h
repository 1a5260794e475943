/// What the audio manager asks of the music: set-up, the frame, ducking under interface sounds, jingles and the
/// player's activity. Without one the manager plays no music.
#pragma once

#include <memory>

namespace sitework {

class AudioClip;

class IMusicPlayer {
public:
    virtual ~IMusicPlayer() = default;

    virtual void Init() = 0;
    virtual void Start() = 0;
    /// Seconds of unscaled time.
    virtual void Update(float unscaledDeltaTime) = 0;
    /// Keeps the music down for `seconds`.
    virtual void DuckFor(float seconds) = 0;
    virtual void PlayJingle(std::shared_ptr<AudioClip> clip) = 0;
    virtual void MarkActivity() = 0;
};

} // namespace sitework
