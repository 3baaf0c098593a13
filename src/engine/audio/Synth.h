#pragma once
// The game's sounds are made here from short recipes (assets/sounds/<Name>.json) rather than
// stored as recordings:
//
//   {"voices": [{"wave": "sine", "freq": 880, "to": 1320, "duration": 0.08, "release": 0.12, "gain": 0.6}],
//    "echo": {"delay": 0.09, "feedback": 0.3, "mix": 0.25}}
//
// A voice is one oscillator with an attack-decay-sustain-release envelope: "wave" (sine,
// triangle, square, saw, noise), "freq" in Hz or "note" ("A4", "C#5"), "to" (Hz it slides to over
// its duration, "slide": "exp" or "linear"), "start" and "duration" in seconds, "attack",
// "decay", "sustain" (level), "release", "gain", "vibrato" [rate Hz, depth semitones],
// "lowpass"/"lowpassTo" and "highpass" in Hz, "duty" (square), "harmonics" (sine partials),
// "detune" (cents of a second oscillator, for width).
//
// "sequences" write tunes: {"instrument": {voice}, "notes": "C4 E4 G4:2 . C5+E5", "tempo": 120,
// "step": 0.5 (beats per token), "start", "repeat", "transpose", "gain", "legato"}. A token is a
// note (or "x": the instrument's own pitch), "." a rest, ":n" lasts n steps, "+" joins a chord.
//
// The whole clip: "gain", "normalize" (peak level, 0.8 by default; 0 keeps the raw level),
// "echo", "length" in seconds and "loop": a looping clip wraps its tails round to its start so the
// loop point is seamless. Every voice fades in and out (no clicks), and so does the clip's end.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Registry.h"

namespace eng {

enum class SynthWave : unsigned char { Sine, Triangle, Square, Saw, Noise };

struct SynthVoice {
    SynthWave wave = SynthWave::Sine;
    float freq = 440, freqTo = 0;  // freqTo 0: no slide
    bool expSlide = true;
    float start = 0, duration = 0.2f;
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.08f;
    float gain = 0.5f;
    float vibratoRate = 0, vibratoDepth = 0;
    float lowpass = 0, lowpassTo = 0, highpass = 0;
    float duty = 0.5f;
    float detune = 0;
    std::vector<float> harmonics;  // empty: a pure sine
    uint32_t seed = 1;

    float end() const { return start + duration + release; }
};

struct SynthRecipe {
    int sampleRate = 44100;
    float length = 0;  // seconds
    bool loop = false;
    float gain = 1;
    float normalize = 0.8f;
    float echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<SynthVoice> voices;
};

// Reads a recipe; content errors go through ctx.Fail with paths below `path`.
SynthRecipe ParseSynthRecipe(const Json& j, LoadContext& ctx, const std::string& path);
// Mono samples in -1..1.
std::vector<float> RenderSynth(const SynthRecipe& r);
// Frequency of a note name such as "A4", "C#5", "Bb3"; 0 when it is not one.
float NoteFrequency(std::string_view name);

}  // namespace eng
