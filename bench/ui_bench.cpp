// Interface costs per frame on the CPU: a HUD-sized canvas laid out and turned into vertices
// (what the renderer uploads), a hit test, and laying out a paragraph of mixed-script text once.
// Figures are printed, never asserted. Target: a steady HUD frame well under 0.5 ms with no
// allocation (the "allocs/frame" counter), on a phone about 5x slower than this machine.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "support/AllocCounter.h"

using namespace eng;

namespace {

SceneObject* Place(World& w, SceneObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject* o = w.Create(name, &parent->transform);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

// A game HUD: coin and level counters, a progress ring, a row of shop buttons with labels and
// badges, a toast: 60 widgets, 20 of them text.
struct Hud {
    std::unique_ptr<Engine> engine;
    UiSystem* ui = nullptr;
    Text* coins = nullptr;
    Image* ring = nullptr;
    Hud() {
        log::SetLevel("error");
        Screen::width = 1080;
        Screen::height = 2340;
        EngineConfig cfg;
        cfg.headless = true;
        engine = std::make_unique<Engine>(cfg);
        InstallUi(*engine);
        ui = engine->GetSystem<UiSystem>();
        World& w = engine->world();
        SceneObject* canvas = w.Create("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 10; ++i) {
            SceneObject* b = Place(w, canvas, "Button", {0.5f, 0}, {-450.0f + i * 100, 200}, {180, 180});
            auto* img = b->AddComponent<Image>();
            img->sprite = Sprite::Builtin(Sprite::Kind::RoundedRect);
            img->shadowColor = {0, 0, 0, 0.3f};
            b->AddComponent<Button>();
            SceneObject* l = Place(w, b, "Label", {0.5f, 0.5f}, {0, 0}, {180, 60});
            auto* t = l->AddComponent<Text>();
            t->text = i % 2 ? "Shop" : "Магазин";
            t->fontSize = 36;
            t->alignment = TextAnchor::MiddleCenter;
            SceneObject* badge = Place(w, b, "Badge", {1, 1}, {0, 0}, {60, 60});
            badge->AddComponent<Image>()->sprite = Sprite::Builtin(Sprite::Kind::Circle);
            SceneObject* bt = Place(w, badge, "N", {0.5f, 0.5f}, {0, 0}, {60, 60});
            auto* n = bt->AddComponent<Text>();
            n->text = std::to_string(i + 1);
            n->fontSize = 32;
            n->alignment = TextAnchor::MiddleCenter;
            Place(w, b, "Icon", {0.5f, 0.5f}, {0, 40}, {80, 80})->AddComponent<Image>();
        }
        SceneObject* bar = Place(w, canvas, "Coins", {1, 1}, {-200, -100}, {360, 100});
        bar->AddComponent<Image>()->sprite = Sprite::Builtin(Sprite::Kind::RoundedRect);
        coins = Place(w, bar, "Text", {0.5f, 0.5f}, {0, 0}, {340, 90})->AddComponent<Text>();
        coins->text = "12345";
        coins->fontSize = 64;
        coins->outlineWidth = 3;
        SceneObject* r = Place(w, canvas, "Ring", {0.5f, 0.5f}, {0, 400}, {300, 300});
        ring = r->AddComponent<Image>();
        ring->sprite = Sprite::Builtin(Sprite::Kind::Circle);
        ring->fillMethod = FillMethod::Radial360;
        ring->fillAmount = 0.6f;
        for (int i = 0; i < 5; ++i) {
            SceneObject* p = Place(w, canvas, "Panel", {0.5f, 0.5f}, {0, -200.0f * i}, {900, 150});
            p->AddComponent<Image>()->color = {1, 1, 1, 0.8f};
        }
        Text* toast = Place(w, canvas, "Toast", {0.5f, 0.5f}, {0, 0}, {900, 200})->AddComponent<Text>();
        toast->text = "NOT ENOUGH COINS · 金币不足 · Yetersiz altın";
        toast->resizeTextForBestFit = true;
        toast->shadowColor = {0, 0, 0, 0.5f};
        ui->BuildMesh();  // warm: glyphs in the atlas, layouts made
    }
};

// The steady frame: the counter animates (a relayout of one short text), the ring fills.
void BM_HudFrame(benchmark::State& state) {
    Hud hud;
    int frame = 0;
    size_t allocs = 0, frames = 0;
    for (auto _ : state) {
        hud.ring->fillAmount = 0.5f + 0.4f * static_cast<float>(frame % 90) / 90.0f;
        if (frame % 3 == 0) hud.coins->text.assign(frame % 6 ? "12355" : "12345");
        size_t before = bench_support::AllocationCount();
        hud.ui->BuildMesh();
        allocs += bench_support::AllocationCount() - before;
        ++frames;
        ++frame;
        benchmark::DoNotOptimize(hud.ui->mesh().vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(hud.ui->mesh().vertices.size());
    state.counters["batches"] = static_cast<double>(hud.ui->mesh().drawCalls());
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / frames : 0;
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
    Hud hud;
    std::vector<Graphic*> hits;
    for (auto _ : state) {
        UiSystem::RaycastAll({540, 200}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

void BM_LayoutParagraph(benchmark::State& state) {
    TextSettings s;
    s.rect = {0, 0, 900, 2000};
    s.fontSize = 44;
    const char* text =
        "Watch a video to unlock this knife. 观看视频即可解锁这把刀，继续你的冒险！ Посмотрите видео, чтобы "
        "открыть нож. Bıçağın kilidini açmak için bir video izleyin. ビデオを見てナイフを解除しよう。";
    TextLayout l;
    LayoutText(text, s, l);
    for (auto _ : state) {
        LayoutText(text, s, l);
        benchmark::DoNotOptimize(l.glyphs.data());
    }
    state.counters["lines"] = static_cast<double>(l.lines.size());
}
BENCHMARK(BM_LayoutParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
