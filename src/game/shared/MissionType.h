#pragma once
// The game events that missions count. The values are stored with the missions' layout data,
// so the order is fixed (misspellings included: Tertris is the name the game's design spells).
#include "engine/core/Enum.h"

namespace twang {

ENG_ENUM(MissionType, Rubberband, RedBand, BlueBand, GreenBand, Pinata, Lights, Diffuse, Ducks, Math, Gold, TicTacToe,
         PlayKnife, Balloon, Tertris, Balls, Candy, Blow, Target, Mystery, BuyKnife, FloatingKnife)

}  // namespace twang
