#include "app/DumpState.h"

#include <cstdio>
#include <fstream>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/PublisherServices.h"
#include "game/ui/UIController.h"
#include "game/shared/Widgets.h"

namespace twang {

std::vector<std::string> ShownScreens(eng::Engine& engine) {
    std::vector<std::string> out;
    eng::World& w = engine.world();
    for (eng::SceneObject* root : w.Roots(engine.scenes().activeSceneId())) {
        if (!root->activeInHierarchy() || !root->GetComponent<eng::Canvas>()) continue;
        for (eng::Transform* child : root->transform.children())
            if (child->gameObject()->activeSelf()) out.push_back(child->gameObject()->name);
    }
    return out;
}

eng::Json DumpState(eng::Engine& engine) {
    eng::Json j = eng::Json::object();
    j["scene"] = engine.scenes().activeSceneName();
    j["frame"] = eng::Time::frameCount;
    GameManager* gm = GameManager::Instance;
    j["gameState"] = gm ? eng::Json(std::string(eng::EnumName(gm->CURRENTGAMEPLAYSTATE()))) : eng::Json(nullptr);
    LevelManager* lm = LevelManager::instance;
    j["template"] = lm && !lm->loadedTemplate().empty() ? eng::Json(lm->loadedTemplate()) : eng::Json(nullptr);
    j["gameType"] = gm ? eng::Json(std::string(eng::EnumName(GameManager::CurrentGameType()))) : eng::Json(nullptr);
    UIController* hud = UIController::instance;
    eng::Json label = nullptr;
    if (hud && !hud->levels.empty() && hud->levels.front()) label = TextOf(hud->levels.front());
    else if (hud && hud->level) label = TextOf(hud->level);
    j["label"] = label;
    j["coins"] = hud && !hud->coins.empty() && hud->coins.front() ? eng::Json(TextOf(hud->coins.front())) : eng::Json(nullptr);
    j["timeScale"] = eng::Time::timeScale;
    j["screens"] = ShownScreens(engine);
    eng::Json prefs = eng::Json::object();
    for (auto& [key, value] : engine.prefs().Snapshot()) {
        if (const int64_t* i = std::get_if<int64_t>(&value)) prefs[key] = *i;
        else prefs[key] = std::get<std::string>(value);
    }
    j["prefs"] = prefs;
    eng::Json reports = eng::Json::array();
    for (const AnalyticsReport& r : PublisherServices::Reports()) reports.push_back(r.ToJson());
    j["analytics"] = reports;
    j["ads"] = PublisherServices::backendName();
    return j;
}

bool WriteDump(const eng::Json& state, const std::string& target, std::string& error) {
    std::string text = state.dump(2) + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text)) {
        error = "cannot write the state dump to " + target;
        return false;
    }
    return true;
}

bool WriteDumpAtExit(eng::Engine& engine, const std::string& target) {
    if (target.empty()) return true;
    std::string error;
    if (WriteDump(DumpState(engine), target, error)) return true;
    eng::log::Error("{}", error);
    return false;
}

}  // namespace twang
