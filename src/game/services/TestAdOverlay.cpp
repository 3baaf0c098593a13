/*
 * Builds the simulated network's widgets in code and shows, hides or relabels them on request.
 * Create hangs the banner and the advert panel under one canvas, both hidden, and TestAdServices
 * then drives them through Open, SetCountdown, Close and ShowBanner. The overlay does not decide
 * when an advert ends: a press on the close control goes back to the current TestAdServices, which
 * then calls Close.
 */
#include "game/services/TestAdOverlay.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/TestAdServices.h"
#include "game/shared/Widgets.h"

namespace twang {

ENG_COMPONENT(TestAdOverlay);

namespace {

eng::RectTransform* Place(eng::SceneObject* o, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size) {
    eng::RectTransform* r = eng::RectTransform::GetOrAdd(o);
    // With both anchors on one point, `size` is the full size and `position` an offset from that
    // point. Callers that want a stretched edge move the anchors apart afterwards.
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

eng::Text* AddText(eng::World& w, eng::SceneObject* parent, const char* name, eng::Vec2 position, float size) {
    eng::SceneObject* o = w.Create(name, &parent->transform);
    // The box is 1.6 times the font size high, so a 160 font gets 256 units.
    Place(o, {0.5f, 0.5f}, position, {960, size * 1.6f});
    auto* t = o->AddComponent<eng::Text>();
    t->fontSize = size;
    t->fontStyle = eng::Text::FontStyle::Bold;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->color = {1, 1, 1, 1};
    // Text takes no touches, so a press on the word "Close" reaches the button beneath it.
    t->raycastTarget = false;
    return t;
}

}  // namespace

TestAdOverlay* TestAdOverlay::Create(eng::World& w) {
    // Built in code, not from content: it belongs to the simulated ad network, not to the game.
    eng::SceneObject* root = w.Create("TestAdOverlay");
    w.DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->sortingOrder = 10000;  // over every screen of the game

    // The banner first: an advert's overlay covers it.
    eng::SceneObject* banner = w.Create("Banner", &root->transform);
    eng::RectTransform* bannerRect = Place(banner, {0, 0}, {0, 0}, {0, 0});
    // Anchored along the whole bottom edge, with the pivot on that edge: the width follows the
    // canvas and the strip grows upwards when ShowBanner sets its height.
    bannerRect->anchorMax = {1, 0};
    bannerRect->pivot = {0.5f, 0};
    auto* bannerImage = banner->AddComponent<eng::Image>();
    bannerImage->color = {0.96f, 0.96f, 0.98f, 1};
    // A picture of a banner: it takes no touch meant for the game's controls.
    bannerImage->raycastTarget = false;
    eng::SceneObject* stripe = w.Create("Stripe", &banner->transform);
    eng::RectTransform* stripeRect = Place(stripe, {0, 0}, {0, 0}, {0, 6});
    // Pinned to the banner's top edge with the pivot there, so its 6 units hang down inside the
    // banner whatever height that gets.
    stripeRect->anchorMin = {0, 1};
    stripeRect->anchorMax = {1, 1};
    stripeRect->pivot = {0.5f, 1};
    auto* stripeImage = stripe->AddComponent<eng::Image>();
    stripeImage->color = {0.98f, 0.42f, 0.35f, 1};
    stripeImage->raycastTarget = false;
    eng::Text* bannerLabel = AddText(w, banner, "Label", {0, 0}, 56);
    eng::RectTransform::GetOrAdd(bannerLabel->gameObject)->Stretch();
    bannerLabel->text = "test banner";
    bannerLabel->color = {0.2f, 0.22f, 0.35f, 1};
    banner->SetActive(false);

    eng::SceneObject* panel = w.Create("Panel", &root->transform);
    eng::RectTransform::GetOrAdd(panel)->Stretch();
    auto* backdrop = panel->AddComponent<eng::Image>();
    backdrop->color = {0.08f, 0.09f, 0.16f, 0.96f};  // takes every touch meant for the game below

    eng::SceneObject* card = w.Create("Card", &panel->transform);
    Place(card, {0.5f, 0.5f}, {0, 80}, {900, 640});
    auto* cardImage = card->AddComponent<eng::Image>();
    cardImage->sprite = eng::Sprite::Builtin(eng::Sprite::Kind::RoundedRect);
    cardImage->color = {0.98f, 0.42f, 0.35f, 1};
    cardImage->cornerRadius = 48;
    cardImage->shadowColor = {0, 0, 0, 0.45f};

    auto* overlay = root->AddComponent<TestAdOverlay>();
    overlay->panel = panel;
    overlay->banner = banner;
    overlay->title = AddText(w, card, "Title", {0, 140}, 64);
    overlay->countdown = AddText(w, card, "Countdown", {0, -80}, 160);

    eng::SceneObject* close = w.Create("Close", &panel->transform);
    Place(close, {0.5f, 0.5f}, {0, -480}, {420, 150});
    auto* closeImage = close->AddComponent<eng::Image>();
    closeImage->sprite = eng::Sprite::Builtin(eng::Sprite::Kind::RoundedRect);
    closeImage->color = {1, 1, 1, 1};
    // Half of the 150 unit height, which makes the ends of the control fully round.
    closeImage->cornerRadius = 75;
    auto* button = close->AddComponent<eng::Button>();
    // The backend is looked up at the press instead of being captured, because this object can
    // outlive the backend that built it. With no current backend the press does nothing.
    button->clicked.Subscribe([] {
        if (TestAdServices* s = TestAdServices::current()) s->CloseClicked();
    });
    eng::Text* label = AddText(w, close, "Label", {0, 0}, 60);
    eng::RectTransform::GetOrAdd(label->gameObject)->Stretch();
    label->text = "Close";
    label->color = {0.2f, 0.22f, 0.35f, 1};

    panel->SetActive(false);
    return overlay;
}

// The texts are set before the panel is shown, so it does not come up with those of the previous
// advert.
void TestAdOverlay::Open(const std::string& t, int seconds) {
    SetText(title, t);
    SetCountdown(seconds);
    Show(panel, true);
}

void TestAdOverlay::SetCountdown(int seconds) {
    // Zero is still written as "0"; only a negative value, such as the -1 passed for a plain
    // screen, empties the text.
    SetText(countdown, seconds >= 0 ? std::to_string(seconds) : std::string());
}

void TestAdOverlay::Close() { Show(panel, false); }

// A height of 168 sizes the strip to 168 and shows it; 0 or -5 gives height 0 and hides it.
void TestAdOverlay::ShowBanner(int height) {
    if (eng::RectTransform* r = eng::RectTransform::Of(banner))
        r->sizeDelta.y = static_cast<float>(height > 0 ? height : 0);
    Show(banner, height > 0);
}

// Goes through the backend instead of hiding the panel here, since ending an advert must also lift
// the pause and run the waiting callback.
void TestAdOverlay::CloseClicked() {
    if (TestAdServices* s = TestAdServices::current()) s->CloseClicked();
}

}  // namespace twang
