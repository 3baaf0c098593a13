#pragma once
// A sound: a WAV or OGG file under the asset root, a recipe the game synthesises
// (assets/sounds/<Name>.json, see Synth.h), or samples made in code. Content names clips by
// resource path without the extension ("sounds/Click"); a .wav wins over an .ogg, and either
// over a recipe of the same name.
//
// A clip's length is known as soon as it loads, so the silent backend can keep time with it;
// the audio data itself is decoded (or synthesised) only when a device is there to play it.
// A synthesised clip is kept, once rendered, in `renderCache` (a folder in the cache folder)
// under a name made from its recipe, so a later run reads it instead of rendering it again.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/core/Registry.h"

namespace eng {

class AudioClip {
public:
    enum class Kind { Wav, Ogg, Synth, Samples };

    AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    std::string name;
    Kind kind = Kind::Samples;
    float length = 0;  // seconds
    int frequency = 44100;
    int channels = 1;
    int64_t samples = 0;  // per channel

    // What the device decodes: the file's bytes, or a 16-bit WAV of the synthesised samples
    // (made on first use, or read from the render cache). Safe on a worker thread while nothing
    // else touches this clip's data.
    const std::vector<uint8_t>& EncodedBytes();
    // Mono samples in -1..1 of synthesised and code-made clips (rendered on first use); empty for
    // files.
    const std::vector<float>& Samples();

    // Cached by resource path while anyone holds the clip. Null with the reason in `error`;
    // `missing`, when given, tells a sound that is not there (or cannot be read) from one that is
    // broken or badly named.
    static std::shared_ptr<AudioClip> Load(std::string_view resource, std::string& error, bool* missing = nullptr);
    // A short silence standing in for a missing sound (one clip for all of them).
    static std::shared_ptr<AudioClip> Silence();
    // Every missing sound content named in this run, once each, as "file: path: why". The game
    // plays on without them; the content check fails on them.
    static const std::vector<std::string>& MissingSounds();
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> mono, int frequency = 44100);
    static std::shared_ptr<AudioClip> FromRecipe(std::string name, const Json& recipe, std::string& error);
    // WAV or OGG bytes held in memory.
    static std::shared_ptr<AudioClip> FromMemory(std::string name, std::vector<uint8_t> bytes, std::string& error);

    // Frees the rendered samples of a synthesised clip once the device holds its own copy;
    // they are made again if asked for.
    void ReleaseRendered();
    // Whether Samples()/EncodedBytes() would have to synthesise first.
    bool NeedsRendering() const { return encoded_.empty() && (kind == Kind::Synth || kind == Kind::Samples); }

    // The playing backend's decoded copy (or its note that one is being made); the backend owns
    // it and is told when the clip goes.
    void* deviceData = nullptr;
    bool devicePending = false;
    static inline void (*releaseDeviceData)(AudioClip&) = nullptr;

    // Where rendered recipes are kept between runs; empty: nowhere (they are rendered each run).
    // Set before the first render starts.
    static inline std::filesystem::path renderCache;
    // The cache file of a synthesised clip (empty for other kinds or without a cache).
    std::filesystem::path CacheFile() const;

private:
    std::vector<uint8_t> encoded_;
    std::vector<float> pcm_;
    std::unique_ptr<SynthRecipe> recipe_;
    uint64_t recipeHash_ = 0;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

// A clip field in content: "sounds/Click" (or null for none). A sound that is not there is no
// reason to stop a scene: silence plays in its place, with one log line naming it.
template <>
struct FieldCodec<AudioClipRef> {
    static void Read(const Json& j, AudioClipRef& out, LoadContext& ctx, const std::string& path);
};

}  // namespace eng
