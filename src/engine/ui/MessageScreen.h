#pragma once
// A plain screen holding one message and nothing else, for when the game cannot go on (a scene
// that cannot load). It is built in code, from nothing the content provides, so whatever is
// missing or broken cannot take it down too; text finds its glyphs through the font fallback
// chain like any label.
#include <string>

namespace eng {

class World;
class SceneObject;

// Everything in the world goes first, objects kept across loads too, so no part of the game runs
// on behind the message. Returns the screen's root ("MessageScreen").
SceneObject* ShowMessageScreen(World& world, const std::string& text);

}  // namespace eng
