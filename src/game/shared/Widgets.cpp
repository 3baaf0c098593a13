#include "game/shared/Widgets.h"

#include "engine/core/SceneObject.h"
#if TWANG_HAS_UI
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#endif

namespace twang {

void Show(eng::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

#if TWANG_HAS_UI
void SetText(eng::Text* t, std::string_view value) {
    if (t) t->text = std::string(value);
}
std::string TextOf(const eng::Text* t) { return t ? t->text : std::string(); }
void SetFill(eng::Image* i, float amount) {
    if (i) i->fillAmount = amount;
}
eng::SceneObject* ObjectOf(const eng::Text* t) { return t ? t->gameObject : nullptr; }
#else
void SetText(eng::Text*, std::string_view) {}
std::string TextOf(const eng::Text*) { return {}; }
void SetFill(eng::Image*, float) {}
eng::SceneObject* ObjectOf(const eng::Text*) { return nullptr; }
#endif

}  // namespace twang
