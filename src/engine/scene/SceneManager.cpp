/*
 * Runs scene loads one at a time from a queue. Each Step() first completes the pending resource
 * releases, then advances the front load by one stage: read, parse, build, activate. LoadScene()
 * drives the same stages in a loop instead of across frames. Callers follow a load through its
 * shared AsyncOperation, while failures are parked in a member and raised as an event after the
 * load has left the queue.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"

namespace eng {

namespace {
SceneManager* gScenes = nullptr;
}

SceneManager::SceneManager(World& world) : world_(world) { gScenes = this; }

SceneManager::~SceneManager() {
    for (auto& l : queue_)
        for (SceneObject* o : l->staged) world_.DestroyImmediate(o);
    // A manager constructed later has taken over the pointer, so only the current one clears it.
    if (gScenes == this) gScenes = nullptr;
}

SceneManager* SceneManager::Current() { return gScenes; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto l = std::make_unique<Load>();
    l->name = name;
    l->op = std::make_shared<AsyncOperation>();
    auto op = l->op;
    queue_.push_back(std::move(l));
    return op;
}

bool SceneManager::LoadScene(const std::string& name) {
    auto op = LoadSceneAsync(name);
    // Run this load (and any before it) to its end now.
    while (!op->isDone) {
        if (queue_.empty()) break;
        Load& front = *queue_.front();
        // Earlier loads block the queue, so one held back for activation is released too;
        // otherwise this loop would never end.
        front.op->allowSceneActivation = true;
        if (Advance(front)) queue_.erase(queue_.begin());
        RaiseFailure();
    }
    return op->error.empty();
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation>();
    unloads_.push_back(op);
    return op;
}

// A failed load also ends with progress 1 and isDone set, so only a non-empty error tells it from
// a success.
void SceneManager::Fail(Load& l, const std::string& error) {
    log::Error("{}", error);
    for (SceneObject* o : l.staged) world_.DestroyImmediate(o);
    l.staged.clear();
    l.op->error = error;
    l.op->progress = 1;
    l.op->isDone = true;
    failure_ = error;
}

void SceneManager::RaiseFailure() {
    if (failure_.empty()) return;
    // Moved out and cleared before raising, so a handler that starts another load does not see the
    // same failure raised again.
    std::string error = std::move(failure_);
    failure_.clear();
    loadFailed.Raise(error);
}

void SceneManager::CancelLoads() {
    for (auto& l : queue_) {
        for (SceneObject* o : l->staged) world_.DestroyImmediate(o);
        l->staged.clear();
        if (!l->op->isDone) {
            // Waiters polling isDone are let go with an error, but failure_ stays untouched, so
            // loadFailed is not raised for a cancelled load.
            l->op->error = "scene \"" + l->name + "\": the load was cancelled";
            l->op->progress = 1;
            l->op->isDone = true;
        }
    }
    queue_.clear();
}

// With activation allowed, three calls finish a load: progress goes 0.3, 0.6, then 1, as building
// falls through to activation. Held back, it rests at 0.9 in stage 3 and keeps later loads
// waiting.
bool SceneManager::Advance(Load& l) {
    switch (l.stage) {
        case 0: {  // read
            std::string why = Resources::ValidateName("scenes/" + l.name);
            if (!why.empty()) {
                Fail(l, "scene \"" + l.name + "\": " + why);
                return true;
            }
            if (!Resources::ReadText("scenes/" + l.name, ".json", l.text)) {
                Fail(l, "scene \"" + l.name + "\" not found");
                return true;
            }
            l.op->progress = 0.3f;
            l.stage = 1;
            return false;
        }
        case 1: {  // parse
            std::string why;
            bool ok = ReadJson(l.text, l.doc, why);
            l.text.clear();
            if (!ok) {
                Fail(l, "scenes/" + l.name + ".json: " + why);
                return true;
            }
            l.op->progress = 0.6f;
            l.stage = 2;
            return false;
        }
        case 2: {  // build out of sight
            // Ids start at 1, leaving 0 to mean no active scene; a failed build still uses one up.
            l.sceneId = nextId_++;
            std::string error;
            if (!BuildStagedScene(world_, l.doc, "scenes/" + l.name + ".json", l.sceneId, l.staged, error)) {
                Fail(l, error);
                return true;
            }
            // A held load may wait for many frames, so the parsed document is released now.
            l.doc = Json();
            l.op->progress = 0.9f;
            l.stage = 3;
            [[fallthrough]];
        }
        case 3:  // held until activation is allowed
            if (!l.op->allowSceneActivation) return false;
            Activate(l);
            return true;
    }
    return true;
}

void SceneManager::Activate(Load& l) {
    int oldId = activeId_;
    if (oldId != 0) world_.DestroyScene(oldId);
    activeId_ = l.sceneId;
    activeName_ = l.name;
    world_.SetActiveScene(activeId_);
    auto staged = std::move(l.staged);
    l.staged.clear();
    for (SceneObject* r : staged) world_.ActivateStaged(r);
    l.op->progress = 1;
    // Set before sceneLoaded is raised, so handlers already find the operation finished.
    l.op->isDone = true;
    log::Debug("scene \"{}\" loaded ({} objects live)", activeName_, world_.objectCount());
    sceneLoaded.Raise(activeName_);
}

bool SceneManager::loading() const {
    if (!unloads_.empty() || finishedLastStep_) return true;
    if (queue_.empty()) return false;
    const Load& front = *queue_.front();
    // A load held in stage 3 does not count as loading, though busy() still reports it.
    return front.stage < 3 || front.op->allowSceneActivation;
}

void SceneManager::Step() {
    // Reset on every step, so loading() stays true for one step after the work ends.
    finishedLastStep_ = !unloads_.empty();
    // Resource releases asked for last frame are done now.
    for (auto& op : unloads_) {
        Resources::UnloadUnused();
        op->progress = 1;
        op->isDone = true;
    }
    unloads_.clear();
    if (queue_.empty()) return;
    Load& front = *queue_.front();
    if (Advance(front)) {
        queue_.erase(queue_.begin());
        finishedLastStep_ = true;
    }
    RaiseFailure();
}

}  // namespace eng
