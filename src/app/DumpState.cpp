/*
 * Turns the running game into one JSON object and writes it to a file or to standard output.
 * DumpState gathers the values from the engine, from a GameView and from the static instances of
 * the HUD, shop, missions and input objects, so it has to run while the scene and the store are
 * still up. Those instances can be null, and each part that needs one checks it first.
 * WriteDumpAtExit ties the two halves together: it builds the state, hands it to WriteDump and
 * logs the error text that comes back.
 */
#include "app/DumpState.h"

#include <cstdio>
#include <fstream>

#include "app/GameView.h"
#include "app/Runner.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/cutting/InputManager.h"
#include "game/flow/LevelManager.h"
#include "game/missions/MissionManager.h"
#include "game/missions/TimeManager.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

namespace {

// The tasks of the current group of one set, as its screen shows them.
template <class M>
eng::Json Group(const std::vector<M>& list, int start) {
    // `start` is the list index of the group's first task. A group that runs past the end is cut
    // short: start 3 in a list of 4 gives one task. A negative start becomes a huge size_t and
    // gives an empty array.
    eng::Json out = eng::Json::array();
    for (int i = 0; i < MissionManager::kGroupSize; ++i) {
        size_t m = static_cast<size_t>(start + i);
        if (m >= list.size()) break;
        const M& r = list[m];
        out.push_back({{"id", r.missionId},
                       {"task", r.Task},
                       {"type", std::string(eng::EnumName(r.missionType))},
                       {"count", r.CURRENTCOUNT()},
                       {"target", r.Target()},
                       {"cash", r.cash},
                       {"claimed", r.Claimed()}});
    }
    return out;
}

eng::Json Missions() {
    // Without a mission manager the whole "missions" value is null, not an object with empty
    // groups.
    MissionManager* mm = MissionManager::instance;
    if (!mm) return nullptr;
    using L = LevelManager;
    eng::Json j = eng::Json::object();
    j["daily"] = L::DAILYMISSION == 1;
    j["normal"] = L::MISSION == 1;
    j["dailyGroup"] = static_cast<int>(MissionManager::DAILYYMISSIONID);
    j["dailyTasks"] = Group(mm->dailyMissions, mm->startDailyMission);
    j["dailyPrize"] = static_cast<int>(MissionManager::DAILYPRIZECOUNT);
    j["normalGroup"] = static_cast<int>(MissionManager::NORMALMISSIONID);
    j["normalTasks"] = Group(mm->normalMissions, mm->startNormalMission);
    j["normalPrize"] = static_cast<int>(MissionManager::NORMALPRIZECOUNT);
    j["gifts"] = static_cast<int>(MissionManager::GIFTCOUNT);
    eng::Json owned = eng::Json::array();
    // A gift knife counts as owned when the store holds 1 under "Knife" plus its id, so id 12 is
    // looked up as "Knife12". The array is also empty when there is no shop or no current store,
    // so empty alone does not prove that none is owned.
    if (ShopManager* shop = ShopManager::instance)
        for (const KnifeSlot* k : shop->GiftKnives)
            if (k && eng::PreferenceStore::Current() &&
                eng::PreferenceStore::Current()->GetInt("Knife" + std::to_string(k->id)) == 1)
                owned.push_back(k->knifeName);
    j["giftKnivesOwned"] = owned;
    TimeManager* tm = TimeManager::Instance;
    j["countdown"] = tm ? eng::Json(tm->timeformat) : eng::Json(nullptr);
    return j;
}

// Where the knife rig stands, as a point of the 1080 x 1920 layout (origin at the bottom left, the
// replay's own points), or null without a knife in the scene.
eng::Json KnifeOnCanvas() {
    InputManager* input = InputManager::instance;
    eng::Camera* cam = eng::Camera::main;
    // The size checks keep the divisions below from dividing by zero.
    if (!input || !input->scissor || !cam || cam->pixelWidth() <= 0 || cam->pixelHeight() <= 0) return nullptr;
    eng::Vec3 s = cam->WorldToScreenPoint(input->scissor->transform.position());
    // Scales screen pixels to the layout: on a screen 540 pixels wide, x = 270 becomes 270 * 1080
    // / 540 = 540.
    return {s.x * kReplayCanvas.x / static_cast<float>(cam->pixelWidth()),
            s.y * kReplayCanvas.y / static_cast<float>(cam->pixelHeight())};
}

}  // namespace

eng::Json DumpState(eng::Engine& engine) {
    eng::Json j = eng::Json::object();
    j["scene"] = engine.scenes().activeSceneName();
    j["frame"] = eng::Time::frameCount;
    GameView view(engine);
    j["interactive"] = view.LevelInteractive();
    j["paused"] = engine.paused();
    std::string state = view.State(), level = view.Level();
    j["gameState"] = state.empty() ? eng::Json(nullptr) : eng::Json(state);
    j["template"] = level.empty() ? eng::Json(nullptr) : eng::Json(level);
    // Hangs on the state, not on the kind: with an empty state this is null and LevelKind is not
    // asked.
    j["gameType"] = state.empty() ? eng::Json(nullptr) : eng::Json(std::string(eng::EnumName(view.LevelKind())));
    UIController* hud = UIController::instance;
    eng::Json label = nullptr;
    // The first entry of `levels` wins; the single `level` text is used only when that list is
    // empty or starts with null. With neither, the label stays null.
    if (hud && !hud->hud.levels.empty() && hud->hud.levels.front())
        label = TextOf(hud->hud.levels.front());
    else if (hud && hud->hud.level)
        label = TextOf(hud->hud.level);
    j["label"] = label;
    j["coins"] = hud && !hud->hud.coins.empty() && hud->hud.coins.front() ? eng::Json(TextOf(hud->hud.coins.front()))
                                                                          : eng::Json(nullptr);
    j["timeScale"] = eng::Time::timeScale;
    j["screens"] = view.Screens();
    // The message toast's line while it shows ("NO INTERNET CONNECTION").
    eng::Json message = nullptr;
    if (hud && hud->hud.messagePopUp && hud->hud.messagePopUp->activeInHierarchy())
        if (eng::SceneObject* line = eng::ChildAt(hud->hud.messagePopUp, 0))
            message = TextOf(line->GetComponent<eng::Text>());
    j["message"] = message;
    eng::Json prefs = eng::Json::object();
    for (auto& [key, value] : engine.prefs().Snapshot()) {
        // A value that is not an integer is taken to be a string. A further stored type would need
        // its own branch here, since std::get throws on a mismatch.
        if (const int64_t* i = std::get_if<int64_t>(&value))
            prefs[key] = *i;
        else
            prefs[key] = std::get<std::string>(value);
    }
    j["prefs"] = prefs;
    eng::Json reports = eng::Json::array();
    for (const AnalyticsReport& r : PublisherServices::Reports()) reports.push_back(r.ToJson());
    j["analytics"] = reports;
    j["ads"] = PublisherServices::backendName();
    // Set first so that the key is there even without a shop.
    j["shop"] = nullptr;
    if (ShopManager* shop = ShopManager::instance) {
        eng::Json owned = eng::Json::array();
        for (size_t i = 0; i < shop->Knifes.size(); ++i)
            if (ShopManager::Owned(static_cast<int>(i))) owned.push_back(static_cast<int>(i));
        // This assignment replaces the whole value, so "knifeInHand" can only be added after it.
        // Without an input manager that key is missing, not null. "owned" holds positions in
        // Knifes, while the missions part lists gift knives by name.
        j["shop"] = {{"currentKnife", shop->CurrentKnife()}, {"owned", owned}, {"page", shop->currentPage}};
        // The knife the cutter holds in this scene (the bonus knife's model when it is in use).
        if (InputManager* input = InputManager::instance) j["shop"]["knifeInHand"] = input->knifeID;
    }
    j["missions"] = Missions();
    j["knife"] = KnifeOnCanvas();
    return j;
}

bool WriteDump(const eng::Json& state, const std::string& target, std::string& error) {
    std::string text = state.dump(2) + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    // Binary mode keeps the line ends as built on every platform, and trunc replaces an earlier
    // dump instead of adding to it.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text)) {
        error = "cannot write the state dump to " + target;
        return false;
    }
    return true;
}

bool WriteDumpAtExit(eng::Engine& engine, const std::string& target) {
    // An empty target means no dump was asked for; it counts as success and the state is never
    // built.
    if (target.empty()) return true;
    std::string error;
    if (WriteDump(DumpState(engine), target, error)) return true;
    eng::log::Error("{}", error);
    return false;
}

}  // namespace twang
