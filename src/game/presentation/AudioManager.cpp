/*
 * Plays, stops, ducks and fades a table of sounds, each through a source that Awake adds to the
 * manager's object. The static calls find the record by id and work on its source; an unknown id
 * or a missing manager logs an error and changes nothing. A duck is ended by Update and a fade
 * runs as a sequence over several frames; both change the source's volume and leave the record's
 * configured one alone. Pause requests set the master volume and, while there is no UIController,
 * the time scale.
 */
#include "game/presentation/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Progress.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(AudioManager);

void AudioFile::Describe(eng::Describer& d) {
    d.field("audioID", audioID);
    d.field("audioClip", audioClip);
    d.field("volume", volume);
    d.field("isLooping", isLooping);
    d.field("playOnAwake", playOnAwake);
}

void AudioManager::Describe(eng::Describer& d) { d.field("audioFiles", audioFiles); }

void AudioManager::Awake() {
    // A later copy leaves here before it adds sources or subscribes, and its owner_ stays false,
    // so its OnDestroy has nothing to undo.
    if (!eng::ClaimInstance(instance, this, eng::InstancePolicy::KeepFirst)) return;
    owner_ = true;
    gameObject->world()->DontDestroyOnLoad(gameObject);
    for (AudioFile& f : audioFiles) {
        // Added without a clip, so the source's own play-on-enable cannot start it before it
        // carries the record's volume and looping.
        auto* s = gameObject->AddComponent<eng::AudioSource>();
        s->playOnAwake = false;
        s->clip = f.audioClip;
        s->volume = f.volume;
        s->loop = f.isLooping;
        if (eng::AudioSystem* a = eng::AudioSystem::Current(); a && f.audioClip) a->Prepare(*f.audioClip);
        f.source = s;
        if (f.playOnAwake) s->Play();
        s->playOnAwake = f.playOnAwake;
    }
    // The pause lasts across scenes (an advert may open on any of them), so the manager that
    // lives for the whole run answers it.
    pauseToken_ = PublisherServices::PauseRequested.Subscribe([this](bool pause) { OnPauseRequested(pause); });
}

void AudioManager::OnDestroy() {
    if (!owner_) return;
    // The subscribed lambda holds `this`, so it has to go before the object does.
    if (pauseToken_) PublisherServices::PauseRequested.Unsubscribe(pauseToken_);
    pauseToken_ = 0;
    eng::ReleaseInstance(instance, this);
}

// The condition of the second assignment is the whole `pause || MUTE != 0`: a resume with MUTE at
// 1 gives volume 0, with MUTE at 0 it gives 1.
void AudioManager::OnPauseRequested(bool pause) {
    // In play the interface owns the time scale (it knows which pausing screens are open and
    // answers the same request); between scenes this manager is the only one listening.
    if (!UIController::instance) eng::Time::timeScale = pause ? 0.0f : 1.0f;
    // Coming back from a pause keeps a muted game muted.
    eng::AudioListener::volume = pause || Progress::MUTE != 0 ? 0.0f : 1.0f;
}

void AudioManager::Update() {
    // Measured in game time, so a duck does not run out while the time scale is 0.
    if (!timerIsSet || eng::Time::time < timeToReset) return;
    // The flags below are cleared even when the sound is not found; otherwise isLowered would
    // block every later duck.
    if (AudioFile* f = Find(tmpName); f && f->source) f->source->volume = tmpVol;
    isLowered = false;
    timerIsSet = false;
}

AudioFile* AudioManager::Find(int audioId) {
    auto it = std::find_if(audioFiles.begin(), audioFiles.end(),
                           [audioId](const AudioFile& f) { return f.audioID == audioId; });
    // A record without a source counts as not found, which lets the callers use f->source without
    // a check of their own.
    if (it != audioFiles.end() && it->source) return &*it;
    eng::log::Error("Sound name{}not found!", audioId);
    return nullptr;
}

namespace {
AudioFile* Lookup(int audioId) {
    if (!AudioManager::instance) {
        eng::log::Error("Sound name{}not found!", audioId);
        return nullptr;
    }
    return AudioManager::instance->Find(audioId);
}
}  // namespace

void AudioManager::PlayMusic(int audioId) {
    AudioFile* f = Lookup(audioId);
    if (!f) return;
    // A sound already playing goes on from where it is instead of starting again; to restart it,
    // stop it first.
    if (f->source->isPlaying()) {
        eng::log::Warn("Requested Audio File {} is already Playing", audioId);
        return;
    }
    f->source->Play();
}

void AudioManager::PlaySFX(int audioId) {
    if (AudioFile* f = Lookup(audioId)) f->source->PlayOneShot(f->audioClip);
}

void AudioManager::StopMusic(int audioId) {
    if (AudioFile* f = Lookup(audioId)) f->source->Stop();
}

void AudioManager::PauseMusic(int audioId) {
    if (AudioFile* f = Lookup(audioId)) f->source->Pause();
}

void AudioManager::UnPauseMusic(int audioId) {
    if (AudioFile* f = Lookup(audioId)) f->source->UnPause();
}

void AudioManager::LowerVolume(int audioId, float duration) {
    AudioFile* f = Lookup(audioId);
    if (!f) return;
    AudioManager& m = *instance;
    // There is one duck for the whole table: while it is pending a further call is ignored,
    // whichever sound it names, and does not extend the time.
    if (m.isLowered) return;
    m.tmpName = audioId;
    // The volume to return to is the record's, not the source's present one. A sound configured
    // and playing at 0.9 drops to 0.3 and is back at 0.9 once `duration` has passed.
    m.tmpVol = f->volume;
    m.timeToReset = static_cast<float>(eng::Time::time) + duration;
    m.timerIsSet = true;
    f->source->volume /= 3;
    m.isLowered = true;
}

void AudioManager::FadeOut(int audioId, float duration) {
    if (!instance) {
        eng::log::Error("Sound name{}not found!", audioId);
        return;
    }
    instance->StartSequence(instance->FadeOutSequence(audioId, duration));
}

void AudioManager::FadeIn(int audioId, float targetVolume, float duration) {
    if (!instance) {
        eng::log::Error("Sound name{}not found!", audioId);
        return;
    }
    instance->StartSequence(instance->FadeInSequence(audioId, targetVolume, duration));
}

eng::Sequence AudioManager::FadeInSequence(int audioId, float targetVolume, float duration) {
    AudioFile* f = Find(audioId);
    if (!f) {
        co_await eng::NextFrame();
        co_return;
    }
    // The flag covers all sounds, so a second fade-in, even of another id, starts its sound at
    // once without a fade.
    if (fadeIn) {
        eng::log::Warn("Could not handle two fade ins at once: {} , {}! Played the music {}", audioId, fadeInUsedString,
                       audioId);
        // Stopped first because PlayMusic turns down a sound that is already playing.
        StopMusic(audioId);
        PlayMusic(audioId);
        co_return;
    }
    fadeIn = true;
    fadeInUsedString = std::to_string(audioId);
    eng::AudioSource* s = f->source;
    s->volume = 0;
    s->Play();
    // The step does not depend on the target: the volume rises by 1 per `duration`. With a target
    // of 0.5 and a duration of 2 the loop takes about one second.
    while (s->volume < targetVolume) {
        // A zero duration means "at once" rather than a division by zero.
        s->volume = duration > 0 ? s->volume + eng::Time::deltaTime / duration : targetVolume;
        co_await eng::NextFrame();
    }
    // The flag is held for another `duration` after the target is reached, so a fade-in asked for
    // in that time still takes the branch above.
    co_await eng::Seconds(duration);
    fadeIn = false;
}

eng::Sequence AudioManager::FadeOutSequence(int audioId, float duration) {
    AudioFile* f = Find(audioId);
    if (!f) {
        co_await eng::NextFrame();
        co_return;
    }
    // As with fade-ins, one at a time for the whole table; the second request cuts its sound off
    // instead of fading it.
    if (fadeOut) {
        eng::log::Warn("Could not handle two fade outs at once : {} , {}! Stopped the music {}", audioId,
                       fadeOutUsedString, audioId);
        StopMusic(audioId);
        co_return;
    }
    fadeOut = true;
    fadeOutUsedString = std::to_string(audioId);
    eng::AudioSource* s = f->source;
    // Each step is a share of this value, so the fade takes `duration` from any starting volume:
    // 0.8 over 2 seconds loses 0.008 in a frame of 0.02 seconds and is silent after about 100
    // frames. A sound already at 0 skips the loop and is stopped at once.
    const float start = s->volume;
    while (s->volume > 0) {
        // Never below silence: the last step lands on 0 instead of a negative volume.
        s->volume = duration > 0 ? std::max(0.0f, s->volume - start * eng::Time::deltaTime / duration) : 0.0f;
        co_await eng::NextFrame();
    }
    s->Stop();
    co_await eng::Seconds(duration);
    fadeOut = false;
}

}  // namespace twang
