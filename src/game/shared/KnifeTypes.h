#pragma once
// The three enumerations a knife record stores. Their values are stored and compared as numbers
// (content names them), so the order here is the save format: never reorder, only append.
#include "engine/core/Enum.h"
#include "engine/haptics/Haptics.h"

namespace twang {

// How a knife cuts: a light blade only across a band, a heavy one in any direction, a gun with
// its shots instead of the blade.
ENG_ENUM(KnifeType, Light, Heavy, Gun)

// How a knife is obtained.
ENG_ENUM(CurrencyType, Coin, RewardedVideo, Gift)

// The vibration styles of the haptics facility, as a knife record names its cut buzz.
using eng::HapticPreset;

}  // namespace twang
