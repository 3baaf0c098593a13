#pragma once
// The music and interface sounds. Each sound of the table is addressed by its id and gets its
// own source on the manager's object, so a loop and a one-shot of different ids never cut each
// other. The manager lives for the whole run (the first one stays, a later copy removes itself)
// and every operation is static, acting on that one instance.
//
// The knives' hit sounds do not pass through here: they are objects of their own, spawned at
// the cut. The sound switch of the settings acts on the master volume, not on this table.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/time/Sequence.h"
#include "game/shared/GameTypes.h"

namespace eng {
class AudioSource;
class Describer;
}  // namespace eng

namespace twang {

// One sound of the table, as laid out in the scene.
struct AudioFile {
    int audioID = 0;  // an EnumAudioId value
    eng::AudioClipRef audioClip;
    float volume = 1;                    // 0..1, the configured volume
    eng::AudioSource* source = nullptr;  // made for the record when the manager starts
    bool isLooping = false;
    bool playOnAwake = false;

    void Describe(eng::Describer& d);
};

class AudioManager : public eng::Component {
public:
    static inline AudioManager* instance = nullptr;

    std::vector<AudioFile> audioFiles;
    // A pending duck: when (game time) the sound `tmpName` returns to `tmpVol`.
    float timeToReset = 0;
    bool timerIsSet = false;
    int tmpName = 0;
    float tmpVol = 0;
    bool isLowered = false;
    // One fade of each direction at a time; the strings name the sound holding the flag.
    bool fadeOut = false;
    bool fadeIn = false;
    std::string fadeInUsedString;
    std::string fadeOutUsedString;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void PlayMusic(int audioId);
    static void PlaySFX(int audioId);
    static void StopMusic(int audioId);
    static void PauseMusic(int audioId);
    static void UnPauseMusic(int audioId);
    static void LowerVolume(int audioId, float duration);
    static void FadeOut(int audioId, float duration);
    static void FadeIn(int audioId, float targetVolume, float duration);

    static void PlaySFX(EnumAudioId id) { PlaySFX(static_cast<int>(id)); }

    // The first record with this id, else the not-found error and null.
    AudioFile* Find(int audioId);

private:
    eng::Sequence FadeInSequence(int audioId, float targetVolume, float duration);
    eng::Sequence FadeOutSequence(int audioId, float duration);
    void OnPauseRequested(bool pause);

    bool owner_ = false;
    eng::Event<bool>::Token pauseToken_ = 0;
};

}  // namespace twang
