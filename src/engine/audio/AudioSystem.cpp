/*
 * Keeps the state of a fixed pool of voices and mirrors it to an audio backend, which may make no
 * sound at all. A start claims a free voice or takes over a less important one, and hands back a
 * serial that later identifies that use of the slot. EndFrame then moves the playheads, ends or
 * wraps sounds and sends on changed volumes. Whether a sound is playing is decided here by clip
 * length and frame time, not by asking the device. InstallAudio picks the backend and falls back
 * to the silent one.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

AudioSystem* gAudio = nullptr;

class SilentBackend final : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    bool audible() const override { return false; }
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentAudioBackend() { return std::make_unique<SilentBackend>(); }

// The listener's controls are static and outlive a system, so each new one starts from full
// volume, unpaused.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    gAudio = this;
    AudioListener::volume = 1;
    AudioListener::pause = false;
}

AudioSystem::~AudioSystem() {
    // Release calls the backend, so the voices must go before it is destroyed.
    for (int i = 0; i < kVoices; ++i)
        if (voices_[i].active) Release(i, true);
    backend_.reset();
    if (gAudio == this) gAudio = nullptr;
}

AudioSystem* AudioSystem::Current() { return gAudio; }

// The master volume is left out, as the backend applies it separately. A source at 0.5 with scale
// 4 gives 2, clamped to 1.
float AudioSystem::EffectiveVolume(const Voice& v) const {
    if (!v.owner || v.owner->mute) return 0;
    return Clamp01(Clamp01(v.owner->volume) * v.volumeScale);
}

// Voices held by the application or listener pause still count; only those paused through their
// source do not.
int AudioSystem::PlayingVoices() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.active && !v.paused ? 1 : 0;
    return n;
}

int AudioSystem::Start(AudioSource* owner, const AudioClipRef& clip, bool loop, bool oneShot, float volumeScale,
                       uint64_t& serial) {
    int slot = -1;
    for (int i = 0; i < kVoices && slot < 0; ++i)
        if (!voices_[i].active) slot = i;
    if (slot < 0) {
        // Every voice busy: take over the oldest one-shot, else the oldest sound that ends by itself.
        uint64_t best = UINT64_MAX;
        // The lowest serial is the oldest start. With a plain sound at serial 3 and a one-shot at
        // 7, the first pass takes 7; the second pass runs only if there was no one-shot.
        for (int pass = 0; pass < 2 && slot < 0; ++pass)
            for (int i = 0; i < kVoices; ++i) {
                const Voice& v = voices_[i];
                bool candidate = pass == 0 ? v.oneShot : !v.loop;
                if (candidate && v.serial < best) {
                    best = v.serial;
                    slot = i;
                }
            }
        if (slot < 0) {
            if (!warnedFull_) log::Warn("audio: all {} voices hold loops; '{}' not played", kVoices, clip->name);
            warnedFull_ = true;
            return -1;
        }
        Release(slot, true);
    }
    Voice& v = voices_[slot];
    v.owner = owner;
    v.clip = clip;
    v.serial = serial = nextSerial_++;
    v.position = 0;
    v.volumeScale = volumeScale;
    v.active = true;
    v.loop = v.deviceLoops = loop;
    v.oneShot = oneShot;
    v.paused = false;
    v.applied = EffectiveVolume(v);
    backend_->Start(slot, *clip, loop, v.applied);
    // The voice's own paused flag stays false, so ApplyPause resumes it when the hold ends.
    if (appPaused_ || listenerPaused_) backend_->Pause(slot);
    return slot;
}

// Slots are reused, so an index alone could mean someone else's sound; the serial tells them
// apart.
bool AudioSystem::VoiceIs(int voice, uint64_t serial) const {
    return voice >= 0 && voice < kVoices && voices_[voice].active && voices_[voice].serial == serial;
}

float AudioSystem::VoiceTime(int voice) const { return voice >= 0 && voice < kVoices ? voices_[voice].position : 0.0f; }

// The backend is stopped before the clip reference goes, since that may be the last one.
void AudioSystem::Release(int voice, bool halt) {
    Voice& v = voices_[voice];
    if (halt) backend_->Stop(voice);
    v.active = false;
    v.owner = nullptr;
    v.clip.reset();
    v.paused = false;
}

void AudioSystem::StopVoice(int voice) {
    if (voice >= 0 && voice < kVoices && voices_[voice].active) Release(voice, true);
}

void AudioSystem::StopSource(const AudioSource* owner) {
    for (int i = 0; i < kVoices; ++i)
        if (voices_[i].active && voices_[i].owner == owner) Release(i, true);
}

void AudioSystem::PauseSource(const AudioSource* owner, bool paused) {
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[i];
        if (!v.active || v.owner != owner || v.paused == paused) continue;
        v.paused = paused;
        if (appPaused_ || listenerPaused_) continue;  // held anyway; resumed with the rest
        if (paused)
            backend_->Pause(i);
        else
            backend_->Resume(i);
    }
}

bool AudioSystem::SourcePlaying(const AudioSource* owner) const {
    for (const Voice& v : voices_)
        if (v.active && v.owner == owner && !v.paused) return true;
    return false;
}

void AudioSystem::ApplyPause() {
    bool held = appPaused_ || listenerPaused_;
    for (int i = 0; i < kVoices; ++i) {
        if (!voices_[i].active || voices_[i].paused) continue;
        if (held)
            backend_->Pause(i);
        else
            backend_->Resume(i);
    }
}

// Two reasons can hold the sound. If the listener pause is already on, an application pause
// changes nothing for the backend, and lifting one leaves the other in force.
void AudioSystem::OnApplicationPause(bool paused) {
    if (appPaused_ == paused) return;
    bool wasHeld = appPaused_ || listenerPaused_;
    appPaused_ = paused;
    if (wasHeld != (appPaused_ || listenerPaused_)) ApplyPause();
}

void AudioSystem::EndFrame() {
    backend_->Poll();
    if (AudioListener::pause != listenerPaused_) {
        bool wasHeld = appPaused_ || listenerPaused_;
        listenerPaused_ = AudioListener::pause;
        if (wasHeld != (appPaused_ || listenerPaused_)) ApplyPause();
    }
    float master = Clamp01(AudioListener::volume);
    // master_ starts at -1, outside the clamped range, so the first frame sends the volume.
    if (master != master_) {
        master_ = master;
        backend_->SetMaster(master);
    }
    bool held = appPaused_ || listenerPaused_;
    float dt = Time::unscaledDeltaTime;
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[i];
        if (!v.active) continue;
        if (!v.oneShot && v.owner) v.loop = v.owner->loop;  // a source's loop flag may change mid-play
        if (!held && !v.paused) {
            v.position += dt;
            float len = v.clip->length;
            if (v.position >= len) {
                if (v.loop && len > 0) {
                    // Keeps the overshoot: a 2 s loop reaching 2.04 continues at 0.04. The len > 0
                    // test above avoids a remainder by zero, so an empty loop is released instead.
                    v.position = std::fmod(v.position, len);
                    if (!v.deviceLoops) {
                        // Looping was switched on mid-play: the device played its one pass.
                        v.deviceLoops = true;
                        backend_->Start(i, *v.clip, true, EffectiveVolume(v));
                        v.applied = EffectiveVolume(v);
                    }
                } else {
                    // The device finishes on its own; only a loop it was told to repeat needs halting.
                    Release(i, v.deviceLoops);
                    // The owner is cleared by now, so going on could send volume 0 for a voice
                    // that has ended.
                    continue;
                }
            }
        }
        float vol = EffectiveVolume(v);
        if (vol != v.applied) {
            v.applied = vol;
            backend_->SetVolume(i, vol);
        }
    }
}

void InstallAudio(Engine& engine, AudioOutput output) {
    if (engine.GetSystem<AudioSystem>()) return;
    std::unique_ptr<AudioBackend> backend;
    bool wantDevice = output == AudioOutput::Device || (output == AudioOutput::Auto && !engine.config().headless);
    // Rendered music and effects are kept in the cache folder, so only the first run renders
    // them; nothing renders without a device.
    const std::filesystem::path& cache = engine.config().cacheDir;
    // Set before any backend exists, because renders read it; the path is static, so a silent run
    // also clears what an earlier engine left.
    AudioClip::renderCache = wantDevice && !cache.empty() ? cache / "rendered-sounds" : std::filesystem::path();
    if (wantDevice) {
        std::string error;
        backend = MakeMixerAudioBackend(AudioSystem::kVoices, error);
        if (!backend) log::Warn("audio: no sound device ({}); playing silently", error);
    }
    if (!backend) backend = MakeSilentAudioBackend();
    log::Info("audio: {} output", backend->Name());
    engine.AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

}  // namespace eng
