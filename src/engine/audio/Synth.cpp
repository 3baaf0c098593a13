/*
 * Turns a JSON sound recipe into mono samples in two stages. ParseSynthRecipe checks the fields
 * and flattens everything into one list of voices: entries under "voices" are read directly, while
 * each note of a sequence becomes a voice with a start time worked out from the tempo. RenderSynth
 * then adds the voices into one buffer and runs echo, level scaling, a soft ceiling and an end
 * fade over the sum, in that order. Noise grows from a seed stored in each voice, so rendering the
 * same recipe again gives the same sound.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Reports keys outside `allowed`, so a misspelt field is flagged instead of quietly leaving its
// default in place. A field added to a reader must also go into the list that reader passes here.
void CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed, LoadContext& ctx,
               const std::string& path) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (std::string_view a : allowed) ok |= (it.key() == a);
        if (!ok) ctx.Fail(path + "." + it.key(), "unknown field");
    }
}

// An absent key returns the fallback unchecked; a value that is present must lie in lo..hi, both
// ends included.
float Number(const Json& j, const char* key, float fallback, LoadContext& ctx, const std::string& path, float lo,
             float hi) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    float v = ReadFloat(*it, ctx, path + "." + key);
    // Written as a negated "in range" test so that NaN, which fails both comparisons, is rejected
    // too.
    if (!(v >= lo && v <= hi)) ctx.Fail(path + "." + key, format("expected a number from {} to {}", lo, hi));
    return v;
}

// A name (or "note") to Hz.
float Pitch(const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_string()) {
        float f = NoteFrequency(j.get<std::string>());
        if (f <= 0) ctx.Fail(path, "not a note name: \"" + j.get<std::string>() + "\" (like A4, C#5, Bb3)");
        return f;
    }
    float f = ReadFloat(j, ctx, path);
    if (!(f > 0 && f < 22000)) ctx.Fail(path, "expected a frequency in Hz from 0 to 22000");
    return f;
}

const std::initializer_list<std::string_view> kVoiceKeys = {
    "wave",    "freq", "note",    "to",      "slide",     "start",    "duration", "attack",    "decay",  "sustain",
    "release", "gain", "vibrato", "lowpass", "lowpassTo", "highpass", "duty",     "harmonics", "detune", "comment"};

// Starts from a copy of `base` and overwrites what the JSON names, so absent fields keep the
// base's values. needsPitch is false for a sequence's instrument: the notes bring the pitches, and
// its own freq, 440 unless given, serves "x" tokens and the scaling of slides.
SynthVoice ReadVoice(const Json& j, LoadContext& ctx, const std::string& path, const SynthVoice& base,
                     bool needsPitch) {
    if (!j.is_object()) ctx.Fail(path, "expected a voice {\"wave\", \"freq\", \"duration\"}");
    CheckKeys(j, kVoiceKeys, ctx, path);
    SynthVoice v = base;
    if (auto it = j.find("wave"); it != j.end()) {
        static const char* names[] = {"sine", "triangle", "square", "saw", "noise"};
        std::string w = it->is_string() ? it->get<std::string>() : "";
        int found = -1;
        for (int i = 0; i < 5; ++i)
            if (w == names[i]) found = i;
        if (found < 0) ctx.Fail(path + ".wave", "expected sine, triangle, square, saw or noise");
        v.wave = static_cast<SynthWave>(found);
    }
    // "freq" wins when both are present. Noise needs no pitch because its oscillator ignores the
    // phase, so the wave has to be read before this test.
    if (auto it = j.find("freq"); it != j.end())
        v.freq = Pitch(*it, ctx, path + ".freq");
    else if (auto n = j.find("note"); n != j.end())
        v.freq = Pitch(*n, ctx, path + ".note");
    else if (needsPitch && v.wave != SynthWave::Noise)
        ctx.Fail(path, "a voice needs a \"freq\" or a \"note\"");
    if (auto it = j.find("to"); it != j.end()) v.freqTo = Pitch(*it, ctx, path + ".to");
    if (auto it = j.find("slide"); it != j.end()) {
        std::string s = it->is_string() ? it->get<std::string>() : "";
        if (s != "exp" && s != "linear") ctx.Fail(path + ".slide", "expected \"exp\" or \"linear\"");
        v.expSlide = s == "exp";
    }
    v.start = Number(j, "start", v.start, ctx, path, 0, 600);
    v.duration = Number(j, "duration", v.duration, ctx, path, 0, 600);
    v.attack = Number(j, "attack", v.attack, ctx, path, 0, 60);
    v.decay = Number(j, "decay", v.decay, ctx, path, 0, 60);
    v.sustain = Number(j, "sustain", v.sustain, ctx, path, 0, 1);
    v.release = Number(j, "release", v.release, ctx, path, 0, 60);
    v.gain = Number(j, "gain", v.gain, ctx, path, 0, 4);
    v.lowpass = Number(j, "lowpass", v.lowpass, ctx, path, 0, 22000);
    v.lowpassTo = Number(j, "lowpassTo", v.lowpassTo, ctx, path, 0, 22000);
    v.highpass = Number(j, "highpass", v.highpass, ctx, path, 0, 22000);
    v.duty = Number(j, "duty", v.duty, ctx, path, 0.05f, 0.95f);
    v.detune = Number(j, "detune", v.detune, ctx, path, -1200, 1200);
    if (auto it = j.find("vibrato"); it != j.end()) {
        if (!it->is_array() || it->size() != 2) ctx.Fail(path + ".vibrato", "expected [rate Hz, depth semitones]");
        v.vibratoRate = ReadFloat((*it)[0], ctx, path + ".vibrato[0]");
        v.vibratoDepth = ReadFloat((*it)[1], ctx, path + ".vibrato[1]");
    }
    if (auto it = j.find("harmonics"); it != j.end()) {
        if (!it->is_array() || it->empty() || it->size() > 16)
            ctx.Fail(path + ".harmonics", "expected a list of 1 to 16 levels");
        v.harmonics.clear();
        for (size_t i = 0; i < it->size(); ++i)
            v.harmonics.push_back(ReadFloat((*it)[i], ctx, path + ".harmonics[" + std::to_string(i) + "]"));
    }
    return v;
}

// Expands one sequence into voices; returns where its pattern ends (seconds).
float ReadSequence(const Json& j, LoadContext& ctx, const std::string& path, std::vector<SynthVoice>& out) {
    if (!j.is_object()) ctx.Fail(path, "expected a sequence {\"instrument\", \"notes\"}");
    CheckKeys(j, {"instrument", "notes", "tempo", "step", "start", "repeat", "transpose", "gain", "legato", "comment"},
              ctx, path);
    if (!j.contains("instrument")) ctx.Fail(path + ".instrument", "missing");
    SynthVoice inst = ReadVoice(j["instrument"], ctx, path + ".instrument", SynthVoice{}, false);
    if (!j.contains("notes") || !j["notes"].is_string()) ctx.Fail(path + ".notes", "expected a string of notes");
    float tempo = Number(j, "tempo", 120, ctx, path, 20, 400);
    // Beats to seconds: the default half beat at tempo 120 is 0.5 * 60 / 120 = 0.25 s per step.
    float step = Number(j, "step", 0.5f, ctx, path, 0.01f, 16) * 60.0f / tempo;
    float start = Number(j, "start", 0, ctx, path, 0, 600);
    // A fraction is cut off: 2.7 plays the pattern twice.
    int repeat = static_cast<int>(Number(j, "repeat", 1, ctx, path, 1, 64));
    float transpose = Number(j, "transpose", 0, ctx, path, -48, 48);
    float gain = Number(j, "gain", 1, ctx, path, 0, 4);
    float legato = Number(j, "legato", 0.9f, ctx, path, 0.05f, 4);
    // Twelve semitones make an octave: a transpose of 12 gives 2, and -12 gives 0.5.
    float ratio = std::pow(2.0f, transpose / 12.0f);

    std::string notes = j["notes"].get<std::string>();
    struct Token {
        std::vector<float> freqs;
        int steps;
    };
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < notes.size()) {
        while (i < notes.size() && (notes[i] == ' ' || notes[i] == '|' || notes[i] == '\n')) ++i;
        if (i >= notes.size()) break;
        size_t e = i;
        while (e < notes.size() && notes[e] != ' ' && notes[e] != '|' && notes[e] != '\n') ++e;
        std::string tok = notes.substr(i, e - i);
        i = e;
        Token t{{}, 1};
        if (size_t colon = tok.find(':'); colon != std::string::npos) {
            std::string n = tok.substr(colon + 1);
            // atoi gives 0 when there are no digits, so "G4:" and "G4:x" fail the range test
            // below.
            t.steps = std::atoi(n.c_str());
            if (t.steps < 1 || t.steps > 64) ctx.Fail(path + ".notes", "bad length in \"" + tok + "\"");
            tok = tok.substr(0, colon);
        }
        // A rest keeps freqs empty: it adds no voice but still moves time on. The length is
        // already cut off, so ".:2" rests for two steps.
        if (tok != ".") {
            size_t s = 0;
            // The `<=` lets the loop see the empty part after a trailing "+", so "C4+" is reported
            // instead of passing as a plain C4.
            while (s <= tok.size()) {
                size_t plus = tok.find('+', s);
                std::string part = tok.substr(s, plus == std::string::npos ? std::string::npos : plus - s);
                float f = part == "x" ? inst.freq : NoteFrequency(part);
                if (f <= 0) ctx.Fail(path + ".notes", "not a note: \"" + part + "\"");
                t.freqs.push_back(f);
                if (plus == std::string::npos) break;
                s = plus + 1;
            }
        }
        tokens.push_back(std::move(t));
    }
    float at = start;
    // Seeds start from the number of voices collected so far and go up by one per note, so noise
    // notes within a sequence do not repeat one identical burst.
    uint32_t seed = static_cast<uint32_t>(out.size()) * 2654435761u + 17u;
    for (int r = 0; r < repeat; ++r)
        for (const Token& t : tokens) {
            for (float f : t.freqs) {
                SynthVoice v = inst;
                v.freq = f * ratio;
                // Keeps the interval of the slide, not its target: an instrument going from 440 to
                // 880 makes a 220 Hz note slide to 440.
                if (inst.freqTo > 0) v.freqTo = inst.freqTo * (v.freq / inst.freq);
                v.start = at;
                // Legato changes how long a note is held, not when the next one begins. With 0.25
                // s steps the default 0.9 holds for 0.225 s; above 1, notes overlap.
                v.duration = step * static_cast<float>(t.steps) * legato;
                v.gain = inst.gain * gain;
                v.seed = ++seed;
                out.push_back(std::move(v));
            }
            at += step * static_cast<float>(t.steps);
        }
    // Time moves by whole steps, so a trailing rest counts and a release tail does not. "C4 E4
    // G4:2" with the defaults ends 4 * 0.25 = 1 s after its start.
    return at;
}

// Band-limited step, for saw and square edges that would otherwise alias into a buzz.
float PolyBlep(float t, float dt) {
    // `t` is the phase since the edge at 0 and `dt` the phase per sample, so just the samples
    // within one step of the edge are changed. At t = 0 the result is -1, which puts a saw at 2 *
    // 0 - 1 + 1 = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Level of the voice t seconds after its start. The release falls from whatever held() gives at
// `duration`, not from the sustain level, so a note cut off during its attack does not jump:
// attack 0.1 with duration 0.05 releases from 0.5.
float Envelope(const SynthVoice& v, float t) {
    // The floors of 2 ms here and 4 ms for the release avoid a division by zero and an audible
    // step when a recipe asks for 0.
    float a = std::max(v.attack, 0.002f);
    auto held = [&](float x) {
        if (x < a) return x / a;
        if (x < a + v.decay && v.decay > 0) return 1.0f - (1.0f - v.sustain) * (x - a) / v.decay;
        return v.sustain;
    };
    if (t < v.duration) return held(t);
    float r = std::max(v.release, 0.004f);
    float u = (t - v.duration) / r;
    if (u >= 1.0f) return 0.0f;
    float k = 1.0f - u;
    return held(v.duration) * k * k;  // a quick fall that still lands softly
}

// sin(2 pi p) for p in [0, 1): a table lookup is several times cheaper than std::sin, and
// long music loops render hundreds of thousands of samples per voice.
float SinTurns(float p) {
    constexpr int kSize = 4096;
    static const auto table = [] {
        // One entry past the last cell, so that reading i + 1 below needs no wrap of its own.
        std::vector<float> t(kSize + 1);
        for (int i = 0; i <= kSize; ++i) t[static_cast<size_t>(i)] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
        return t;
    }();
    float x = p * kSize;
    int i = static_cast<int>(x);
    float f = x - static_cast<float>(i);
    // Rounding can bring p up to exactly 1. Then i is 4096 with a fraction of 0, and the mask
    // turns it into entry 0.
    i &= kSize - 1;
    return table[static_cast<size_t>(i)] + (table[static_cast<size_t>(i) + 1] - table[static_cast<size_t>(i)]) * f;
}

// floor, unlike a cast, also wraps negative phases upwards: -0.25 becomes 0.75.
float Wrap01(float p) { return p - std::floor(p); }

// Adds one voice to what `buf` already holds. Phases, filter memory and noise state are local, so
// voices do not disturb each other. Samples past the end of the buffer are dropped, or wrapped to
// the start in a loop.
void RenderVoice(const SynthVoice& v, std::vector<float>& buf, int sr, bool loop) {
    const size_t total = buf.size();
    if (total == 0) return;
    // The same floor as in Envelope, so the samples last until the envelope has come down.
    float release = std::max(v.release, 0.004f);
    size_t n = static_cast<size_t>((v.duration + release) * static_cast<float>(sr));
    size_t first = static_cast<size_t>(v.start * static_cast<float>(sr));
    float phase = 0, phase2 = 0;
    float lp = 0, hpLow = 0;
    uint32_t rng = v.seed * 747796405u + 2891336453u;
    float detuneRatio = std::pow(2.0f, v.detune / 1200.0f);
    const float invSr = 1.0f / static_cast<float>(sr);
    // Coefficient of a one-pole filter: 1000 Hz at a rate of 44100 gives about 0.13. Higher
    // cutoffs move it towards 1, where the filter follows its input almost at once.
    const float hpA = v.highpass > 0 ? 1.0f - std::exp(-kTwoPi * v.highpass * invSr) : 0.0f;
    float lpA = v.lowpass > 0 ? 1.0f - std::exp(-kTwoPi * v.lowpass * invSr) : 0.0f;
    const bool slide = v.freqTo > 0 && v.duration > 0;
    const bool lpSlide = v.lowpass > 0 && v.lowpassTo > 0 && v.duration > 0;
    for (size_t i = 0; i < n; ++i) {
        size_t at = first + i;
        if (at >= total) {
            if (!loop) break;
            // A remainder, not one subtraction, because a late start or long tail can lie several
            // loop lengths past the end.
            at %= total;
        }
        float t = static_cast<float>(i) * invSr;
        float f = v.freq;
        if (slide) {
            // Held at 1 after `duration`, so the pitch rests on freqTo during the release.
            float u = std::min(t / v.duration, 1.0f);
            // The exponential slide covers equal intervals in equal times: halfway from 440 to 880
            // it is at 622 Hz, where the linear one is at 660.
            f = v.expSlide ? v.freq * std::exp2(std::log2(v.freqTo / v.freq) * u) : v.freq + (v.freqTo - v.freq) * u;
        }
        if (v.vibratoDepth != 0) f *= std::exp2(v.vibratoDepth * SinTurns(Wrap01(v.vibratoRate * t)) / 12.0f);
        // Capped just under half a cycle per sample, the limit of what the sample rate can carry.
        // This also lets a single subtraction below bring the phase back under 1.
        float dt = std::min(f * invSr, 0.49f);
        auto osc = [&](float p, float d) {
            switch (v.wave) {
                case SynthWave::Sine: {
                    if (v.harmonics.empty()) return SinTurns(p);
                    float s = 0;
                    for (size_t h = 0; h < v.harmonics.size(); ++h) {
                        float k = static_cast<float>(h + 1);
                        // Partials at or above half the sample rate would alias, so they are left
                        // out. At 8000 Hz and a rate of 44100, d is 0.181: the second partial
                        // (0.363) plays and the third (0.544) does not.
                        if (v.harmonics[h] != 0 && k * d < 0.5f) s += v.harmonics[h] * SinTurns(Wrap01(p * k));
                    }
                    return s;
                }
                case SynthWave::Triangle:
                    return 4.0f * std::fabs(p - 0.5f) - 1.0f;
                case SynthWave::Square: {
                    float s = p < v.duty ? 1.0f : -1.0f;
                    s += PolyBlep(p, d);
                    // Shifts the phase so the falling edge at `duty` lands on 0, where PolyBlep
                    // expects an edge. The correction is subtracted because this jump goes down.
                    float q = p - v.duty;
                    if (q < 0) q += 1.0f;
                    s -= PolyBlep(q, d);
                    return s;
                }
                case SynthWave::Saw:
                    return 2.0f * p - 1.0f - PolyBlep(p, d);
                case SynthWave::Noise: {
                    rng ^= rng << 13;
                    rng ^= rng >> 17;
                    rng ^= rng << 5;
                    return static_cast<float>(rng) / 2147483648.0f - 1.0f;
                }
            }
            return 0.0f;
        };
        float s = osc(phase, dt);
        // Averaging keeps the pair at the level of one oscillator. Noise is left out, since a
        // second call would just draw another random number.
        if (v.detune != 0 && v.wave != SynthWave::Noise) s = 0.5f * (s + osc(phase2, dt * detuneRatio));
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
        // Parsed detune stops at 1200 cents, a ratio of 2, so this step is at most 0.98 and one
        // subtraction is enough here too.
        phase2 += dt * detuneRatio;
        if (phase2 >= 1.0f) phase2 -= 1.0f;
        if (v.lowpass > 0) {
            // The moving cutoff is refreshed every 16 samples to spare the costly exp and log2;
            // lpA keeps its value in between.
            if (lpSlide && (i & 15) == 0) {
                float fc = v.lowpass * std::exp2(std::log2(v.lowpassTo / v.lowpass) * std::min(t / v.duration, 1.0f));
                lpA = 1.0f - std::exp(-kTwoPi * fc * invSr);
            }
            lp += lpA * (s - lp);
            s = lp;
        }
        if (v.highpass > 0) {
            // The high-pass is the signal minus its own low-passed copy.
            hpLow += hpA * (s - hpLow);
            s -= hpLow;
        }
        buf[at] += s * Envelope(v, t) * v.gain;
    }
}

}  // namespace

// Goes through the MIDI note number, in which A4 is 69. The lengths allowed run from "A4" to
// "C#-1", and letters must be upper case.
float NoteFrequency(std::string_view name) {
    if (name.size() < 2 || name.size() > 4) return 0;
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semi = kSemis[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    if (i >= name.size()) return 0;
    int octave = 0;
    bool neg = false;
    if (name[i] == '-') {
        neg = true;
        ++i;
    }
    // Exactly one digit must be left. The length is compared first, so "C-" returns before name[i]
    // would read past the end.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return 0;
    octave = (name[i] - '0') * (neg ? -1 : 1);
    // "A4" gives 5 * 12 + 9 = 69, hence 440 Hz. Accidentals may cross the octave: "Cb4" gives 60 -
    // 1 = 59, the same as "B3".
    int midi = (octave + 1) * 12 + semi;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

SynthRecipe ParseSynthRecipe(const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) ctx.Fail(path, "expected a sound recipe {\"voices\" or \"sequences\"}");
    CheckKeys(j, {"comment", "voices", "sequences", "gain", "normalize", "echo", "length", "loop"}, ctx, path);
    SynthRecipe r;
    if (auto it = j.find("loop"); it != j.end()) FieldCodec<bool>::Read(*it, r.loop, ctx, path + ".loop");
    r.gain = Number(j, "gain", 1, ctx, path, 0, 8);
    r.normalize = Number(j, "normalize", 0.8f, ctx, path, 0, 1);
    float patternEnd = 0;
    // Voices must be read before sequences: ReadSequence seeds its notes from the size of
    // r.voices, so swapping the two would change how noise sounds.
    if (auto it = j.find("voices"); it != j.end()) {
        if (!it->is_array()) ctx.Fail(path + ".voices", "expected a list of voices");
        for (size_t i = 0; i < it->size(); ++i) {
            SynthVoice v = ReadVoice((*it)[i], ctx, path + ".voices[" + std::to_string(i) + "]", SynthVoice{}, true);
            v.seed = static_cast<uint32_t>(i) + 1;
            r.voices.push_back(std::move(v));
        }
    }
    if (auto it = j.find("sequences"); it != j.end()) {
        if (!it->is_array()) ctx.Fail(path + ".sequences", "expected a list of sequences");
        for (size_t i = 0; i < it->size(); ++i)
            patternEnd = std::max(
                patternEnd, ReadSequence((*it)[i], ctx, path + ".sequences[" + std::to_string(i) + "]", r.voices));
    }
    if (r.voices.empty()) ctx.Fail(path, "a sound needs at least one voice or sequence");
    // An "echo" block switches the effect on even when empty, as its mix defaults to 0.3; without
    // the block echoMix stays 0.
    if (auto e = j.find("echo"); e != j.end()) {
        if (!e->is_object()) ctx.Fail(path + ".echo", "expected {\"delay\", \"feedback\", \"mix\"}");
        CheckKeys(*e, {"delay", "feedback", "mix"}, ctx, path + ".echo");
        r.echoDelay = Number(*e, "delay", 0.1f, ctx, path + ".echo", 0.005f, 2);
        r.echoFeedback = Number(*e, "feedback", 0.3f, ctx, path + ".echo", 0, 0.9f);
        r.echoMix = Number(*e, "mix", 0.3f, ctx, path + ".echo", 0, 1);
    }
    float end = 0;
    for (auto& v : r.voices) end = std::max(end, v.end());
    if (r.echoMix > 0) {
        // Until the echoes fall below a thousandth.
        float repeats = r.echoFeedback > 0.01f ? std::ceil(std::log(0.001f) / std::log(r.echoFeedback)) : 1.0f;
        // A feedback of 0.3 takes 6 repeats to fade, which at a delay of 0.1 s adds 0.6 s. A
        // feedback of 0.9 would take 66, hence the cap of 12.
        end += r.echoDelay * std::min(repeats, 12.0f);
    }
    // A loop with sequences lasts as long as its longest pattern, leaving the tails to wrap round.
    // Otherwise the clip runs until the tails have ended.
    r.length = r.loop && patternEnd > 0 ? patternEnd : end;
    if (auto it = j.find("length"); it != j.end()) r.length = Number(j, "length", 0, ctx, path, 0.01f, 600);
    if (r.length <= 0) ctx.Fail(path + ".length", "the sound has no length");
    return r;
}

std::vector<float> RenderSynth(const SynthRecipe& r) {
    size_t total = static_cast<size_t>(std::ceil(r.length * static_cast<float>(r.sampleRate)));
    std::vector<float> buf(total, 0.0f);
    for (const SynthVoice& v : r.voices) RenderVoice(v, buf, r.sampleRate, r.loop);
    if (r.echoMix > 0) {
        size_t d = std::max<size_t>(1, static_cast<size_t>(r.echoDelay * static_cast<float>(r.sampleRate)));
        std::vector<float> wet(total, 0.0f);
        // Must run upwards, because wet[back] has to hold the earlier echoes already. A single
        // sample of 1 with feedback 0.3 returns as 1, 0.3 and 0.09 at d, 2d and 3d.
        for (size_t i = 0; i < total; ++i) {
            size_t back = i >= d ? i - d : (r.loop ? i + total - d : SIZE_MAX);
            if (back == SIZE_MAX || back >= total) continue;
            wet[i] = buf[back] + r.echoFeedback * wet[back];
        }
        if (r.loop) {
            // One more pass lets the echoes of the loop's end ring into its start.
            for (size_t i = 0; i < std::min(total, d * 12); ++i) {
                size_t back = i >= d ? i - d : i + total - d;
                wet[i] = buf[back] + r.echoFeedback * wet[back];
            }
        }
        // Mixed in last, since the passes above read `buf` as the dry signal.
        for (size_t i = 0; i < total; ++i) buf[i] += r.echoMix * wet[i];
    }
    float peak = 0;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    float scale = r.gain;
    // A peak of 1.6 with normalize 0.8 gives a scale of 0.5, times the gain. A near-silent buffer
    // gets the plain gain, which avoids dividing by almost nothing.
    if (r.normalize > 0 && peak > 1e-6f) scale = r.normalize / peak * r.gain;
    for (float& s : buf) {
        // A gain above 1 can still push samples over the ceiling below: a scaled 1.0 comes out as
        // 0.9 + 0.1 * tanh(1), about 0.976.
        s *= scale;
        // Soft ceiling: anything pushed past full scale rounds off instead of clipping.
        if (s > 0.9f)
            s = 0.9f + 0.1f * std::tanh((s - 0.9f) * 10.0f);
        else if (s < -0.9f)
            s = -0.9f - 0.1f * std::tanh((-s - 0.9f) * 10.0f);
    }
    // A loop is left unfaded, as a fade would put a dip at the seam.
    if (!r.loop) {
        size_t fade = std::min<size_t>(total, static_cast<size_t>(r.sampleRate / 200));  // 5 ms
        for (size_t i = 0; i < fade; ++i) buf[total - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    return buf;
}

}  // namespace eng
