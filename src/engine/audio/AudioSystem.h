#pragma once
// Sound output: a fixed set of voices (mixer channels) shared by every audio source. With a
// sound device the voices play through SDL_mixer; without one (headless runs, no device) a
// silent backend keeps exactly the same state, so a test can ask whether a sound is playing.
//
// Playheads advance at the end of every frame by the real (unscaled) frame time: sounds go on
// while the game's time scale is 0, and stand still while the application is paused or
// AudioListener::pause is set. Volumes written to sources and the master volume
// (AudioListener::volume) reach the device at the end of the frame they were written in.
#include <cstdint>
#include <memory>

#include "engine/app/EngineSystem.h"
#include "engine/audio/AudioClip.h"

namespace eng {

class Engine;
class AudioSource;

enum class AudioOutput { Auto, Silent, Device };

// Auto: the device unless the engine is headless, silent when no device opens.
void InstallAudio(Engine& engine, AudioOutput output = AudioOutput::Auto);

// The device side of the voices (internal; the silent backend does nothing).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool audible() const = 0;
    virtual void Prepare(AudioClip&) {}
    virtual void Poll() {}  // once per frame
    virtual void Start(int /*voice*/, AudioClip&, bool /*loop*/, float /*volume*/) {}
    virtual void Stop(int /*voice*/) {}
    virtual void Pause(int /*voice*/) {}
    virtual void Resume(int /*voice*/) {}
    virtual void SetVolume(int /*voice*/, float /*volume*/) {}
    virtual void SetMaster(float /*volume*/) {}
    // Lets go of decoded sounds no voice is playing that can be made again (low memory).
    virtual void TrimIdle() {}
};

class AudioSystem final : public EngineSystem {
public:
    static constexpr int kVoices = 32;

    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    static AudioSystem* Current();

    const char* Name() const override { return "audio"; }
    void EndFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnLowMemory() override { backend_->TrimIdle(); }

    bool audible() const { return backend_->audible(); }
    const char* backendName() const { return backend_->Name(); }
    int PlayingVoices() const;
    void Prepare(AudioClip& clip) { backend_->Prepare(clip); }

    // For AudioSource.
    int Start(AudioSource* owner, const AudioClipRef& clip, bool loop, bool oneShot, float volumeScale,
              uint64_t& serial);
    bool VoiceIs(int voice, uint64_t serial) const;
    float VoiceTime(int voice) const;
    void StopVoice(int voice);
    void StopSource(const AudioSource* owner);
    void PauseSource(const AudioSource* owner, bool paused);
    bool SourcePlaying(const AudioSource* owner) const;

private:
    struct Voice {
        AudioSource* owner = nullptr;
        AudioClipRef clip;
        uint64_t serial = 0;
        float position = 0;
        float volumeScale = 1;
        float applied = -1;  // last volume sent to the device
        bool active = false;
        bool loop = false;
        bool deviceLoops = false;
        bool oneShot = false;
        bool paused = false;
    };
    float EffectiveVolume(const Voice& v) const;
    void Release(int voice, bool halt);
    void ApplyPause();

    std::unique_ptr<AudioBackend> backend_;
    Voice voices_[kVoices];
    uint64_t nextSerial_ = 1;
    float master_ = -1;
    bool appPaused_ = false;
    bool listenerPaused_ = false;
    bool warnedFull_ = false;
};

std::unique_ptr<AudioBackend> MakeSilentAudioBackend();
// Null (with the reason in `error`) when no device opens.
std::unique_ptr<AudioBackend> MakeMixerAudioBackend(int voices, std::string& error);

}  // namespace eng
