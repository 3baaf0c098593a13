/*
 * Turns sound files, synth recipes and raw samples into shared clips, and gives out each clip's
 * samples or encoded bytes on demand. A field read from content goes through Load, which finds the
 * file, probes its format and remembers the clip in one process-wide cache keyed by file path.
 * Opening a clip from a recipe only works out its length. The rendering waits until samples or
 * bytes are first asked for, and may then come from a file kept by an earlier run. A missing sound
 * becomes a shared silent clip and is listed once, while a broken one fails the load.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <unordered_map>

#include "engine/core/JsonReader.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/Resources.h"

namespace eng {

namespace {

struct Cache {
    // Holds one reference to each loaded clip, so a clip nobody else uses has a use count of
    // exactly 1.
    std::unordered_map<std::string, AudioClipRef> byFile;
    AudioClipRef silence;
    std::vector<std::string> missing;
    // Asset root and resource name to the file they were found in, so a template instantiated
    // again in play (a pool growing during a burst of cuts) names its sounds without touching
    // the file system.
    std::unordered_map<std::string, std::string> fileByName;
    // The order matters: clips held only by the cache go first, then the names that led to them. A
    // name left behind would merely miss in byFile and be looked up again.
    Cache() {
        Resources::AddUnloadHook([this] {
            std::erase_if(byFile, [](auto& kv) { return kv.second.use_count() == 1; });
            std::erase_if(fileByName, [this](auto& kv) { return !byFile.contains(kv.second); });
        });
    }
};

// Built on first use, which is also when the unload hook is registered. Being static, the cache
// outlives every call, so the hook's captured pointer stays good while the program runs.
Cache& TheCache() {
    static Cache c;
    return c;
}

// SDL decodes the whole file just to learn its size; the decoded buffer is dropped at once and the
// clip keeps the original bytes. The 1 passed to SDL_LoadWAV_RW makes SDL close the stream, also
// on failure.
bool ProbeWav(AudioClip& clip, const std::vector<uint8_t>& bytes, std::string& error) {
    SDL_AudioSpec wavFormat;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buf, &len)) {
        error = clip.name + ": not a readable WAV file (" + SDL_GetError() + ")";
        return false;
    }
    // One frame holds a sample for each channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes, so
    // 176400 bytes of sound are 44100 frames.
    int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
    SDL_FreeWAV(buf);
    // Keeps the division below, and the length worked out later from the frequency, from dividing
    // by zero.
    if (bytesPerFrame <= 0 || wavFormat.freq <= 0) {
        error = clip.name + ": WAV file without sound";
        return false;
    }
    clip.frequency = wavFormat.freq;
    clip.channels = wavFormat.channels;
    clip.samples = static_cast<int64_t>(len / static_cast<Uint32>(bytesPerFrame));
    return true;
}

bool ProbeOgg(AudioClip& clip, const std::vector<uint8_t>& bytes, std::string& error) {
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
    if (!v) {
        error = clip.name + ": not a readable OGG Vorbis file";
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    clip.frequency = static_cast<int>(info.sample_rate);
    clip.channels = info.channels;
    // Counted per channel, like the WAV frames, so samples / frequency is the length in seconds
    // for both formats.
    clip.samples = static_cast<int64_t>(stb_vorbis_stream_length_in_samples(v));
    stb_vorbis_close(v);
    if (clip.frequency <= 0) {
        error = clip.name + ": OGG file without sound";
        return false;
    }
    return true;
}

// Lowest byte first, whatever the machine's own order: 0x1234 in 2 bytes is written as 34 12.
void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

// 12 bytes of RIFF and WAVE, 24 of format and 8 of data tag and size. It must equal what
// PutWavHeader writes, because ReadCached measures files with it.
constexpr size_t kWavHeader = 44;

// The header of a 16-bit mono RIFF/WAVE image with `samples` samples.
void PutWavHeader(std::vector<uint8_t>& out, size_t samples, int frequency) {
    uint32_t data = static_cast<uint32_t>(samples * 2);
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out the first 8 bytes, the tag and this number itself: 44 - 8 = 36.
    PutLE(out, 36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    // The format block: 16 bytes long, type 1 (plain PCM), one channel, then rate, bytes per
    // second, bytes per frame and bits per sample.
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, 1, 2);
    PutLE(out, static_cast<uint32_t>(frequency), 4);
    PutLE(out, static_cast<uint32_t>(frequency * 2), 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    tag("data");
    PutLE(out, data, 4);
}

// A 16-bit mono RIFF/WAVE image of the samples, the form the mixer reads.
std::vector<uint8_t> WavBytes(const std::vector<float>& pcm, int frequency) {
    std::vector<uint8_t> out;
    out.reserve(kWavHeader + pcm.size() * 2);
    PutWavHeader(out, pcm.size(), frequency);
    for (float s : pcm) {
        // Clamped first, since a louder sample would overflow 16 bits and wrap to the opposite
        // sign. Full scale is 32767 both ways, so -1 becomes -32767.
        float c = std::fmax(-1.0f, std::fmin(1.0f, s));
        auto v = static_cast<int16_t>(std::lrint(c * 32767.0f));
        PutLE(out, static_cast<uint16_t>(v), 2);
    }
    return out;
}

// Bumped whenever the synthesiser's output changes, so older cache files are not used.
constexpr uint64_t kSynthRevision = 1;

// 64-bit FNV-1a. The revision is mixed into the starting value, so raising it gives every recipe a
// new file name.
uint64_t HashText(const std::string& text) {
    uint64_t h = 14695981039346656037ull ^ kSynthRevision;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The cached render, when the file holds exactly what this recipe renders to: the header it
// would write and the number of samples it would make. Anything else is rendered again.
bool ReadCached(const std::filesystem::path& file, size_t samples, int frequency, std::vector<uint8_t>& out) {
    std::vector<uint8_t> bytes;
    // The exact size check also guarantees that the header comparison below has 44 bytes to read.
    if (file.empty() || !platform::FileExists(file) || !platform::ReadFile(file, bytes) ||
        bytes.size() != kWavHeader + samples * 2)
        return false;
    std::vector<uint8_t> header;
    PutWavHeader(header, samples, frequency);
    if (!std::equal(header.begin(), header.end(), bytes.begin())) return false;
    out = std::move(bytes);
    return true;
}

// Written beside its final name and renamed, so a run killed halfway leaves no half file.
void WriteCached(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    // A failed write only costs a new render next time; the caller still has the bytes in memory.
    if (!platform::WriteFileAtomically(file, bytes.data(), bytes.size()))
        log::Debug("audio: could not keep a render in {}", file.parent_path().string());
}

bool IsOgg(const std::vector<uint8_t>& b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

}  // namespace

AudioClip::~AudioClip() {
    // Pending device data needs releasing as much as finished data. The callback gets the clip
    // while its members still exist.
    if ((deviceData || devicePending) && releaseDeviceData) releaseDeviceData(*this);
}

// Renders a recipe on the first call and keeps the result. Clips made from WAV or OGG bytes have
// neither samples nor recipe here and return an empty list.
const std::vector<float>& AudioClip::Samples() {
    if (pcm_.empty() && recipe_) pcm_ = RenderSynth(*recipe_);
    return pcm_;
}

// An empty path means nothing is kept on disk, as for clips without a recipe. A hash of 255 gives
// 00000000000000ff.wav.
std::filesystem::path AudioClip::CacheFile() const {
    if (!recipe_ || renderCache.empty()) return {};
    return renderCache / fmt::format("{:016x}.wav", recipeHash_);
}

const std::vector<uint8_t>& AudioClip::EncodedBytes() {
    if (!encoded_.empty() || (kind != Kind::Synth && kind != Kind::Samples)) return encoded_;
    std::filesystem::path file = CacheFile();
    // Samples already rendered are encoded directly, without a look at the disk. The count
    // computed in FromRecipe must match what RenderSynth makes, or the kept file is refused every
    // time.
    if (pcm_.empty() && ReadCached(file, static_cast<size_t>(samples), frequency, encoded_)) return encoded_;
    encoded_ = WavBytes(Samples(), frequency);
    if (!file.empty()) WriteCached(file, encoded_);
    return encoded_;
}

void AudioClip::ReleaseRendered() {
    // Only a recipe can make its data again; other clips would lose their sound for good.
    if (!recipe_) return;
    // Swapping with an empty vector gives the memory back, which clear() would not. References
    // returned earlier by Samples or EncodedBytes no longer hold the data.
    std::vector<float>().swap(pcm_);
    std::vector<uint8_t>().swap(encoded_);
}

AudioClipRef AudioClip::FromSamples(std::string name, std::vector<float> mono, int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->kind = Kind::Samples;
    c->frequency = frequency > 0 ? frequency : 44100;
    c->channels = 1;
    // Read before the samples are moved away below.
    c->samples = static_cast<int64_t>(mono.size());
    c->length = static_cast<float>(c->samples) / static_cast<float>(c->frequency);
    c->pcm_ = std::move(mono);
    return c;
}

AudioClipRef AudioClip::FromRecipe(std::string name, const Json& recipe, std::string& error) {
    LoadContext ctx;
    ctx.file = name;
    try {
        auto r = std::make_unique<SynthRecipe>(ParseSynthRecipe(recipe, ctx, "$"));
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->kind = Kind::Synth;
        c->frequency = r->sampleRate;
        c->channels = 1;
        // A part sample counts as a whole one: 0.01 s at 22050 Hz is 220.5, so 221. The length is
        // then taken from that count rather than from the recipe.
        c->samples = static_cast<int64_t>(std::ceil(r->length * static_cast<float>(r->sampleRate)));
        c->length = static_cast<float>(c->samples) / static_cast<float>(c->frequency);
        c->recipe_ = std::move(r);
        // Hashes the parsed recipe written out again, so spacing in the source file does not lead
        // to a new render.
        c->recipeHash_ = HashText(recipe.dump());
        return c;
    } catch (const ContentError& e) {
        error = e.message;
        return nullptr;
    }
}

AudioClipRef AudioClip::FromMemory(std::string name, std::vector<uint8_t> bytes, std::string& error) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    bool ok;
    // The content decides, not the extension: Ogg data in a file named .wav still loads as Ogg.
    if (IsOgg(bytes)) {
        c->kind = Kind::Ogg;
        ok = ProbeOgg(*c, bytes, error);
    } else {
        c->kind = Kind::Wav;
        ok = ProbeWav(*c, bytes, error);
    }
    if (!ok) return nullptr;
    c->length = static_cast<float>(c->samples) / static_cast<float>(c->frequency);
    c->encoded_ = std::move(bytes);
    return c;
}

// `missing` is set only when no file is found or it cannot be read. A bad name or broken content
// leaves it false, which lets the caller treat those as errors. Failures are not cached, so the
// next call tries again.
AudioClipRef AudioClip::Load(std::string_view resource, std::string& error, bool* missing) {
    if (missing) *missing = false;
    std::string why = Resources::ValidateName(resource);
    if (!why.empty()) {
        error = "sound \"" + std::string(resource) + "\": " + why;
        return nullptr;
    }
    Cache& cache = TheCache();
    std::string nameKey = Resources::Root().string();
    // The line break keeps root and name apart, so different pairs do not run together into the
    // same key.
    nameKey += '\n';
    nameKey += resource;
    if (auto known = cache.fileByName.find(nameKey); known != cache.fileByName.end())
        if (auto it = cache.byFile.find(known->second); it != cache.byFile.end()) return it->second;
    const char* ext = nullptr;
    // The first match wins: with both Click.wav and Click.json present, the WAV is used.
    for (const char* e : {".wav", ".ogg", ".json"})
        if (Resources::Exists(resource, e)) {
            ext = e;
            break;
        }
    if (!ext) {
        error = "sound \"" + std::string(resource) + "\" not found (no .wav, .ogg or .json)";
        if (missing) *missing = true;
        return nullptr;
    }
    std::string key = Resources::FileFor(resource, ext).string();
    if (auto it = cache.byFile.find(key); it != cache.byFile.end()) {
        cache.fileByName[nameKey] = key;
        return it->second;
    }
    std::string text;
    if (!Resources::ReadText(resource, ext, text)) {
        error = "sound \"" + std::string(resource) + "\" could not be read";
        if (missing) *missing = true;
        return nullptr;
    }
    std::string file = std::string(resource) + ext;
    AudioClipRef clip;
    if (std::strcmp(ext, ".json") == 0) {
        Json j;
        std::string why;
        if (!ReadJson(text, j, why)) {
            error = file + ": " + why;
            return nullptr;
        }
        clip = FromRecipe(file, j, error);
    } else {
        clip = FromMemory(file, std::vector<uint8_t>(text.begin(), text.end()), error);
    }
    if (!clip) return nullptr;
    // Errors up to here name the file with its extension; the finished clip carries the plain
    // resource name.
    clip->name = std::string(resource);
    cache.byFile[key] = clip;
    cache.fileByName[nameKey] = key;
    return clip;
}

AudioClipRef AudioClip::Silence() {
    AudioClipRef& c = TheCache().silence;
    // A tenth of a second: long enough for whatever waits on a sound to see it start and end.
    if (!c) c = FromSamples("(silence)", std::vector<float>(4410, 0.0f));
    return c;
}

const std::vector<std::string>& AudioClip::MissingSounds() { return TheCache().missing; }

// Null means no sound and stays null, unlike a missing file, which gets the silent clip so that
// the field still holds something to play.
void FieldCodec<AudioClipRef>::Read(const Json& j, AudioClipRef& out, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail(path, "expected a sound path such as \"sounds/Click\", found " + JsonKindName(j));
    std::string error;
    bool missing = false;
    out = AudioClip::Load(j.get<std::string>(), error, &missing);
    if (out) return;
    if (!missing) ctx.Fail(path, error);
    out = AudioClip::Silence();
    // Once each: a scene loaded again for every level names the same sound every time. Content
    // with more than a hundred missing is broken beyond listing.
    constexpr size_t kListed = 100;
    std::string line = ctx.file + ": " + path + ": " + error;
    std::vector<std::string>& seen = TheCache().missing;
    if (seen.size() > kListed || std::find(seen.begin(), seen.end(), line) != seen.end()) return;
    if (seen.size() == kListed) line = "more sounds are missing than are listed";
    log::Warn("{}; silence plays in its place", line);
    seen.push_back(std::move(line));
}

}  // namespace eng
