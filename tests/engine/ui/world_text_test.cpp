/*
 * Checks a label that belongs to a point in the world but is drawn as canvas text. Label boots the
 * engine and builds a fixed camera and one label; each test then changes the label, runs frames
 * and compares the text rectangle, colour or active state with what the camera and the label's age
 * call for. Since Label does the booting, it comes before any use of the world or of Camera::main.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/Pool.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace {

using uitest::UiTest;

class WorldTexts : public UiTest {
protected:
    // A camera at x = 20 looking down -x, and a label object at `at` with its canvas and text.
    eng::WorldText* Label(eng::Vec3 at) {
        Boot();
        eng::SceneObject* cam = world().Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.SetPosition({20, 0, 0});
        cam->transform.SetLocalEulerAngles({0, -90, 0});
        cam->AddComponent<eng::Camera>();
        eng::SceneObject* root = world().Create("Score");
        root->transform.SetPosition(at);
        eng::SceneObject* canvas = world().Create("Canvas", &root->transform);
        canvas->AddComponent<eng::Canvas>();
        eng::SceneObject* t = MakeRect(canvas, "Text", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {300, 100});
        auto* text = t->AddComponent<eng::Text>();
        auto* label = root->AddComponent<eng::WorldText>();
        // The WorldText sits on the root while the Text is two levels below it, so the two are
        // joined by hand here; Centre and the tests reach the drawn text through this pointer.
        label->text = text;
        return label;
    }
    eng::Vec2 Centre(eng::WorldText* l) { return l->text->rectTransform()->ScreenRect().center(); }
};

TEST_F(WorldTexts, StandWhereTheCameraSeesTheirPointAndHideBehindIt) {
    eng::WorldText* label = Label({0, 2, 1});
    label->SetText("0/5");
    Frames(2);
    eng::Vec3 s = eng::Camera::main->WorldToScreenPoint({0, 2, 1});
    EXPECT_NEAR(Centre(label).x, s.x, 0.5f);
    EXPECT_NEAR(Centre(label).y, s.y, 0.5f);
    EXPECT_EQ(label->value(), "0/5");

    // It follows its object; behind the camera it is not drawn.
    label->transform->SetPosition({0, -1, -2});
    Frames(1);
    s = eng::Camera::main->WorldToScreenPoint({0, -1, -2});
    EXPECT_NEAR(Centre(label).x, s.x, 0.5f);
    EXPECT_TRUE(label->text->enabled());
    // The camera stands at x = 20 and looks down -x, so x = 30 is 10 units behind it.
    label->transform->SetPosition({30, 0, 0});
    Frames(1);
    EXPECT_FALSE(label->text->enabled());
}

TEST_F(WorldTexts, ARisingLabelClimbsFadesAndGoes) {
    eng::WorldText* label = Label({0, 0, 0});
    label->rise = 1;
    label->lifetime = 1;
    label->OnEnable();  // its life starts where it stands
    Frames(45);
    EXPECT_NEAR(label->anchor().y, 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(label->text->color.a, 1.0f) << "still in the first 60 % of its life";
    // 45 + 27 = 72 frames; at the pace checked above (45 frames for half of the one-second life)
    // that is 0.8 of it, past the 60 % mark but before the end.
    Frames(27);
    EXPECT_LT(label->text->color.a, 0.8f);
    EXPECT_GT(label->text->color.a, 0.0f);
    Frames(30);
    EXPECT_FALSE(label->gameObject->activeInHierarchy()) << "at the end of its life it goes";
}

}  // namespace
