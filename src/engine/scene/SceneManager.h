#pragma once
// Scenes by name (assets/scenes/<Name>.json), loaded over several frames. A load prepares the new
// scene's objects out of sight (progress 0 .. 0.9); once activation is allowed the old scene's
// objects are destroyed, except those kept across loads, and the new ones wake (progress 1).
// Loading the scene that is loaded reloads it. Loads queue up in the order asked.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Json.h"

namespace eng {

class World;
class SceneObject;

class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string error;  // set when the load failed; the old scene then stays
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();
    static SceneManager* Current();

    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Loads at once (boot); false with a log line on failure.
    bool LoadScene(const std::string& name);
    // Release of resources nobody uses any more; done on the next frame.
    std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneId() const { return activeId_; }
    bool busy() const { return !queue_.empty(); }
    // A scene change is under way: a load works through its stages (not held back for its
    // activation), a release of resources waits for the next frame, or the last step finished
    // one of them (this frame is the new scene's first, or takes up the finished work).
    bool loading() const;

    // Frame step 6.
    void Step();
    // Drops every load still waiting (nothing of theirs comes to life).
    void CancelLoads();

    Event<const std::string&> sceneLoaded;
    // A load failed (the text names the file and what was wrong); raised once the manager is
    // done with that load, so a handler may cancel the rest or change the world.
    Event<const std::string&> loadFailed;

private:
    struct Load {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        int stage = 0;
        std::string text;
        Json doc;
        std::vector<SceneObject*> staged;
        int sceneId = 0;
    };
    bool Advance(Load& l);  // true when the load is finished (done or failed)
    void Activate(Load& l);
    void Fail(Load& l, const std::string& error);
    void RaiseFailure();

    World& world_;
    std::vector<std::unique_ptr<Load>> queue_;
    std::vector<std::shared_ptr<AsyncOperation>> unloads_;
    std::string failure_;  // of the load just finished, until raised
    std::string activeName_;
    int activeId_ = 0;
    int nextId_ = 1;
    bool finishedLastStep_ = false;
};

}  // namespace eng
