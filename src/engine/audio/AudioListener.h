#pragma once
// The ear of the scene and the master controls every sound goes through. `volume` scales all
// sound (0 silences the game, as the sound switch and a pause request do); `pause` holds every
// playing sound where it is. Both are read by the audio system once per frame.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace eng {

class AudioListener : public Component {
public:
    static inline float volume = 1;
    static inline bool pause = false;
    void Describe(Describer&) {}
};

}  // namespace eng
