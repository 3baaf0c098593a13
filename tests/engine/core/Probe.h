/*
 * Records a component's lifecycle as text: the hooks and Bump append the label plus the call's
 * name to one journal, so a test can compare a whole order of calls as strings. The journal
 * outlives a single test, and the fixture's SetUp clears it.
 */
#pragma once
// Test components that write what happens to them into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace probe {

ENG_ENUM(Mood, Calm, Angry, Sleepy)

inline std::vector<std::string>& Journal() {
    // One vector for the whole test binary: a static inside an inline function is shared by the
    // source files that include this header.
    static std::vector<std::string> j;
    return j;
}

class Probe : public eng::Component {
public:
    std::string label = "p";
    int number = 0;
    float speed = 1;
    bool flag = false;
    eng::Vec3 offset;
    eng::Color tint;
    eng::SceneObject* target = nullptr;
    Probe* peer = nullptr;
    std::vector<int> values;
    Mood mood = Mood::Calm;
    void Describe(eng::Describer& d) {
        d.field("label", label);
        d.field("number", number);
        d.field("speed", speed);
        d.field("flag", flag);
        d.field("offset", offset);
        d.field("tint", tint);
        d.field("target", target);
        d.field("peer", peer);
        d.field("values", values);
        d.field("mood", mood);
        d.method("Bump", &Probe::Bump);
        d.method("Add", &Probe::Add);
    }
    void Bump() { Journal().push_back(label + ".Bump"); }
    // Leaves no journal line; a call shows in number alone.
    void Add(int n) { number += n; }
    void Awake() override { Journal().push_back(label + ".Awake"); }
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    void Start() override { Journal().push_back(label + ".Start"); }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
};

}  // namespace probe
