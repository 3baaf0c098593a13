#pragma once
// Small null-safe helpers for the screens the flow shows, hides and writes into: the layout of a
// scene may leave any of them out.
#include <string>
#include <string_view>

// The interface widgets are being written beside the flow; until they land, the flow builds
// without its widget fields.
#if __has_include("engine/ui/Text.h") && __has_include("engine/ui/Image.h") && __has_include("engine/ui/Button.h") && \
    __has_include("engine/ui/Canvas.h")
#define TWANG_HAS_UI 1
#else
#define TWANG_HAS_UI 0
#endif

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
