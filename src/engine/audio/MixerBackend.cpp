// The sound device through SDL_mixer: one mixer channel per voice; clips decode into mixer
// chunks once and stay decoded while the clip lives, except a music loop, which goes when it
// stops and comes back from the render cache when played again. Synthesised clips render on a worker
// thread (a music loop takes a good part of a second), so no frame waits for a sound: short
// clips start rendering when they load, long ones (music) only when first played, so the ones
// never played cost nothing. A voice started before its clip is ready starts on the device
// when the render is done; the game's own view of the voice (AudioSystem) runs on meanwhile.
// Where there are no threads (the web) the same work waits for the frame loop instead and is
// done one clip a frame, at the start of the audio step; the web bundle brings every recipe
// rendered already, so that work is only decoding.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace eng {

namespace {

class MixerBackend;
MixerBackend* gMixer = nullptr;

int MixVolume(float v) { return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME)); }

// Clips up to this long render as soon as they load; longer ones when first played.
constexpr float kRenderAtLoadSeconds = 3.0f;

class MixerBackend final : public AudioBackend {
public:
    bool Open(int voices, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        initialised_ = true;
        Mix_Init(MIX_INIT_OGG);
        // A short buffer keeps a cut's sound on the frame of the cut (about 12 ms at 44.1 kHz).
        // The mix is mono: every sound of the game is mono and none is panned, so a stereo mix
        // would hold each sound's samples twice over (megabytes for a music loop) and mix twice
        // the data. SDL spreads the mono mix over the device's own channels.
        if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 1, 512, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
            error = Mix_GetError();
            return false;
        }
        opened_ = true;
        Mix_AllocateChannels(voices);
        waiting_.resize(static_cast<size_t>(voices));
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        log::Info("audio: device open at {} Hz, {} channels, {} voices", freq, channels, voices);
        gMixer = this;
        AudioClip::releaseDeviceData = &ReleaseClip;
        return true;
    }

    ~MixerBackend() override {
        for (auto& p : pending_) {
            Decoded d = p.done.get();
            if (d.chunk) Mix_FreeChunk(d.chunk);
            p.clip->devicePending = false;
        }
        pending_.clear();
        if (opened_) Mix_HaltChannel(-1);
        for (AudioClip* c : prepared_) {
            Mix_FreeChunk(static_cast<Mix_Chunk*>(c->deviceData));
            c->deviceData = nullptr;
        }
        prepared_.clear();
        if (gMixer == this) {
            gMixer = nullptr;
            AudioClip::releaseDeviceData = nullptr;
            AudioClip::renderCache.clear();  // it belongs to this run's data directory
        }
        if (opened_) Mix_CloseAudio();
        if (initialised_) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    const char* Name() const override { return "SDL_mixer"; }
    bool audible() const override { return true; }

    void Prepare(AudioClip& clip) override {
        if (clip.NeedsRendering() && clip.length > kRenderAtLoadSeconds) return;
        Load(clip);
    }

    // Decodes the clip, or starts its render on a worker thread, which also converts it into the
    // device's format: a music loop is megabytes of samples, too much for the frame that takes it.
    void Load(AudioClip& clip) {
        if (clip.deviceData || clip.devicePending) return;
        if (clip.NeedsRendering()) {
            AudioClip* c = &clip;
            clip.devicePending = true;
            constexpr auto policy = platform::kHasThreads ? std::launch::async : std::launch::deferred;
            pending_.push_back({c, std::async(policy, [c] {
                                    // Behind the game and the driver's drawing threads: the music may
                                    // start a little later, a frame must not.
                                    if (platform::kHasThreads) SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
                                    return ToChunk(c->EncodedBytes());
                                })});
            return;
        }
        Install(clip, ToChunk(clip.EncodedBytes()));
    }

    void Poll() override {
        bool sliced = false;
        for (size_t i = 0; i < pending_.size();) {
            auto status = pending_[i].done.wait_for(std::chrono::seconds(0));
            // Work left for the frame loop: one clip a frame.
            if (status == std::future_status::deferred && !sliced) {
                sliced = true;
                status = std::future_status::ready;
            }
            if (status == std::future_status::ready)
                Finish(i);
            else
                ++i;
        }
    }

    // Decodes a finished render and starts the voices that were waiting for it.
    void Finish(size_t i) {
        Decoded d = pending_[i].done.get();
        AudioClip* c = pending_[i].clip;
        c->devicePending = false;
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        Install(*c, d);
        Uint32 now = SDL_GetTicks();
        for (int v = 0; v < static_cast<int>(waiting_.size()); ++v) {
            Waiting& w = waiting_[static_cast<size_t>(v)];
            if (w.clip != c) continue;
            w.clip = nullptr;
            // A sound that would be over by now is not played late; a loop starts from its top.
            if (!w.loop && static_cast<float>(now - w.since) * 0.001f >= c->length) continue;
            Play(v, *c, w.loop, w.volume);
            if (w.paused) Mix_Pause(v);
        }
    }

    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::string error;  // empty with no chunk: nothing to decode
    };
    // Reads only the device's format, set once the device is open, so it may run on a worker.
    static Decoded ToChunk(const std::vector<uint8_t>& bytes) {
        Decoded d;
        if (bytes.empty()) return d;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        d.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!d.chunk) d.error = Mix_GetError();  // the error text is kept per thread
        return d;
    }

    void Install(AudioClip& clip, const Decoded& d) {
        if (!d.chunk) {
            if (!d.error.empty()) log::Error("audio: '{}' could not be decoded: {}", clip.name, d.error);
            return;
        }
        clip.deviceData = d.chunk;
        clip.ReleaseRendered();
        prepared_.push_back(&clip);
    }

    void Play(int voice, AudioClip& clip, bool loop, float volume) {
        auto* chunk = static_cast<Mix_Chunk*>(clip.deviceData);
        if (!chunk) return;
        Mix_Volume(voice, MixVolume(volume));
        if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0)
            log::Warn("audio: '{}' not played: {}", clip.name, Mix_GetError());
    }

    void Start(int voice, AudioClip& clip, bool loop, float volume) override {
        Forget(voice);
        Load(clip);
        if (clip.devicePending) {
            Mix_HaltChannel(voice);
            if (voice >= 0 && static_cast<size_t>(voice) < waiting_.size())
                waiting_[static_cast<size_t>(voice)] = {&clip, SDL_GetTicks(), volume, loop, false};
            return;
        }
        Play(voice, clip, loop, volume);
    }
    void Stop(int voice) override {
        Forget(voice);
        Mix_Chunk* was = Mix_Playing(voice) ? Mix_GetChunk(voice) : nullptr;
        Mix_HaltChannel(voice);
        if (was) LetGoIfIdle(was);
    }

    // Every decoded sound no voice plays goes: a file's clip keeps its bytes and a synthesised
    // one its render cache, so each is decoded again when next played.
    void TrimIdle() override {
        for (size_t i = 0; i < prepared_.size();) {
            AudioClip* clip = prepared_[i];
            auto* chunk = static_cast<Mix_Chunk*>(clip->deviceData);
            bool busy = false;
            for (int v = 0; v < static_cast<int>(waiting_.size()) && !busy; ++v)
                busy = Mix_Playing(v) && Mix_GetChunk(v) == chunk;
            if (busy) {
                ++i;
                continue;
            }
            prepared_.erase(prepared_.begin() + static_cast<std::ptrdiff_t>(i));
            Mix_FreeChunk(chunk);
            clip->deviceData = nullptr;
        }
    }

    // A stopped music loop is megabytes of samples the next level may not want: it goes, and is
    // read again from the render cache (on a worker) when played again. Short clips stay.
    void LetGoIfIdle(Mix_Chunk* chunk) {
        auto it =
            std::find_if(prepared_.begin(), prepared_.end(), [&](AudioClip* c) { return c->deviceData == chunk; });
        if (it == prepared_.end()) return;
        AudioClip* clip = *it;
        if (!clip->NeedsRendering() || clip->length <= kRenderAtLoadSeconds) return;
        for (int v = 0; v < static_cast<int>(waiting_.size()); ++v)
            if (Mix_Playing(v) && Mix_GetChunk(v) == chunk) return;
        prepared_.erase(it);
        Mix_FreeChunk(chunk);
        clip->deviceData = nullptr;
    }
    void Pause(int voice) override {
        if (Waiting* w = WaitingAt(voice)) w->paused = true;
        Mix_Pause(voice);
    }
    void Resume(int voice) override {
        if (Waiting* w = WaitingAt(voice)) w->paused = false;
        Mix_Resume(voice);
    }
    void SetVolume(int voice, float volume) override {
        if (Waiting* w = WaitingAt(voice)) w->volume = volume;
        Mix_Volume(voice, MixVolume(volume));
    }
    void SetMaster(float volume) override { Mix_MasterVolume(MixVolume(volume)); }

    static void ReleaseClip(AudioClip& clip) {
        if (!gMixer) return;
        for (Waiting& w : gMixer->waiting_)
            if (w.clip == &clip) w.clip = nullptr;
        auto& pend = gMixer->pending_;
        for (size_t i = 0; i < pend.size(); ++i)
            if (pend[i].clip == &clip) {
                Decoded d = pend[i].done.get();  // the render writes into the clip
                if (d.chunk) Mix_FreeChunk(d.chunk);
                pend.erase(pend.begin() + static_cast<std::ptrdiff_t>(i));
                clip.devicePending = false;
                break;
            }
        if (!clip.deviceData) return;
        auto& list = gMixer->prepared_;
        list.erase(std::remove(list.begin(), list.end(), &clip), list.end());
        // Halts any channel still playing it first.
        Mix_FreeChunk(static_cast<Mix_Chunk*>(clip.deviceData));
        clip.deviceData = nullptr;
    }

private:
    struct Pending {
        AudioClip* clip;
        std::future<Decoded> done;
    };
    // A voice started before its clip was ready.
    struct Waiting {
        AudioClip* clip = nullptr;  // null: nothing waits on this voice
        Uint32 since = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };
    Waiting* WaitingAt(int voice) {
        if (voice < 0 || static_cast<size_t>(voice) >= waiting_.size() || !waiting_[static_cast<size_t>(voice)].clip)
            return nullptr;
        return &waiting_[static_cast<size_t>(voice)];
    }
    void Forget(int voice) {
        if (Waiting* w = WaitingAt(voice)) w->clip = nullptr;
    }
    bool initialised_ = false;
    bool opened_ = false;
    std::vector<AudioClip*> prepared_;
    std::vector<Pending> pending_;
    std::vector<Waiting> waiting_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeMixerAudioBackend(int voices, std::string& error) {
    auto m = std::make_unique<MixerBackend>();
    if (!m->Open(voices, error)) return nullptr;
    return m;
}

}  // namespace eng
