#pragma once
// Small null-safe helpers for the screens the flow shows, hides and writes into: the layout of a
// scene may leave any of them out.
#include <string>
#include <string_view>

namespace eng {
class SceneObject;
class Text;
class Image;
}  // namespace eng

namespace twang {

void Show(eng::SceneObject* o, bool on);
void SetText(eng::Text* t, std::string_view value);
std::string TextOf(const eng::Text* t);
void SetFill(eng::Image* i, float amount);
// The scene object a widget sits on, or null.
eng::SceneObject* ObjectOf(const eng::Text* t);

}  // namespace twang
