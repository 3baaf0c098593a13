#pragma once
// The developer panel (F1 in the desktop window): frame times, the scene tree with active flags,
// the stored preference values and the interface's own figures. Dear ImGui, for developers only;
// the player's screens never use it.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Engine;
class Window;
class SceneObject;

class DevPanel {
public:
    explicit DevPanel(Engine& engine);
    ~DevPanel();
    DevPanel(const DevPanel&) = delete;
    DevPanel& operator=(const DevPanel&) = delete;

    bool visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    void Toggle() { visible_ = !visible_; }
    // True while the panel is open and the pointer is over it (the game's widgets then ignore it).
    bool wantsPointer() const;
    // Where the panel's window was drawn last, in window coordinates (origin top left); false
    // while it is closed.
    bool Area(Vec2& min, Vec2& max) const;

    void RecordFrame(float seconds);
    // Frame times in milliseconds, oldest first.
    std::vector<float> FrameTimes() const;
    // Draws the panel over everything (needs the window's GL context).
    void Draw(Window* window);

private:
    bool Init(Window* window);
    void Tree(SceneObject* obj);
    Engine& engine_;
    bool visible_ = false;
    bool ready_ = false;
    bool failed_ = false;
    bool drawn_ = false;  // the last Draw put the panel's window on the screen
    Vec2 areaMin_, areaMax_;
    std::array<float, 240> times_{};
    size_t head_ = 0, count_ = 0;
    std::vector<std::pair<std::string, std::variant<int64_t, std::string>>> prefs_;
    int prefsAge_ = 1000;
};

}  // namespace eng
