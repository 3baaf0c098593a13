#pragma once
// Kinds and records more than one subsystem names. Content names enum values by their names
// ("Pinata"), code by value; the numbers are fixed because levels store them.
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Registry.h"
#include "engine/ui/Sprite.h"

namespace twang {

// The kind of a level, set in each level template; the band bookkeeper dispatches on it and
// the game flow counts wins by it.
ENG_ENUM(GameType, Normal, Math, Tetris, TicTacToe, BombDiffuse, FindObject, Lights, PullThePin, Pinata, Align, JigSaw,
         CutTheRope, ChestBox, BalloonPop, HairCutting, BalloonCut, Shooting)

// The sounds of the interface and the music, by the ids the sound table uses.
ENG_ENUM(EnumAudioId, Level_1_Music, Level_2_Music, Level_3_Music, Level_4_Music, FaceOff_1_Music, DanceBeat, Cheer,
         Achievement, Correct1, Correct2, Wrong, Click, Bulb, BallSound)

// Which template list a level-select entry names.
ENG_ENUM(LevelType, Level, MiniGame, Pinata, MysteryLevel)

// A chest level: its template under "Piniata/" and the two pictures of the level strip.
struct PinataData {
    std::string Level;
    eng::SpritePtr Filled;
    eng::SpritePtr Unfilled;
    void Describe(eng::Describer& d) {
        d.field("Level", Level);
        d.field("Filled", Filled);
        d.field("Unfilled", Unfilled);
    }
};

// A rescue level: its template under "Rescue/" and what its offer shows.
struct RescueLevel {
    std::string Level;
    std::string LevelDescription;
    eng::SpritePtr Icon;
    void Describe(eng::Describer& d) {
        d.field("Level", Level);
        d.field("LevelDescription", LevelDescription);
        d.field("Icon", Icon);
    }
};

}  // namespace twang
