// Materials: the per-renderer copies and their names (the game's colour checks compare them),
// named materials from content, textures and content errors.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"

using namespace eng;

class MaterialTest : public RenderTest {
protected:
    MeshRenderer* Renderer(const char* name) { return world().Create(name)->AddComponent<MeshRenderer>(); }
};

TEST_F(MaterialTest, ReadingTheMaterialGivesThisRendererItsOwnNamedCopy) {
    Boot();
    auto red = std::make_shared<Material>("BandRed", Color{1, 0.2f, 0.3f, 1});
    MeshRenderer* band = Renderer("band");
    MeshRenderer* other = Renderer("other");
    band->SetMaterial(red);
    other->SetMaterial(red);

    Material* mine = band->material();
    EXPECT_EQ(mine->name, "BandRed (Instance)");
    EXPECT_EQ(band->material(), mine);  // made once, then handed out again
    EXPECT_EQ(band->sharedMaterial.get(), mine);
    mine->color = {0, 1, 0, 1};
    EXPECT_EQ(red->color, (Color{1, 0.2f, 0.3f, 1}));  // the shared one is untouched
    EXPECT_EQ(other->sharedMaterial, red);

    // A cut piece takes the band's copy and is read again: a copy of the copy.
    MeshRenderer* piece = Renderer("piece");
    piece->SetMaterial(mine);
    EXPECT_EQ(piece->sharedMaterial.get(), mine);  // assigned as it is, shared with the band
    Material* pieceMat = piece->material();
    EXPECT_EQ(pieceMat->name, "BandRed (Instance) (Instance)");
    EXPECT_NE(pieceMat, mine);
    EXPECT_EQ(pieceMat->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(piece->material(), pieceMat);

    // Assigning a new material sets the old copy aside; the next read copies the new one.
    piece->SetMaterial(red);
    EXPECT_FALSE(piece->hasInstance());
    EXPECT_EQ(piece->material()->name, "BandRed (Instance)");
    // A renderer without a material copies the default one.
    EXPECT_EQ(Renderer("bare")->material()->name, "Default-Material (Instance)");
}

// A pooled piece takes a new band's material on every cut and writes its old copy over: only
// when nothing else holds that copy, and with every setting of the new material.
TEST_F(MaterialTest, APieceReusesItsOldCopyOnlyWhenNobodyElseHoldsIt) {
    Boot();
    auto red = std::make_shared<Material>("BandRed", Color{1, 0, 0, 1});
    auto gold = std::make_shared<Material>("BandGoldShiny", Color{1, 0.8f, 0, 1});
    gold->emission = {0.2f, 0.2f, 0, 1};
    gold->shininess = 90;
    gold->unlit = true;
    MeshRenderer* piece = Renderer("piece");
    piece->SetMaterial(red);
    Material* first = piece->material();

    piece->SetMaterial(gold);
    Material* second = piece->material();
    EXPECT_EQ(second, first) << "the old copy is written over";
    EXPECT_EQ(second->name, "BandGoldShiny (Instance)");
    EXPECT_EQ(second->color, gold->color);
    EXPECT_EQ(second->emission, gold->emission);
    EXPECT_EQ(second->shininess, 90);
    EXPECT_TRUE(second->unlit);
    EXPECT_EQ(gold->name, "BandGoldShiny");

    // Another renderer took the copy: it keeps it as it was.
    MeshRenderer* other = Renderer("other");
    other->SetMaterial(second);
    piece->SetMaterial(red);
    Material* third = piece->material();
    EXPECT_NE(third, second);
    EXPECT_EQ(third->name, "BandRed (Instance)");
    EXPECT_EQ(other->sharedMaterial->name, "BandGoldShiny (Instance)");
    EXPECT_EQ(other->sharedMaterial->color, gold->color);

    // The copies let go of while another held them wait as spares: once nobody holds one, a
    // renderer whose own copy is held writes over it, and never over a copy still in use.
    MeshRenderer* holder = Renderer("holder");
    holder->SetMaterial(third);
    other->SetMaterial(red);
    piece->SetMaterial(gold);
    Material* fourth = piece->material();
    EXPECT_NE(fourth, third);
    EXPECT_EQ(fourth->name, "BandGoldShiny (Instance)");
    EXPECT_TRUE(fourth->unlit);
    EXPECT_EQ(holder->sharedMaterial->name, "BandRed (Instance)");
    EXPECT_EQ(holder->sharedMaterial->color, red->color);
    EXPECT_FALSE(holder->sharedMaterial->unlit);
}

TEST_F(MaterialTest, NamedMaterialsAreSharedAndInlineOnesAreNot) {
    assets.Write("materials/Bands/BandBlue.json", R"({"color": "#3366FF", "shininess": 50, "specular": 0.4})");
    Boot();
    ASSERT_TRUE(Load("Two", R"({"objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "material": "Bands/BandBlue"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "material": "Bands/BandBlue", "castShadows": false}]},
        {"name": "C", "components": [{"type": "MeshRenderer", "material": {"name": "Fruit", "color": [1, 0.5, 0.2]}}]}
    ]})"));
    auto* a = world().Find("A")->GetComponent<MeshRenderer>();
    auto* b = world().Find("B")->GetComponent<MeshRenderer>();
    auto* c = world().Find("C")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(a->sharedMaterial && b->sharedMaterial && c->sharedMaterial);
    EXPECT_EQ(a->sharedMaterial, b->sharedMaterial);
    EXPECT_EQ(a->sharedMaterial->name, "BandBlue");
    EXPECT_NEAR(a->sharedMaterial->color.b, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(a->sharedMaterial->shininess, 50);
    EXPECT_TRUE(a->castShadows);
    EXPECT_FALSE(b->castShadows);
    EXPECT_EQ(c->sharedMaterial->name, "Fruit");
    EXPECT_EQ(c->material()->name, "Fruit (Instance)");
}

TEST_F(MaterialTest, TexturesLoadFromPngUnderTheAssetRootOnly) {
    const unsigned char px[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto file = assets.path() / "textures" / "Check.png";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(stbi_write_png(file.c_str(), 2, 2, 4, px, 8));
    assets.Write("materials/Checked.json", R"({"color": "#FFFFFF", "texture": "textures/Check.png"})");
    Boot();
    std::string error;
    auto m = Material::Load("Checked", error);
    ASSERT_TRUE(m) << error;
    ASSERT_TRUE(m->mainTexture);
    EXPECT_EQ(m->mainTexture->width, 2);
    EXPECT_EQ(m->mainTexture->pixels[4 * 3 + 2], 255);                      // bottom right is white, top row first
    EXPECT_EQ(Texture::Load("textures/Check.png", error), m->mainTexture);  // cached by file

    for (const char* bad : {"../outside.png", "/etc/passwd.png", "textures/Check.txt", "textures/Missing.png"}) {
        EXPECT_EQ(Texture::Load(bad, error), nullptr) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(MaterialTest, BadMaterialContentStopsTheLoadNamingFileAndPath) {
    assets.Write("materials/Broken.json", R"({"color": "red"})");
    assets.Write("materials/Odd.json", R"({"colour": "#FF0000"})");
    Boot();
    log::SetCapture(true);
    struct Case {
        const char* material;
        const char* message;
    } cases[] = {
        {R"("Missing")", "components[0].material: material \"Missing\" not found"},
        {R"("Broken")", "components[0].material: materials/Broken.json: $.color: expected a colour"},
        {R"("Odd")", "components[0].material: materials/Odd.json: $.colour"},
        {R"("../scenes/Empty")", "components[0].material: material \"../scenes/Empty\""},
        {R"({"color": "#12345"})", "components[0].material.color: expected a colour"},
        {R"(42)", "components[0].material: expected a material name or record"},
    };
    for (const Case& c : cases) {
        log::ClearCaptured();
        EXPECT_FALSE(Load(
            "Bad", std::string(R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "material": )") +
                       c.material + "}]}]}"))
            << c.material;
        EXPECT_TRUE(log::CapturedContains(std::string("scenes/Bad.json: $.objects[0].") + c.message)) << c.material;
    }
    log::SetCapture(false);
}
