/*
 * Drives every scene change from Update, which runs the handler stored for the current sceneState;
 * a handler moves on by writing the next state, or waits by leaving it alone. SwitchScene is the
 * way in: it records a wanted name or restarts the machine, and the handlers do the loading in
 * later steps. nextSceneName is what was asked for last, loadingSceneName_ what the running load
 * brings, and currentSceneName what is loaded; they may all differ while a load runs. Awake must
 * fill the handler table before the machine is let go.
 */
#include "game/flow/MainManager.h"

#include <array>

#include "engine/app/Application.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/shared/Widgets.h"

namespace twang {

ENG_COMPONENT(MainManager);

namespace {
// The languages the game is translated into, by the names the platform reports.
constexpr std::array<const char*, 10> kLanguages = {
    "English", "Japanese", "Chinese", "ChineseSimplified", "ChineseTraditional",
    "French",  "German",   "Russian", "Italian",           "Turkish"};
}  // namespace

void MainManager::Describe(eng::Describer& d) {
    d.field("loadingProgress", loadingProgress);
    d.field("loadingBar", loadingBar);
    d.field("loadingScreen", loadingScreen);
    d.field("LoadingCanvas", LoadingCanvas);
    d.field("oldDevice", oldDevice);
}

// The world is searched only while the stored pointer is null, and a hit is kept for later calls.
// Gives null when there is no current world or it holds no MainManager.
MainManager* MainManager::instance() {
    if (!mainManager)
        if (eng::World* w = eng::World::Current()) mainManager = w->FindObjectOfType<MainManager>(true);
    return mainManager;
}

void MainManager::Awake() {
    stopStates = true;
    gameObject->world()->DontDestroyOnLoad(gameObject);
    eng::ClaimInstance(mainManager, this);
    eng::Screen::neverSleep = true;
    // The enum value is the index into this table, so a new state needs both a place before Count
    // and a handler here; Update would stay for good in a state whose slot is empty.
    updateDelegates.assign(static_cast<size_t>(SceneState::Count), nullptr);
    updateDelegates[static_cast<size_t>(SceneState::Reset)] = [this] { UpdateSceneReset(); };
    updateDelegates[static_cast<size_t>(SceneState::Preload)] = [this] { UpdateScenePreload(); };
    updateDelegates[static_cast<size_t>(SceneState::Load)] = [this] { UpdateSceneLoad(); };
    updateDelegates[static_cast<size_t>(SceneState::Unload)] = [this] { UpdateSceneUnload(); };
    updateDelegates[static_cast<size_t>(SceneState::Postload)] = [this] { UpdateScenePostload(); };
    updateDelegates[static_cast<size_t>(SceneState::Ready)] = [this] { UpdateSceneReady(); };
    updateDelegates[static_cast<size_t>(SceneState::Run)] = [this] { UpdateSceneRun(); };
    eng::Application::vSyncCount = 0;
    eng::Application::targetFrameRate = 90;

    // Last on purpose: this clears stopStates, and from then on Update calls the handlers assigned
    // above.
    LoadFirstScene();
}

// The handlers capture this, so they are dropped with the object. With the table empty, the loop
// in Update makes no pass.
void MainManager::OnDestroy() {
    for (auto& d : updateDelegates) d = nullptr;
    updateDelegates.clear();
    eng::ReleaseInstance(mainManager, this);
}

// Only sets up the machine; the load itself starts when Update reaches Preload. currentSceneName
// is still empty here, which is why ShowProgress picks its widgets for this load by the wanted
// name alone.
void MainManager::LoadFirstScene() {
    stopStates = false;
    sceneState = SceneState::Reset;
    nextSceneName = "Level";
    SetDisplayLanguage();
}

// The system's name must match an entry of kLanguages exactly: "German" gives German, while
// "Spanish" is not listed and leaves English. English is also the fallback when the chosen
// language cannot be set.
void MainManager::SetDisplayLanguage() {
    std::string system = eng::Localization::SystemLanguage();
    std::string chosen = "English";
    for (const char* l : kLanguages)
        if (system == l) chosen = l;
    if (!eng::Localization::Get().SetLanguage(chosen)) eng::Localization::Get().SetLanguage("English");
    eng::log::Info("display language {} (system language {})", chosen, system);
}

void MainManager::Update() {
    // A step that is finished at once hands over to the next one in the same frame: the steps
    // keep their order, and a change of scene takes only the frames in which it waits on the
    // load (each of which shows its progress) instead of one frame for every step.
    for (size_t steps = 0; steps < updateDelegates.size() && !stopStates; ++steps) {
        SceneState before = sceneState;
        size_t i = static_cast<size_t>(sceneState);
        if (i < updateDelegates.size() && updateDelegates[i]) updateDelegates[i]();
        // An unchanged state means the handler is waiting, so the frame ends here. The loop bound
        // allows at most seven steps a frame: a finished Load can run through Unload, Postload,
        // Ready, Run, Reset and Preload, and the new load is then looked at in the next frame.
        if (sceneState == before) return;
    }
}

void MainManager::SwitchScene(const std::string& name) {
    MainManager* m = mainManager;
    if (!m) return;
    // Another scene is only noted down. Before Preload the running change picks it up; after that,
    // Run sees that it differs from the loaded scene and starts a new change.
    if (name != m->currentSceneName) {
        m->nextSceneName = name;
        return;
    }
    if (m->sceneState != SceneState::Run) {
        // A change is under way: the scene it brings is the one asked for again, or Run moves on
        // to it next. Restarting the machine here would start a second load over the first.
        m->nextSceneName = name;
        return;
    }
    // A reload leaves no difference between the names for Run to notice, so the machine is sent
    // back to Reset directly.
    m->sceneState = SceneState::Reset;
}

void MainManager::LoadingScreen(bool) {}
void MainManager::ProcessingScreen(bool) {}

void MainManager::UpdateSceneReset() {
    eng::Application::CollectGarbage();
    sceneState = SceneState::Preload;
}

// Copies the name before loading, because SwitchScene may overwrite nextSceneName while the load
// runs; UpdateScenePostload relies on the copy to know which scene arrived.
void MainManager::StartLoad() {
    loadingSceneName_ = nextSceneName;
    sceneLoadTask = eng::SceneManager::Current()->LoadSceneAsync(loadingSceneName_);
    sceneLoadTask->allowSceneActivation = false;
}

void MainManager::UpdateScenePreload() {
    if (IsHaloScene(nextSceneName)) {
        stopStates = true;
        StartSequence(LoadingHaloIn());
        return;
    }
    StartLoad();
    sceneState = SceneState::Load;
}

// Called once a frame until the task is done. The first pass shows the progress and then lifts the
// hold that StartLoad put on activation; later passes only refresh the display.
void MainManager::UpdateSceneLoad() {
    if (sceneLoadTask && sceneLoadTask->isDone) {
        sceneState = SceneState::Unload;
        return;
    }
    if (IsHaloScene(nextSceneName)) {
        stopStates = true;
        StartSequence(LoadingHaloOut());
        return;
    }
    if (sceneLoadTask) {
        ShowProgress(sceneLoadTask->progress);
        sceneLoadTask->allowSceneActivation = true;
    }
}

// The text is a rounded percentage while the bar takes the raw fraction: 0.456 gives "46%" and a
// fill of 0.456. Going from "Level" to "Gameplay" the widgets are LevelManager's, on the way to
// "Level" they are this object's own, and other changes show nothing.
void MainManager::ShowProgress(float progress) {
    std::string percent = eng::format("{:.0f}%", progress * 100.0f);
    if (currentSceneName == "Level" && nextSceneName == "Gameplay") {
        if (LevelManager* l = LevelManager::instance) {
            SetText(l->loadingProgress, percent);
            SetFill(l->loadingBar, progress);
        }
    } else if (nextSceneName == "Level") {
        SetText(loadingProgress, percent);
        SetFill(loadingBar, progress);
    }
}

// The task is kept between frames so that waiting does not start a second unload, and cleared at
// the end so that the next scene change starts a fresh one.
void MainManager::UpdateSceneUnload() {
    if (!resourceUnloadTask) resourceUnloadTask = eng::SceneManager::Current()->UnloadUnusedAssets();
    if (resourceUnloadTask->isDone) {
        resourceUnloadTask = nullptr;
        sceneState = SceneState::Postload;
    }
}

void MainManager::UpdateScenePostload() {
    if (sceneLoadTask && !sceneLoadTask->error.empty()) {
        // The scene could not be loaded and the old one is still there: stay in it rather than
        // try again every few frames.
        eng::log::Error("scene \"{}\" could not be loaded; staying in \"{}\"", loadingSceneName_, currentSceneName);
        // Without this, Run would see a difference and begin the failed load again. If "Gameplay"
        // fails from "Level", the wanted name goes back to "Level"; a different scene asked for
        // meanwhile is kept, and Run goes on to it.
        if (nextSceneName == loadingSceneName_) nextSceneName = currentSceneName;
    } else {
        currentSceneName = loadingSceneName_;
    }
    loadingSceneName_.clear();
    sceneLoadTask = nullptr;
    sceneState = SceneState::Ready;
}

void MainManager::UpdateSceneReady() {
    if (currentSceneName == "GamePlay")
        if (GameManager* g = GameManager::Instance) g->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Menu);
    eng::Application::CollectGarbage();
    sceneState = SceneState::Run;
}

void MainManager::UpdateSceneRun() {
    if (currentSceneName != nextSceneName) sceneState = SceneState::Reset;
}

eng::Sequence MainManager::LoadingHaloIn() {
    LoadingScreen(true);
    co_await eng::NextFrame();
    StartLoad();
    sceneState = SceneState::Load;
    stopStates = false;
}

eng::Sequence MainManager::LoadingHaloOut() {
    co_await eng::NextFrame();
    if (sceneLoadTask) sceneLoadTask->allowSceneActivation = true;
    stopStates = false;
}

}  // namespace twang
