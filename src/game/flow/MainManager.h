#pragma once
// The scene flow: loads the first scene, sets the display language, the frame rate and the
// screen-sleep policy, and is the only way the game changes scenes (SwitchScene). Lives in
// "MainScene" and survives every later scene change.
//
// A change of scene walks a small state machine in order; a state finished at once hands over to
// the next in the same frame, so only the frames spent waiting on the load are taken:
//   Reset (collect) -> Preload (start the load, activation held) -> Load (show progress, let it
//   activate) -> Unload (release what nobody uses) -> Postload -> Ready (collect) -> Run
// and Run starts the next change as soon as the wanted scene differs from the loaded one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneManager.h"

namespace eng {
class Text;
class Image;
class Describer;
}  // namespace eng

namespace twang {

class MainManager : public eng::Component {
public:
    ENG_NESTED_ENUM(SceneState, Reset, Preload, Load, Unload, Postload, Ready, Run, Count)
    using UpdateDelegate = std::function<void()>;

    static inline MainManager* mainManager = nullptr;
    // The stored instance, else the first one among the scene objects.
    static MainManager* instance();

    std::string currentSceneName;  // empty until the first load ends
    std::string nextSceneName;
    std::shared_ptr<eng::AsyncOperation> sceneLoadTask;
    std::shared_ptr<eng::AsyncOperation> resourceUnloadTask;
    SceneState sceneState = SceneState::Reset;
    std::vector<UpdateDelegate> updateDelegates;
    bool stopStates = true;
    eng::Ref<eng::Text> loadingProgress;
    eng::Ref<eng::Image> loadingBar;
    // Laid out in the scene; nothing reads them.
    eng::Ref<eng::SceneObject> loadingScreen;
    eng::Ref<eng::SceneObject> LoadingCanvas;
    bool oldDevice = false;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Asks for `nextSceneName`; the same name as the loaded scene reloads it.
    static void SwitchScene(const std::string& nextSceneName);
    // Kept for the layout's controls; neither does anything.
    void LoadingScreen(bool status);
    void ProcessingScreen(bool status);

    // The scene whose load is in progress (empty when none).
    const std::string& loadingSceneName() const { return loadingSceneName_; }

private:
    void LoadFirstScene();
    void SetDisplayLanguage();
    void UpdateSceneReset();
    void UpdateScenePreload();
    void UpdateSceneLoad();
    void UpdateSceneUnload();
    void UpdateScenePostload();
    void UpdateSceneReady();
    void UpdateSceneRun();
    void StartLoad();
    void ShowProgress(float progress);
    eng::Sequence LoadingHaloIn();
    eng::Sequence LoadingHaloOut();
    // Compares against "GamePlay" and "MainMenu", names no scene has ("Gameplay", "MainScene"): the
    // halo path never runs, as in the game it comes from.
    static bool IsHaloScene(const std::string& name) { return name == "GamePlay" || name == "MainMenu"; }

    // The name the running load started with: the loaded scene is that one even when another
    // change was asked for meanwhile (that one follows from Run).
    std::string loadingSceneName_;
};

}  // namespace twang
