#pragma once
// Plays clips on its object. Play starts the clip from its beginning (restarting it if it was
// playing); PlayOneShot layers a clip over whatever plays, at volume × volumeScale, and never
// loops. Stop, Pause and UnPause act on everything the source plays. A disabled source, or one
// on a hidden object, is silent: it stops when disabled and refuses to play until enabled again.
// A source with playOnAwake starts its clip every time it is enabled (so a pooled sound plays
// each time it is spawned).
//
// isPlaying is true from Play until the clip's length has passed (never, for a loop) unless
// stopped or paused, the same with a sound device or without one. Volume, mute and loop may be
// changed while playing.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace eng {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    void Describe(Describer& d);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip started by Play (0 when it is not playing).
    float time() const;

private:
    bool CanPlay(const char* what) const;
    friend class AudioSystem;
    int voice_ = -1;  // the voice of Play's clip
    uint64_t voiceSerial_ = 0;
    bool paused_ = false;
};

}  // namespace eng
