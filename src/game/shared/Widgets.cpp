#include "game/shared/Widgets.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace twang {

void Show(eng::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

void SetText(eng::Text* t, std::string_view value) {
    // Written over in place: a label rewritten with a text of its size allocates nothing.
    if (t && t->text != value) t->text.assign(value);
}
std::string TextOf(const eng::Text* t) { return t ? t->text : std::string(); }
void SetFill(eng::Image* i, float amount) {
    if (i) i->fillAmount = amount;
}
eng::SceneObject* ObjectOf(const eng::Text* t) { return t ? t->gameObject : nullptr; }

}  // namespace twang
