// What content may ask of the loader: the JSON reader's limits, the object and particle budgets
// and the ranges of number fields. Each refusal names the limit, the file and the JSON path.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "EngineFixture.h"
#include "engine/core/JsonReader.h"
#include "engine/core/World.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"

namespace {

using eng::Json;

struct BadJson {
    const char* name;
    std::string text;
    const char* message;
};

class JsonReaderRefuses : public ::testing::TestWithParam<BadJson> {};

// The limits are set small so that short inputs can cross them. `out` must be null after a
// refusal, so that no half-read document reaches the caller.
TEST_P(JsonReaderRefuses, WithOneLineSayingWhere) {
    Json out;
    std::string error;
    eng::JsonLimits limits;
    limits.maxBytes = 1000;
    limits.maxDepth = 8;
    EXPECT_FALSE(eng::ReadJson(GetParam().text, out, error, limits));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_TRUE(out.is_null());
}

// Bytes count from zero: the ninth '[' is the first past depth 8 and sits at byte 8. TooLarge is
// well-formed JSON of 1002 bytes, so only its size can refuse it. The last argument makes each
// case's name the test's name, which gtest wants unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Inputs, JsonReaderRefuses,
                         ::testing::Values(BadJson{"TooDeep", std::string(9, '[') + std::string(9, ']'),
                                                   "nests deeper than 8 levels at byte 8"},
                                           BadJson{"TooLarge", "[" + std::string(1000, ' ') + "]",
                                                   "larger than 1000 bytes"},
                                           BadJson{"Broken", "{\"a\": [1, 2,}", "not valid JSON at byte"},
                                           BadJson{"Empty", "", "not valid JSON"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReader, BracketsInsideStringsDoNotCount) {
    Json out;
    std::string error;
    eng::JsonLimits limits;
    limits.maxDepth = 2;
    // The object and its array use up both levels. The escaped quote matters: a depth scan that
    // took it for the string's end would count the braces after it.
    ASSERT_TRUE(eng::ReadJson(R"({"a": ["[[[[\"{{{{"]})", out, error, limits)) << error;
    EXPECT_EQ(out["a"][0], "[[[[\"{{{{");
}

class ContentLimits : public EngineTest {
protected:
    // The loader's message for template `path`, or "" when it loads.
    std::string Load(const std::string& path) {
        if (!engine) Boot();
        std::string error;
        auto t = eng::Resources::TryLoadTemplate(path, error);
        if (!t) return error;
        // Either step can refuse, and both report into the same `error`. An object that does get
        // built is destroyed at once so it does not stay in the world; afterwards `o` is only
        // tested for null.
        eng::SceneObject* o = eng::TryInstantiate(*t, nullptr, nullptr, nullptr, error);
        if (o) engine->world().DestroyImmediate(o);
        return o ? std::string() : error;
    }
    // `fields` is pasted in after the type and its comma, so it must hold at least one key and
    // value and no trailing comma. The component is the root's first, hence components[0] in the
    // expected paths.
    std::string Particles(const std::string& fields) {
        assets.Write("Fx/Bad.json", R"({"name": "Fx", "components": [{"type": "ParticleSystem", )" + fields + "}]}");
        return Load("Fx/Bad");
    }
};

TEST_F(ContentLimits, FourteenTemplatesFanningOutStopAtTheObjectBudget) {
    // Each template holds four of the next: 4^13 objects at the bottom, some 67 million.
    for (int i = 0; i < 14; ++i) {
        std::string children;
        // The `i < 13` leaves T13 without children, which ends the fan; the other files name the
        // next one four times.
        for (int c = 0; i < 13 && c < 4; ++c)
            children += std::string(c ? ", " : "") + R"({"template": "Fan/T)" + std::to_string(i + 1) + "\"}";
        assets.Write("Fan/T" + std::to_string(i) + ".json",
                     R"({"name": "T)" + std::to_string(i) + R"(", "children": [)" + children + "]}");
    }
    auto t0 = std::chrono::steady_clock::now();
    std::string error = Load("Fan/T0");
    EXPECT_NE(error.find("the total objects limit"), std::string::npos) << error;
    EXPECT_NE(error.find("Fan/T"), std::string::npos) << "names the file: " << error;
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20)) << "refused early, not after building";
    EXPECT_TRUE(engine->world().AllRoots().empty()) << "nothing is left behind";
}

TEST_F(ContentLimits, AChainDeeperThanTheObjectDepthIsRefused) {
    std::string chain;
    // Each object adds two levels of JSON, its braces and its children array, so 40 of them and
    // the leaf nest 81 deep. The reader has to let that through for the object depth limit to be
    // the one that answers.
    for (int i = 0; i < 40; ++i) chain += R"({"name": "o", "children": [)";
    chain += R"({"name": "leaf"})";
    for (int i = 0; i < 40; ++i) chain += "]}";
    assets.Write("Deep/Chain.json", chain);
    std::string error = Load("Deep/Chain");
    EXPECT_NE(error.find("the object depth limit"), std::string::npos) << error;
    EXPECT_NE(error.find("Deep/Chain.json: $.children[0]"), std::string::npos) << error;
}

struct BadField {
    const char* name;
    const char* fields;
    const char* message;  // part of the error, with the field's JSON path
};

// ContentLimits already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class ParticleAndNumberFields : public ContentLimits, public ::testing::WithParamInterface<BadField> {};

TEST_P(ParticleAndNumberFields, AreRefusedNamingTheField) {
    std::string error = Particles(GetParam().fields);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// 2000000000 fits an int, so maxParticles and cycles are stopped by the field's own range, while
// 3000000000.0 is whole but past 2147483647. 1e39 fits a double but not a float, whose top is
// about 3.4e38, so the range must be checked before narrowing.
INSTANTIATE_TEST_SUITE_P(
    Fields, ParticleAndNumberFields,
    ::testing::Values(
        BadField{"LoopShorterThanATick", R"("duration": 1e-9, "loop": true)", "components[0].duration: out of range"},
        BadField{"HugeSimulationSpeed", R"("simulationSpeed": 1e30)", "components[0].simulationSpeed: out of range"},
        BadField{"EndlessBurstCycles", R"("bursts": [{"count": 5, "cycles": 2000000000}])",
                 "bursts[0].cycles: out of range"},
        BadField{"ZeroBurstInterval", R"("bursts": [{"count": 5, "cycles": 3, "interval": 0}])",
                 "bursts[0].interval: out of range"},
        BadField{"HugeMaxParticles", R"("maxParticles": 2000000000)", "components[0].maxParticles: out of range"},
        BadField{"HugeRate", R"("rateOverTime": 1e9)", "components[0].rateOverTime: out of range"},
        BadField{"IntGivenAsBigFloat", R"("maxParticles": 3000000000.0)",
                 "maxParticles: out of range: a whole number from -2147483648 to 2147483647"},
        BadField{"IntGiven1e39", R"("maxParticles": 1e39)", "maxParticles: out of range: a whole number"},
        BadField{"IntGivenAFraction", R"("maxParticles": 2.5)", "maxParticles: expected a whole number"},
        BadField{"UnsignedGivenANegative", R"("randomSeed": -1)", "randomSeed: out of range: a whole number from 0"},
        BadField{"UnsignedPastItsTop", R"("randomSeed": 5000000000)", "randomSeed: out of range"},
        BadField{"FloatGiven1e39", R"("startSpeed": 1e39)", "startSpeed: out of range for a number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentLimits, TheParticleBudgetIsTheSumOverTheLoad) {
    std::string children;
    // The error names children[10], the eleventh, so the first ten, 100000 particles in all, fit
    // the budget and the step to 110000 breaks it.
    for (int i = 0; i < 11; ++i)
        children += std::string(i ? ", " : "") +
                    R"({"name": "P", "components": [{"type": "ParticleSystem", "maxParticles": 10000}]})";
    assets.Write("Fx/Many.json", R"({"name": "Fx", "children": [)" + children + "]}");
    std::string error = Load("Fx/Many");
    EXPECT_NE(error.find("the particle budget"), std::string::npos) << error;
    EXPECT_NE(error.find("$.children[10].components[0]"), std::string::npos) << error;
}

TEST_F(ContentLimits, TheCheckerNamesEveryTemplateThatWouldNotLoad) {
    assets.Write("Fx/Good.json", R"({"name": "Fx", "components": [{"type": "ParticleSystem", "duration": 2}]})");
    assets.Write("Fx/Bad.json", R"({"name": "Fx", "components": [{"type": "ParticleSystem", "duration": 0}]})");
    assets.Write("Fx/Broken.json", std::string(200, '['));
    // Valid JSON but no object tree: it must not be reported, and the count of two below depends
    // on that.
    assets.Write("Fx/NotATree.json", R"({"shader": "unlit", "color": "#ffffff"})");
    Boot();
    auto errors = eng::CheckAllTemplates();
    // An ASSERT, because the lines below index the result; they also expect Bad before Broken.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("Fx/Bad.json: $.components[0].duration: out of range"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Fx/Broken.json: nests deeper than"), std::string::npos) << errors[1];
}

}  // namespace
