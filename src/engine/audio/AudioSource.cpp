/*
 * Turns calls on a source into requests to the current AudioSystem, which owns the voices. The
 * source keeps a voice index, the serial that proves the voice is still its own, and a pause flag;
 * stop and pause requests go by owner and so reach its one-shots too. With no system installed,
 * playing is refused with a warning and the queries answer false or 0.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

ENG_COMPONENT(AudioSource);
ENG_COMPONENT(AudioListener);

void AudioSource::Describe(Describer& d) {
    d.field("clip", clip);
    d.field("volume", volume);
    d.field("loop", loop);
    d.field("playOnAwake", playOnAwake);
    d.field("mute", mute);
    d.method("Play", &AudioSource::Play);
    d.method("Stop", &AudioSource::Stop);
    d.method("Pause", &AudioSource::Pause);
    d.method("UnPause", &AudioSource::UnPause);
}

void AudioSource::Awake() {
    // Decode now, at load, rather than on the frame the sound is first wanted.
    if (AudioSystem* a = AudioSystem::Current(); a && clip) a->Prepare(*clip);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Voices point back at their source, so they are released here, one-shots included, and none is
// left pointing at a disabled source.
void AudioSource::OnDisable() {
    if (AudioSystem* a = AudioSystem::Current()) a->StopSource(this);
    voice_ = -1;
    paused_ = false;
}

bool AudioSource::CanPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        log::Warn("{} on '{}': the audio source is disabled", what, gameObject->name);
        return false;
    }
    if (!AudioSystem::Current()) {
        log::Warn("{} on '{}': audio is not installed", what, gameObject->name);
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip) {
        log::Warn("Play on '{}': no clip", gameObject->name);
        return;
    }
    AudioSystem* a = AudioSystem::Current();
    // The slot may have gone to another sound since the last Play; the serial check keeps this
    // from cutting off a stranger. One-shots play on.
    if (a->VoiceIs(voice_, voiceSerial_)) a->StopVoice(voice_);
    // Also resumes one-shots held by an earlier Pause, so they agree with the cleared flag.
    a->PauseSource(this, false);
    paused_ = false;
    voice_ = a->Start(this, clip, loop, false, 1, voiceSerial_);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!oneShot) {
        log::Warn("PlayOneShot on '{}': no clip", gameObject->name);
        return;
    }
    // The serial is dropped on purpose: voice_ goes on naming Play's clip, which is the one time()
    // reports.
    uint64_t serial = 0;
    AudioSystem::Current()->Start(this, oneShot, false, true, volumeScale, serial);
}

void AudioSource::Stop() {
    if (AudioSystem* a = AudioSystem::Current()) a->StopSource(this);
    voice_ = -1;
    paused_ = false;
}

void AudioSource::Pause() {
    if (AudioSystem* a = AudioSystem::Current()) a->PauseSource(this, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (AudioSystem* a = AudioSystem::Current()) a->PauseSource(this, false);
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = AudioSystem::Current();
    return a && a->SourcePlaying(this);
}

// A one-shot started after Pause makes isPlaying true, and the source then no longer counts as
// paused.
bool AudioSource::isPaused() const { return paused_ && !isPlaying(); }

float AudioSource::time() const {
    AudioSystem* a = AudioSystem::Current();
    return a && a->VoiceIs(voice_, voiceSerial_) ? a->VoiceTime(voice_) : 0.0f;
}

}  // namespace eng
