// Colour and fill tracks on the real renderers and widgets.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

// Plays one controller over an Image, a Text and a child's mesh renderer, then lets tweens take
// over the same properties.
TEST_F(AnimTest, ColourAndFillTracksDriveRenderersAndWidgets) {
    // The fill track names no component and ends up on the Image, while the first colour track
    // must name the Text because the Image has a colour too. Keys accept hex strings as well as
    // number arrays.
    LoadObjects(R"([{"name": "Meter",
        "components": [{"type": "Image", "fillMethod": "Radial360", "fillAmount": 0},
                       {"type": "Text", "text": "3"},
                       {"type": "Animator", "controller": {"states": [{"name": "Run", "tracks": [
                           {"property": "fill", "keys": [[0, 0], [1, 1]]},
                           {"property": "colour", "component": "Text", "keys": [[0, "#FFFFFF"], [1, "#FF000000"]]},
                           {"path": "Ball", "property": "colour", "keys": [[0, [0, 0, 1, 1]], [1, [0, 1, 0, 1]]]}]}]}}],
        "children": [{"name": "Ball", "components": [{"type": "MeshFilter", "primitive": "Sphere"}, {"type": "MeshRenderer"}]}]}])");
    SceneObject* meter = Find("Meter");
    auto* image = meter->GetComponent<Image>();
    auto* text = meter->GetComponent<Text>();
    auto* ball = meter->transform.Find("Ball")->gameObject()->GetComponent<MeshRenderer>();
    Frames(1);
    // Halfway between the keys at 0 and 1 s, so the animated channels below read 0.5.
    Seconds(0.5f);
    EXPECT_NEAR(image->fillAmount, 0.5f, 0.02f);
    EXPECT_NEAR(text->color.g, 0.5f, 0.02f);
    EXPECT_NEAR(text->color.a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(image->color.g, 1.0f) << "the track named the Text, so the Image keeps its colour";
    EXPECT_NEAR(ball->material()->color.g, 0.5f, 0.02f);
    // Painting a shared material would recolour other renderers that use it.
    EXPECT_NE(ball->material()->name.find("(Instance)"), std::string::npos) << "the renderer's own copy is painted";
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);

    Tween::Fill(meter, 0.25f, 0.2f, Ease::Linear);
    Tween::Color(meter->transform.Find("Ball")->gameObject(), Color{1, 0, 0, 1}, 0.2f);
    // Switched off before the next frame, so the tracks and the tweens do not both write the fill
    // and the ball's colour.
    meter->GetComponent<Animator>()->SetEnabled(false);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(ball->material()->color.r, 1.0f);
}

}  // namespace
