/*
 * Draws the developer window with Dear ImGui and keeps a ring of recent frame times for its graph.
 * Draw starts the library on its first visible call, builds the window, records the area it covers
 * and renders it; Init and Tree are its helpers. A failed start is remembered and not tried again.
 * Area and wantsPointer let a caller find out what the panel claims of the screen and the pointer.
 * Without TWANG_HAS_DEV_PANEL frame times are still recorded, while the drawing side is empty.
 */
#include "engine/ui/DevPanel.h"

#include <SDL.h>

#if TWANG_HAS_DEV_PANEL
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#endif

#include <algorithm>
#include <typeinfo>

#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Gl.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"

namespace eng {

DevPanel::DevPanel(Engine& engine) : engine_(engine) {}

// times_ is a ring: head_ is the next slot to write, and count_ stops at its size of 240, after
// which each new frame replaces the oldest.
void DevPanel::RecordFrame(float seconds) {
    times_[head_] = seconds * 1000.0f;
    head_ = (head_ + 1) % times_.size();
    count_ = std::min(count_ + 1, times_.size());
}

std::vector<float> DevPanel::FrameTimes() const {
    std::vector<float> out;
    out.reserve(count_);
    // Adding the size first keeps the unsigned subtraction from going below zero. With 3 frames
    // recorded, head_ and count_ are 3 and start is 0; in a full ring with head_ at 5, start is 5,
    // the oldest slot.
    size_t start = (head_ + times_.size() - count_) % times_.size();
    for (size_t i = 0; i < count_; ++i) out.push_back(times_[(start + i) % times_.size()]);
    return out;
}

#if TWANG_HAS_DEV_PANEL

DevPanel::~DevPanel() {
    if (!ready_) return;
    // The window (and its context) usually goes first; GL calls without a current context do
    // nothing, and the backend still frees its own memory.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// ready_ is tested before GetIO, which needs a live ImGui context.
bool DevPanel::wantsPointer() const { return visible_ && ready_ && ImGui::GetIO().WantCaptureMouse; }

bool DevPanel::Init(Window* window) {
    // Debian's Dear ImGui draws with desktop GL only.
    if (platform::GlIsEs()) {
        log::Warn("developer panel: not available on a GL ES context");
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panel writes no files
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window->sdl(), SDL_GL_GetCurrentContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        log::Error("developer panel: Dear ImGui could not start on this context");
        ImGui::DestroyContext();
        return false;
    }
    return true;
}

void DevPanel::Tree(SceneObject* obj) {
    // Every row uses the same "##active" and "node" labels, so the object's id keeps their ImGui
    // state apart.
    ImGui::PushID(static_cast<int>(obj->id()));
    bool active = obj->activeSelf();
    if (ImGui::Checkbox("##active", &active)) obj->SetActive(active);
    ImGui::SameLine();
    // A leaf node still reports open, so it too reaches TreePop below.
    ImGuiTreeNodeFlags flags = obj->transform.childCount() == 0 ? ImGuiTreeNodeFlags_Leaf : 0;
    if (!obj->activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    bool open = ImGui::TreeNodeEx("node", flags, "%s", obj->name.c_str());
    if (!obj->activeInHierarchy()) ImGui::PopStyleColor();
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        for (auto& c : obj->components()) {
            std::string_view n = c->TypeName();
            ImGui::Text("%.*s%s", static_cast<int>(n.size()), n.data(), c->enabled() ? "" : " (disabled)");
        }
        ImGui::EndTooltip();
    }
    if (open) {
        for (Transform* ch : obj->transform.children()) Tree(ch->gameObject());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

bool DevPanel::Area(Vec2& min, Vec2& max) const {
    if (!visible_ || !drawn_) return false;
    min = areaMin_;
    max = areaMax_;
    return true;
}

void DevPanel::Draw(Window* window) {
    // Cleared before the early returns, so Area reports nothing once a Draw has put no window up.
    drawn_ = false;
    if (!visible_ || failed_ || !window || !window->ok()) return;
    if (!ready_) {
        ready_ = Init(window);
        failed_ = !ready_;
        if (!ready_) return;
    }
    // Both backends prepare their frame before ImGui::NewFrame, which reads the display size and
    // input they set.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 560), ImGuiCond_FirstUseEver);
    // Begin returns false while the window is folded, yet End must follow either way. The close
    // button clears visible_, so the next Draw returns early.
    bool open = ImGui::Begin("Developer (F1)", &visible_);
    // Folded or not, the window takes the clicks that land on it.
    ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    areaMin_ = {at.x, at.y};
    areaMax_ = {at.x + size.x, at.y + size.y};
    drawn_ = true;
    if (open) {
        std::vector<float> t = FrameTimes();
        float sum = 0, worst = 0;
        for (float v : t) {
            sum += v;
            worst = std::max(worst, v);
        }
        float avg = t.empty() ? 0 : sum / static_cast<float>(t.size());
        ImGui::Text("frame %.2f ms avg, %.2f ms worst, %.0f fps", avg, worst, avg > 0 ? 1000.0f / avg : 0.0f);
        ImGui::PlotLines("##frames", t.data(), static_cast<int>(t.size()), 0, nullptr, 0.0f, std::max(20.0f, worst),
                         ImVec2(-1, 70));
        if (UiSystem* ui = UiSystem::Current())
            ImGui::Text("interface: %d draw calls, %zu glyphs in %zu atlas pages", ui->drawCalls(),
                        GlyphAtlas::Get().size(), GlyphAtlas::Get().pages().size());
        ImGui::Text("screen %dx%d, time scale %.2f", Screen::width, Screen::height, Time::timeScale);
        if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) {
            for (SceneObject* root : engine_.world().AllRoots()) Tree(root);
        }
        if (ImGui::CollapsingHeader("Stored values")) {
            // Read again twice a second, not every frame.
            if (++prefsAge_ > 30) {
                prefsAge_ = 0;
                prefs_.clear();
                if (PreferenceStore* s = PreferenceStore::Current())
                    for (auto& [k, v] : s->Snapshot()) prefs_.emplace_back(k, v);
            }
            if (ImGui::BeginTable("prefs", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders)) {
                for (auto& [k, v] : prefs_) {
                    ImGui::TableNextRow();
                    ImGui::TableSetColumnIndex(0);
                    ImGui::TextUnformatted(k.c_str());
                    ImGui::TableSetColumnIndex(1);
                    if (const int64_t* i = std::get_if<int64_t>(&v))
                        ImGui::Text("%lld", static_cast<long long>(*i));
                    else
                        ImGui::TextUnformatted(std::get<std::string>(v).c_str());
                }
                ImGui::EndTable();
            }
        }
    }
    ImGui::End();
    ImGui::Render();
    // ImGui's colours are already sRGB-encoded; with framebuffer conversion on they would be
    // encoded twice and look too bright. The earlier state is put back for later drawing.
    bool srgb = platform::FramebufferSrgb();
    platform::SetFramebufferSrgb(false);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (srgb) platform::SetFramebufferSrgb(true);
}

#else

// Builds without Dear ImGui (the web) have no panel: it never opens and never takes the pointer.
DevPanel::~DevPanel() = default;
bool DevPanel::wantsPointer() const { return false; }
bool DevPanel::Area(Vec2&, Vec2&) const { return false; }
// Draw is empty here, so neither Init nor Tree is reached; both exist because the header declares
// them in every build.
bool DevPanel::Init(Window*) { return false; }
void DevPanel::Tree(SceneObject*) {}
void DevPanel::Draw(Window*) {}

#endif

}  // namespace eng
